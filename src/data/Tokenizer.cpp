#include "data/Tokenizer.h"

const char* GatherToken(const char* p, const char* last, std::string& token) {
    for (; p != last && !IsSpace(*p) && !TooLongForANumber(token); ++p) {
        if (*p != kCarriageReturn) {
            token.push_back(*p);
        }
    }
    return p;
}

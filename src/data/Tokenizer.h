#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "data/FastFromChars.h"
#include "data/TextRules.h"

// The body's tokens as the parallel loader and the follower read them, from bytes that hold no
// Ctrl-Z (each cuts its text at the first one): the white space and CRs between tokens, the
// numbers read where they lie, and the others gathered without their CRs, never longer than a
// number can be. The reference loader reads them its own way, to check these against.

// Past the white space and CRs at p.
inline const char* SkipSeparators(const char* p, const char* last) {
    while (p != last && (IsSpace(*p) || *p == kCarriageReturn)) {
        ++p;
    }
    return p;
}

// The same, counting the LFs passed.
inline const char* SkipSeparators(const char* p, const char* last, std::uint64_t& lineFeeds) {
    for (; p != last && (IsSpace(*p) || *p == kCarriageReturn); ++p) {
        lineFeeds += *p == '\n';
    }
    return p;
}

// The common case in place: a number ending at white space, at CRs then white space, or at
// last. Returns where the token ends, or nullptr when the general path must decide.
inline const char* ReadNumberInPlace(const char* p, const char* last, double& value) {
    const char* digits = p + (*p == '+' || *p == '-');
    if (digits == last || !(IsDigit(*digits) || *digits == '.')) {
        return nullptr;
    }
    const auto [end, error] = FastFromChars(*p == '+' ? p + 1 : p, last, value);
    if (error != std::errc{} || static_cast<std::size_t>(end - p) > kLongestNumber) {
        return nullptr;
    }
    const char* q = end;
    while (q != last && *q == kCarriageReturn) {
        ++q;
    }
    return q == last || IsSpace(*q) ? q : nullptr;
}

// Adds the bytes of the token at p to `token`, without CR, up to white space or last, and stops
// early once the token is longer than any number: reading on could not make it one. Returns
// where it stopped.
const char* GatherToken(const char* p, const char* last, std::string& token);

inline bool TooLongForANumber(const std::string& token) {
    return token.size() > kLongestNumber;
}

// How a run of tokens ended. End: at last, every token read whole. Open: the last token reaches
// last and may go on after it; `token` holds its bytes so far. Bad: `token` is no number, Status
// says why. Refused: the last number was refused by the caller. Bad and Refused leave p at the
// token's first byte.
enum class TTokenStop { End, Open, Bad, Refused };

struct TTokenRun {
    TTokenStop Stop = TTokenStop::End;
    TNumberStatus Status = TNumberStatus::Ok;
};

// Reads the tokens from p, which is not inside a token, to last, handing each number to
// onNumber, which returns false to refuse it. mayGoOn: bytes after last may continue the last
// token. lineFeeds, when given, counts the LFs between the tokens.
template <class OnNumber>
TTokenRun ReadTokens(const char*& p, const char* last, bool mayGoOn, std::string& token,
                     std::uint64_t* lineFeeds, OnNumber&& onNumber) {
    while (true) {
        p = lineFeeds != nullptr ? SkipSeparators(p, last, *lineFeeds) : SkipSeparators(p, last);
        if (p == last) {
            return {};
        }
        double value;
        const char* next = ReadNumberInPlace(p, last, value);
        if (next == nullptr || (next == last && mayGoOn)) {
            token.clear();
            next = GatherToken(p, last, token);
            if (next == last && mayGoOn && !TooLongForANumber(token)) {
                return {TTokenStop::Open};
            }
            const TNumber number = ParseToken(token);
            if (number.Status != TNumberStatus::Ok) {
                return {TTokenStop::Bad, number.Status};
            }
            value = number.Value;
        }
        if (!onNumber(value)) {
            return {TTokenStop::Refused};
        }
        p = next;
    }
}

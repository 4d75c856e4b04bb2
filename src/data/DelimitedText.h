// The byte-level rules of delimited text, shared by the sniffer and every delimited reader.
//
// Text mode as in the original format: CR bytes vanish wherever they stand and a Ctrl-Z ends
// the text. A line that holds only blanks is no row; nor is a comment line, whose first byte
// other than a blank is '#', '%', '@' or "//" (its quotes count for nothing). Any other line
// starts a record, which ends at the first LF outside quotes: with quoting, every double quote
// opens or closes a quoted stretch, so that "" inside one stands for a quote and separators and
// line ends inside one belong to the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Dialect.h"
#include "data/TextRules.h"

inline constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The UTF-8 byte-order mark's length at the start of the bytes, or 0.
std::size_t ByteOrderMarkLength(std::string_view bytes);

// Blanks around a field: blanks, and tabs unless the tab separates; CR vanishes anyway.
inline bool IsPadding(char c, char separator) {
    return c == ' ' || (c == '\t' && separator != '\t') || c == kCarriageReturn;
}

inline bool IsCommentStart(char c) {
    return c == '#' || c == '%' || c == '@' || c == '/';
}

// A byte that starts a record wherever it starts a line: none of blank, line end, Ctrl-Z and
// the comment marks.
inline bool IsRecordStart(char c) {
    return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == kEndOfFile ||
             IsCommentStart(c));
}

// The LFs of the bytes.
std::uint64_t CountLineFeeds(std::string_view bytes);

enum class TLineKind : std::uint8_t {
    Record,
    Blank,
    Comment,
    Unknown,  // the bytes end before the line says what it is
};

// What the line starting at bytes[0] is; `atEnd`: no byte follows those given.
TLineKind LineKindOf(std::string_view bytes, bool atEnd);

// Walks whole lines from a line start: records, blank and comment lines, up to the end of the
// text (a Ctrl-Z or the end of the bytes when `atEnd`), or up to the last line the bytes hold
// whole.
class TLineWalker {
  public:
    TLineWalker(std::string_view bytes, bool quoting, bool atEnd)
        : Bytes(bytes), Quoting(quoting), AtEnd(atEnd) {}

    struct TLine {
        TLineKind Kind = TLineKind::Record;
        std::size_t Begin = 0;        // its first byte
        std::size_t End = 0;          // its LF, or where the text ends
        std::size_t Next = 0;         // the next line's start
        std::uint64_t LineFeeds = 0;  // LFs from Begin to Next
    };

    // The next line; false when the bytes hold no further line whole (Position() tells where
    // it would start) or the text has ended (Ended()).
    bool Next(TLine& line);
    std::size_t Position() const { return At; }
    bool Ended() const { return TextEnded; }

  private:
    std::string_view Bytes;
    bool Quoting;
    bool AtEnd;
    std::size_t At = 0;
    bool TextEnded = false;
};

// The fields of a record, each as its text reads: padding and CRs left out, quotes taken off.
// Starts[k] is where field k begins in the record, for the line an error names.
struct TRecordFields {
    std::vector<std::string> Texts;
    std::vector<std::size_t> Starts;
};
void SplitRecord(std::string_view record, const TDialect& dialect, TRecordFields& fields);

// Missing values: empty, NA, N/A, NaN, null (case aside), ? and - alone.
bool IsMissing(std::string_view text);

// A field's number under the decimal mark: the original format's literal, with the comma in
// place of the point for a decimal comma (and then no point). `readable`: where the bytes that
// may be read past the text end, for the conversion's quick path; nothing past it when null.
TNumber ReadNumber(std::string_view text, char decimal, const char* readable = nullptr);

// The common decimal-comma literal at p, "-123,456789": fifteen digits at most, no exponent,
// read exactly as std::from_chars reads its point form. Returns where it ends, or nullptr for
// any other text, which ReadNumber then reads.
const char* ReadCommaDecimal(const char* p, const char* last, double& value);

// What a field looks like, to the sniffer.
enum class TFieldClass : std::uint8_t {
    Missing,
    Number,
    CompactDate,  // a number that is also a date, 20261225
    Date,
    Word,  // holds a letter: text
    Bad,   // none of these, as "1.2.3"
};
TFieldClass ClassifyField(std::string_view text, char decimal, TDateShape* shape = nullptr);

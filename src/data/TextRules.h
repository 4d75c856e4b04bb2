#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Loader.h"

// The byte-level rules both loaders share.

inline constexpr char kCarriageReturn = '\r';
inline constexpr char kEndOfFile = '\x1A';  // Ctrl-Z

// Body separators: blank, tab, LF, VT, FF. CR is no separator: it vanishes, so "1\r2" is "12".
inline bool IsSpace(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= '\t' && u <= '\f');
}

inline bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Splits a header line (already free of CR) at runs of blanks and tabs.
std::vector<std::string> SplitNames(std::string_view line);

enum class TNumberStatus { Ok, NotANumber, OutOfRange };

struct TNumber {
    TNumberStatus Status;
    double Value;
};

// Reads a whole token (no white space, no CR) as a decimal literal: optional sign, digits with
// an optional point, optional exponent. Underflow gives zero or a subnormal, overflow is refused.
TNumber ParseNumber(std::string_view token);

// The longest token a body may hold as a number. Every double's exact decimal expansion is far
// shorter (about 1,100 bytes at most), so only padding makes a number longer; refusing longer
// tokens lets a run without white space, such as a file's sparse extension, be refused as soon
// as it is this long, in memory and time that do not grow with it.
inline constexpr std::size_t kLongestNumber = 4096;

// A token of the body, whole and without CR: not a number when longer than kLongestNumber, else
// as ParseNumber reads it.
TNumber ParseToken(std::string_view token);

// The longest header line taken, without its CRs: far more than the names of any file need, and
// a bound on what a line without an end, such as a file's sparse extension, costs before it is
// refused.
inline constexpr std::size_t kLongestHeader = std::size_t{16} << 20;

// A token as a message shows it: at most 40 bytes, then "...", control bytes written \xHH.
std::string ShownToken(std::string_view token);
// Text with its control bytes written \xHH, so that a terminal shows them as text.
std::string EscapedControls(std::string_view text);

TLoadResult NoColumnName();
TLoadResult HeaderTooLong();
// `line 7: "1,5" is not a number`, the token shortened and its control bytes escaped.
TLoadResult BadToken(std::uint64_t line, std::string_view token, TNumberStatus status);

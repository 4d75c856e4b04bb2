#pragma once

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

// A token as a message shows it: at most 40 bytes, then "...", control bytes written \xHH.
std::string ShownToken(std::string_view token);
// Text with its control bytes written \xHH, so that a terminal shows them as text.
std::string EscapedControls(std::string_view text);

TLoadResult NoColumnName();
// `line 7: "1,5" is not a number`, the token shortened and its control bytes escaped.
TLoadResult BadToken(std::uint64_t line, std::string_view token, TNumberStatus status);

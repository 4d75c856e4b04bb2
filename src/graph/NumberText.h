// The number texts the user sees, always with a decimal point whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// C's "%.<digits>g": `digits` significant digits, fixed notation for decimal exponents from -4
// to digits - 1, exponent notation otherwise, trailing zeros and a bare point dropped.
std::string FormatSignificant(double value, int digits);

// C's "%.<decimals>f".
std::string FormatFixed(double value, int decimals);

// A count as French writes it, its digits in groups of three: "1 200".
std::string FormatCount(std::uint64_t n);

// Reads a number as C's atof does in the C locale: leading white space skipped, then the
// longest prefix made of an optional sign, digits with an optional decimal point and an optional
// exponent; 0 when there is none. Out of range: plus or minus infinity, or zero.
double ReadDecimalPrefix(std::string_view text);

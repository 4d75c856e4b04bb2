#pragma once

// Decimal literals to double exactly as std::from_chars reads them, with exact shortcuts for the
// common forms, which make up nearly all of a data file.

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/TextRules.h"

namespace FastDecimal {

// Every power of ten up to 10^22 is a double exactly; 10^23 is not.
inline constexpr int kMaxScale = 22;
inline constexpr std::uint64_t kMaxMantissa = std::uint64_t{1} << 53;
inline constexpr int kMaxSignificantDigits = 19;  // any 19 digits fit in 64 bits
// Bounds the exponent and the count of fraction digits, so that the scale is exact.
inline constexpr std::ptrdiff_t kMaxCount = std::ptrdiff_t{1} << 20;

inline constexpr std::array<double, kMaxScale + 1> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline constexpr std::array<std::uint64_t, 9> kIntegerPowersOfTen = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// Eight bytes at once, first byte lowest: digits become 0 to 9, anything else 10 or more.
inline std::uint64_t DigitBytes(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word ^ 0x3030303030303030;
}

// How many of the eight bytes lead as digits. A byte's high nibble, or the carry of adding 6 to
// its low one, marks a non-digit; a carry out of a byte reaches only later bytes, which no
// longer count.
inline int LeadingDigits(std::uint64_t bytes) {
    return std::countr_zero((bytes | (bytes + 0x0606060606060606)) & 0xF0F0F0F0F0F0F0F0) / 8;
}

// The value of the first count (1 to 8) digits. Shifted to the top of the word, behind zeros
// that add nothing, they form pairs in one multiply-add, then the value in two multiplications.
inline std::uint64_t LeadingValue(std::uint64_t bytes, int count) {
    std::uint64_t v = bytes << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FF) * (100 + (std::uint64_t{1'000'000} << 32)) +
         ((v >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10'000} << 32))) >>
        32;
    return v;
}

// Reads a run of digits onto mantissa, which wraps once it has more than 19.
inline const char* ReadDigits(const char* p, const char* last, std::uint64_t& mantissa) {
    if constexpr (std::endian::native == std::endian::little) {
        while (last - p >= 8) {
            const std::uint64_t bytes = DigitBytes(p);
            const int count = LeadingDigits(bytes);
            if (count == 0) {
                return p;
            }
            mantissa = mantissa * kIntegerPowersOfTen[static_cast<std::size_t>(count)] +
                       LeadingValue(bytes, count);
            p += count;
            if (count < 8) {
                return p;
            }
        }
    }
    for (; p != last && IsDigit(*p); ++p) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    return p;
}

// Applies the sign without a branch, which the random signs of real data would mispredict.
inline double WithSign(double magnitude, bool negative) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) |
                                 static_cast<std::uint64_t>(negative) << 63);
}

// The common literals in the fewest steps: "-123.456", "-123", "1.5e-3", seven digits at most
// before the point and fifteen at most in all, and twenty-four bytes readable. The mantissa
// stays below 10^15, so with a scale of at most 22 either way such a literal converts exactly.
// Returns nullptr for anything else; hopeless is then set when the other shortcut cannot help
// either: seventeen significant digits or more, a scale too large, or sixteen digits or more
// in the fraction alone (which leaves a few exact cases, "0.0000000000000001", to from_chars:
// right, only slower).
inline const char* ReadCommonDecimal(const char* p, const char* last, double& value,
                                     bool& hopeless) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr int kMaxDigits = 15;
        constexpr int kMaxExponentDigits = 4;
        const bool negative = p != last && *p == '-';
        p += negative;
        if (last - p < 24) {
            return nullptr;
        }
        const std::uint64_t integerBytes = DigitBytes(p);
        const int integerDigits = LeadingDigits(integerBytes);
        if (integerDigits == 0 || integerDigits == 8) {
            return nullptr;
        }
        // The digit counts first: they decide, and the values are not needed when they refuse.
        const char* end = p + integerDigits;
        std::uint64_t fractionBytes = 0;
        int fractionDigits = 0;
        std::uint64_t moreBytes = 0;
        int moreDigits = 0;
        if (*end == '.') {
            const char* const fraction = end + 1;
            fractionBytes = DigitBytes(fraction);
            fractionDigits = LeadingDigits(fractionBytes);
            if (fractionDigits == 0) {
                return nullptr;
            }
            if (fractionDigits == 8) {
                moreBytes = DigitBytes(fraction + 8);
                moreDigits = LeadingDigits(moreBytes);
                if (moreDigits == 8) {
                    hopeless = true;
                    return nullptr;
                }
            }
            end = fraction + fractionDigits + moreDigits;
        }
        const int digits = integerDigits + fractionDigits + moreDigits;
        if (digits > kMaxDigits) {
            // Sixteen digits may still fit in 2^53; seventeen significant ones never do.
            hopeless = digits > kMaxDigits + 1 && *p != '0';
            return nullptr;
        }
        std::uint64_t mantissa = LeadingValue(integerBytes, integerDigits);
        if (fractionDigits != 0) {
            mantissa = mantissa * kIntegerPowersOfTen[static_cast<std::size_t>(fractionDigits)] +
                       LeadingValue(fractionBytes, fractionDigits);
        }
        if (moreDigits != 0) {
            mantissa = mantissa * kIntegerPowersOfTen[static_cast<std::size_t>(moreDigits)] +
                       LeadingValue(moreBytes, moreDigits);
        }
        int scale = -(fractionDigits + moreDigits);
        if (*end == 'e' || *end == 'E') {
            const char* q = end + 1;
            const bool negativeExponent = q != last && *q == '-';
            q += q != last && (*q == '+' || *q == '-');
            const char* const digits = q;
            int exponent = 0;
            for (; q != last && IsDigit(*q) && q - digits < kMaxExponentDigits; ++q) {
                exponent = exponent * 10 + (*q - '0');
            }
            // No digits (from_chars then ends the literal before the 'e'), or many.
            if (q == digits || (q != last && IsDigit(*q))) {
                return nullptr;
            }
            scale += negativeExponent ? -exponent : exponent;
            end = q;
        }
        if (scale < -kMaxScale || scale > kMaxScale) {
            hopeless = true;
            return nullptr;
        }
        const double exact = static_cast<double>(mantissa);
        value = WithSign(scale < 0 ? exact / kPowersOfTen[static_cast<std::size_t>(-scale)]
                                   : exact * kPowersOfTen[static_cast<std::size_t>(scale)],
                         negative);
        return end;
    } else {
        return nullptr;
    }
}

inline const char* SkipZeros(const char* p, const char* last) {
    while (p != last && *p == '0') {
        ++p;
    }
    return p;
}

// The common literal, "-123.456e7" with few enough digits: its digits as an integer up to 2^53
// and a decimal scale of at most 22 either way. Both are then exact doubles, so the one
// multiplication or division rounds once and gives the correctly rounded value. Returns the
// end of the literal, or nullptr for anything else, to be left to std::from_chars.
inline const char* ReadShortDecimal(const char* p, const char* last, double& value) {
    const bool negative = p != last && *p == '-';
    p += negative;
    const char* const integer = p;
    // Leading zeros are not significant, so they count against no limit.
    const char* significant = SkipZeros(p, last);
    std::uint64_t mantissa = 0;
    p = ReadDigits(significant, last, mantissa);
    std::ptrdiff_t digits = p - integer;
    std::ptrdiff_t significantDigits = p - significant;
    std::ptrdiff_t fractionDigits = 0;
    if (p != last && *p == '.') {
        const char* const fraction = ++p;
        if (significantDigits == 0) {
            p = SkipZeros(p, last);
        }
        const char* const more = p;
        p = ReadDigits(p, last, mantissa);
        significantDigits += p - more;
        fractionDigits = p - fraction;
        digits += fractionDigits;
    }
    if (digits == 0 || significantDigits > kMaxSignificantDigits || mantissa > kMaxMantissa ||
        fractionDigits > kMaxCount) {
        return nullptr;
    }
    std::ptrdiff_t exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool negativeExponent = q != last && *q == '-';
        q += q != last && (*q == '+' || *q == '-');
        // from_chars ends such a literal before the 'e'; let it say so.
        if (q == last || !IsDigit(*q)) {
            return nullptr;
        }
        for (; q != last && IsDigit(*q); ++q) {
            exponent = exponent * 10 + (*q - '0');
            if (exponent > kMaxCount) {
                return nullptr;
            }
        }
        exponent = negativeExponent ? -exponent : exponent;
        p = q;
    }
    const std::ptrdiff_t scale = exponent - fractionDigits;
    if (scale < -kMaxScale || scale > kMaxScale) {
        return nullptr;
    }
    const double exact = static_cast<double>(mantissa);
    const double scaled = scale < 0 ? exact / kPowersOfTen[static_cast<std::size_t>(-scale)]
                                    : exact * kPowersOfTen[static_cast<std::size_t>(scale)];
    value = WithSign(scaled, negative);
    return p;
}

}  // namespace FastDecimal

// std::from_chars(first, last, value, std::chars_format::general), the same value bit for bit,
// end and error, taking the short way on the common literals.
inline std::from_chars_result FastFromChars(const char* first, const char* last, double& value) {
    bool hopeless = false;
    if (const char* end = FastDecimal::ReadCommonDecimal(first, last, value, hopeless)) {
        return {end, std::errc{}};
    }
    if (const char* end = hopeless ? nullptr : FastDecimal::ReadShortDecimal(first, last, value)) {
        return {end, std::errc{}};
    }
    return std::from_chars(first, last, value, std::chars_format::general);
}

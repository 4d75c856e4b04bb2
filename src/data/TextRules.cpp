#include "data/TextRules.h"

#include <algorithm>
#include <cstddef>
#include <system_error>

#include "data/FastFromChars.h"

std::vector<std::string> SplitNames(std::string_view line) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string_view::npos) {
            return names;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
        names.emplace_back(line.substr(i, end - i));
        i = end;
    }
}

namespace {

// Only called for a valid literal that from_chars found out of range, so it has a non-zero
// digit: tells overflow from underflow by the decimal magnitude of its first such digit.
bool Overflows(const char* p, const char* last) {
    constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;
    std::int64_t integerDigits = 0;
    std::int64_t leadingFractionZeros = 0;
    bool nonZero = false;
    for (; p != last && IsDigit(*p); ++p) {
        if (nonZero || *p != '0') {
            nonZero = true;
            ++integerDigits;
        }
    }
    if (p != last && *p == '.') {
        for (++p; p != last && IsDigit(*p) && !nonZero; ++p) {
            if (*p == '0') {
                ++leadingFractionZeros;
            } else {
                nonZero = true;
            }
        }
        while (p != last && IsDigit(*p)) {
            ++p;
        }
    }
    std::int64_t exponent = 0;
    bool negative = false;
    if (p != last) {
        ++p;  // the 'e' or 'E'
        if (*p == '+' || *p == '-') {
            negative = *p++ == '-';
        }
        for (; p != last; ++p) {
            exponent = std::min(exponent * 10 + (*p - '0'), kExponentCap);
        }
    }
    if (negative) {
        exponent = -exponent;
    }
    const std::int64_t magnitude =
        integerDigits > 0 ? exponent + integerDigits - 1 : exponent - leadingFractionZeros - 1;
    return magnitude >= 0;
}

}  // namespace

std::string EscapedControls(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[u >> 4];
            shown += kHex[u & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string ShownToken(std::string_view token) {
    constexpr std::size_t kShownBytes = 40;
    std::string_view head = token;
    bool shortened = false;
    if (head.size() > kShownBytes) {
        std::size_t cut = kShownBytes;
        // Never split a UTF-8 sequence: back off its continuation bytes (three at most).
        while (cut > kShownBytes - 3 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        head = head.substr(0, cut);
        shortened = true;
    }
    std::string shown = EscapedControls(head);
    if (shortened) {
        shown += "...";
    }
    return shown;
}

TNumber ParseNumber(std::string_view token) {
    const char* const first = token.data();
    const char* const last = first + token.size();
    const char* digits = first;
    if (digits != last && (*digits == '+' || *digits == '-')) {
        ++digits;
    }
    // from_chars would also take "inf" and "nan", and refuses a leading '+'.
    if (digits == last || !(IsDigit(*digits) || *digits == '.')) {
        return {TNumberStatus::NotANumber, 0.0};
    }
    double value = 0.0;
    const auto [end, error] = FastFromChars(*first == '+' ? first + 1 : first, last, value);
    if (end != last || error == std::errc::invalid_argument) {
        return {TNumberStatus::NotANumber, 0.0};
    }
    if (error == std::errc::result_out_of_range) {
        if (Overflows(digits, last)) {
            return {TNumberStatus::OutOfRange, 0.0};
        }
        value = *first == '-' ? -0.0 : 0.0;
    }
    return {TNumberStatus::Ok, value};
}

TNumber ParseToken(std::string_view token) {
    if (token.size() > kLongestNumber) {
        return {TNumberStatus::NotANumber, 0.0};
    }
    return ParseNumber(token);
}

TLoadResult NoColumnName() {
    return {TLoadStatus::BadFormat, {}, "the header line holds no column name"};
}

TLoadResult HeaderTooLong() {
    return {TLoadStatus::BadFormat,
            {},
            "the header line is longer than " + std::to_string(kLongestHeader) + " bytes"};
}

TLoadResult BadToken(std::uint64_t line, std::string_view token, TNumberStatus status) {
    const char* what =
        status == TNumberStatus::OutOfRange ? "\" is out of range" : "\" is not a number";
    return {TLoadStatus::BadFormat,
            {},
            "line " + std::to_string(line) + ": \"" + ShownToken(token) + what};
}

// The loaders' number conversion against std::from_chars, bit for bit: a table of the cases
// where an exact shortcut could go wrong, and generated literals of every shape.
#include <bit>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "LoaderTesting.h"
#include "data/FastFromChars.h"

using namespace std::string_literals;

namespace {

enum class TWay { Common, Short, Library };

const char* WayName(TWay way) {
    switch (way) {
        case TWay::Common:
            return "common";
        case TWay::Short:
            return "short";
        case TWay::Library:
            return "from_chars";
    }
    return "?";
}

// Which conversion takes the literal at the start of bytes.
TWay WayOf(std::string_view bytes) {
    const char* const first = bytes.data();
    const char* const last = first + bytes.size();
    double value;
    bool hopeless = false;
    if (FastDecimal::ReadCommonDecimal(first, last, value, hopeless)) {
        return TWay::Common;
    }
    if (!hopeless && FastDecimal::ReadShortDecimal(first, last, value)) {
        return TWay::Short;
    }
    return TWay::Library;
}

// Same value bits, end and error as std::from_chars on all of bytes; on an error both must leave
// the value as it was.
testing::AssertionResult SameAsFromChars(std::string_view bytes) {
    constexpr double kUntouched = -12345.678;
    const char* const first = bytes.data();
    const char* const last = first + bytes.size();
    double expected = kUntouched;
    double actual = kUntouched;
    const std::from_chars_result want =
        std::from_chars(first, last, expected, std::chars_format::general);
    const std::from_chars_result got = FastFromChars(first, last, actual);
    if (got.ptr == want.ptr && got.ec == want.ec &&
        std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected)) {
        return testing::AssertionSuccess();
    }
    char shown[32];
    std::to_chars(shown, shown + sizeof shown, expected);
    return testing::AssertionFailure()
           << testing::PrintToString(std::string(bytes)) << " (" << WayName(WayOf(bytes))
           << "): read " << got.ptr - first << " bytes, error " << static_cast<int>(got.ec)
           << ", value " << std::bit_cast<std::uint64_t>(actual) << "; from_chars read "
           << want.ptr - first << ", error " << static_cast<int>(want.ec) << ", value "
           << std::bit_cast<std::uint64_t>(expected) << " (" << shown << ")";
}

struct TConversionCase {
    std::string Name;
    std::string Text;
    TWay Way;  // when enough bytes follow the literal for the word-wise reads
};

void PrintTo(const TConversionCase& c, std::ostream* out) {
    *out << c.Name;
}

class FastFromCharsTable : public testing::TestWithParam<TConversionCase> {};

// Alone, the literal ends the buffer, so the byte-wise paths near its end are taken; followed
// by more bytes, the word-wise ones are.
TEST_P(FastFromCharsTable, EqualsFromCharsAndTakesTheExpectedWay) {
    const std::string& text = GetParam().Text;
    const std::string followed = text + " 0123456789abcdefghijklmnopqrstuvwxyz";
    EXPECT_TRUE(SameAsFromChars(text));
    EXPECT_TRUE(SameAsFromChars(followed));
    EXPECT_STREQ(WayName(WayOf(followed)), WayName(GetParam().Way));
}

const TConversionCase kCases[] = {
    {"Tenth", "0.1", TWay::Common},
    {"NegativeZero", "-0", TWay::Common},
    {"NegativeZeroWithPoint", "-0.000", TWay::Common},
    {"RoundsOnDivision", "2.675", TWay::Common},
    {"SevenDigitsEachSide", "-9999999.9999999", TWay::Common},
    {"FifteenDigits", "1234567.12345678", TWay::Common},
    {"SixteenDigits", "1234567.123456789", TWay::Short},
    {"LeadingZeros", "000.00012", TWay::Common},
    {"EightIntegerDigits", "12345678.5", TWay::Short},
    {"EightFractionDigits", "0.12345678", TWay::Common},
    {"TwoTo53", "9007199254740992", TWay::Short},
    {"TwoTo53WithPoint", "900719925474099.2", TWay::Short},
    // Halfway between two doubles: ties to even, down here and up for ...995.
    {"TwoTo53PlusOne", "9007199254740993", TWay::Library},
    {"TwoTo53PlusThree", "9007199254740995", TWay::Library},
    {"EighteenDigits", "123456789012345678", TWay::Library},
    {"NineteenDigits", "1234567890123456789", TWay::Library},
    {"TwentyDigits", "12345678901234567890", TWay::Library},
    {"SeventeenDigitFraction", "-0.12345678901234567", TWay::Library},
    {"SeventeenDigits", "-123.45678901234567", TWay::Library},
    {"LeadingZerosNotSignificant", "00.123456789012345", TWay::Short},
    {"SixteenDigitsNoLongerExact", "1.0000000000000000", TWay::Library},
    {"FifteenTrailingZeros", "1.000000000000000", TWay::Short},
    {"ManyTrailingZeros", "1.000000000000000000000", TWay::Library},
    {"ManyLeadingZeros", "00000000000000000000001.5", TWay::Short},
    {"LeadingZerosPastTheScale", "0.000000000000000000000000001", TWay::Library},
    {"TenTo22", "1e22", TWay::Common},
    {"TenTo23", "1e23", TWay::Library},
    {"LargestScale", "1.5e23", TWay::Common},
    {"PastTheLargestScale", "1.5e24", TWay::Library},
    {"TenToMinus22", "-7e-22", TWay::Common},
    {"TenToMinus23", "7e-23", TWay::Library},
    {"ScaleFromFractionAndExponent", "123456789e-22", TWay::Short},
    {"PointAndExponentCancel", "0.00000000000001e14", TWay::Common},
    {"LongFractionAndExponentCancel", "0.0000000000000000000000000001e30", TWay::Library},
    {"SignedExponents", "2.5E-3", TWay::Common},
    {"PlusExponent", "1E+05", TWay::Common},
    {"FourExponentDigits", "1.5e0021", TWay::Common},
    {"ExponentWithLeadingZeros", "1e0000000000000000000000001", TWay::Short},
    {"SecondExponent", "1e5e5", TWay::Common},
    {"ZeroWithHugeExponent", "0e999", TWay::Library},
    {"Overflow", "1e999", TWay::Library},
    {"ExponentPastAnyCount", "1e99999999999999999999", TWay::Library},
    {"Largest", "1.7976931348623157e308", TWay::Library},
    {"SmallestNormal", "2.2250738585072014e-308", TWay::Library},
    {"Subnormal", "4.9e-324", TWay::Library},
    {"SubnormalRounded", "1e-320", TWay::Library},
    {"Underflow", "1e-999", TWay::Library},
    {"PointFirst", ".5", TWay::Short},
    {"PointLast", "5.", TWay::Short},
    {"PointFirstWithExponent", "-.5e-2", TWay::Short},
    {"LonePoint", ".", TWay::Library},
    {"LoneMinus", "-", TWay::Library},
    {"Nothing", "", TWay::Library},
    {"LeadingPlus", "+1", TWay::Library},
    {"ExponentWithoutDigits", "1e", TWay::Library},
    {"ExponentSignWithoutDigits", "1.5E-", TWay::Library},
    {"Infinity", "-inf", TWay::Library},
    {"NotANumber", "nan", TWay::Library},
    {"Hexadecimal", "0x1p3", TWay::Common},
    {"SecondPoint", "1.5.3", TWay::Common},
    {"DecimalComma", "12,5", TWay::Common},
    {"Nul", "1\0"s + "2", TWay::Common},
    {"HighByte",
     "1\xCA"
     "2",
     TWay::Common},
    {"Utf8", "1.5\xC3\xA9", TWay::Common},
};

INSTANTIATE_TEST_SUITE_P(dataConversion, FastFromCharsTable, testing::ValuesIn(kCases),
                         CaseName<TConversionCase>);

// The parts of a braced list are made in order, so each literal draws on the generator in a
// fixed sequence.
std::string Join(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) {
        joined += part;
    }
    return joined;
}

std::string Sign(TRandom& random) {
    return Pick(random, 2) ? "-" : "";
}

std::string Exponent(TRandom& random) {
    const char* const signs[] = {"", "+", "-"};
    return Join({Pick(random, 2) ? "e" : "E", signs[Pick(random, 3)],
                 std::string(Pick(random, 3), '0'), std::to_string(Pick(random, 40))});
}

struct TLiteralShape {
    std::string Name;
    std::string (*Make)(TRandom& random);
    std::set<TWay> Ways;  // each of which the shape must reach
};

void PrintTo(const TLiteralShape& shape, std::ostream* out) {
    *out << shape.Name;
}

const TLiteralShape kShapes[] = {
    {"Fixed",
     [](TRandom& random) {
         return Join({Sign(random), Digits(random, 1 + Pick(random, 9)), ".",
                      Digits(random, 1 + Pick(random, 9))});
     },
     {TWay::Common, TWay::Short}},
    {"Integers",
     [](TRandom& random) {
         return Join({Sign(random), Digits(random, 1 + Pick(random, 22))});
     },
     {TWay::Common, TWay::Short, TWay::Library}},
    {"LongFractions",
     [](TRandom& random) {
         return Join({Sign(random), Digits(random, Pick(random, 4)), ".",
                      std::string(Pick(random, 25), '0'), Digits(random, Pick(random, 22))});
     },
     {TWay::Common, TWay::Short, TWay::Library}},
    {"Exponents",
     [](TRandom& random) {
         return Join({Sign(random), Digits(random, 1 + Pick(random, 17)),
                      Pick(random, 2) ? Join({".", Digits(random, Pick(random, 6))}) : "",
                      Exponent(random)});
     },
     {TWay::Common, TWay::Short, TWay::Library}},
    {"NearTwoTo53",
     [](TRandom& random) {
         std::string digits = std::to_string((std::uint64_t{1} << 53) - 1000 + Pick(random, 2001));
         const std::size_t point = Pick(random, digits.size() + 1);
         digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(point), '.');
         return Join({Sign(random), digits, std::string(Pick(random, 3), '0')});
     },
     {TWay::Short, TWay::Library}},
    // Any order of the bytes literals are made of, to reach the odd forms.
    {"Soup",
     [](TRandom& random) {
         constexpr std::string_view kBytes = "0123456789012345678901234567890123456789..eE+-";
         std::string soup;
         for (std::size_t n = 1 + Pick(random, 24); n > 0; --n) {
             soup += kBytes[Pick(random, kBytes.size())];
         }
         return Join({Sign(random), soup});
     },
     {TWay::Common, TWay::Short, TWay::Library}},
};

// What follows a literal: nothing (it ends the buffer), a separator, bytes that could extend
// it, or a run of random bytes long enough for the word-wise reads.
std::string Tail(TRandom& random) {
    const char* const tails[] = {"", " ", "\r", "\n", "x", "e", "E", ".", "-", "+", "5", "e5"};
    std::string tail = tails[Pick(random, std::size(tails))];
    if (Pick(random, 2)) {
        for (std::size_t n = Pick(random, 40); n > 0; --n) {
            tail += static_cast<char>(Pick(random, 256));
        }
    }
    return tail;
}

class FastFromCharsRandom : public testing::TestWithParam<TLiteralShape> {};

TEST_P(FastFromCharsRandom, EqualsFromChars) {
    constexpr int kLiterals = 50'000;
    TRandom random(std::hash<std::string>{}(GetParam().Name));
    std::set<TWay> reached;
    int failures = 0;
    for (int i = 0; i < kLiterals && failures < 10; ++i) {
        const std::string bytes = Join({GetParam().Make(random), Tail(random)});
        reached.insert(WayOf(bytes));
        const testing::AssertionResult same = SameAsFromChars(bytes);
        EXPECT_TRUE(same);
        failures += !same;
    }
    for (const TWay way : GetParam().Ways) {
        EXPECT_TRUE(reached.contains(way)) << WayName(way) << " never taken";
    }
}

INSTANTIATE_TEST_SUITE_P(dataConversion, FastFromCharsRandom, testing::ValuesIn(kShapes),
                         CaseName<TLiteralShape>);

}  // namespace

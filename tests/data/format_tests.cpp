// The file format, case by case, on every loader.
#include <cfloat>
#include <string>
#include <vector>

#include "LoaderTesting.h"
#include "data/LoaderTuning.h"
#include "data/TextRules.h"

using namespace std::string_literals;

namespace {

struct TFormatCase {
    std::string Name;
    std::string Text;
    TLoadResult Expected;
};

void PrintTo(const TFormatCase& c, std::ostream* out) {
    *out << c.Name;
}

class LoaderFormat : public testing::TestWithParam<TFormatCase> {};

TEST_P(LoaderFormat, GivesTheSameResultOnEveryLoader) {
    ExpectOnEveryEngine(GetParam().Text, GetParam().Expected);
}

std::string Rows(int count) {
    std::string text = "t x\n";
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + " " + std::to_string(-i) + "\n";
    }
    return text;
}

std::vector<std::vector<double>> RowColumns(int count) {
    std::vector<std::vector<double>> columns(2);
    for (int i = 0; i < count; ++i) {
        columns[0].push_back(i);
        columns[1].push_back(-i);
    }
    return columns;
}

const std::string kNoName = "the header line holds no column name";

// A header far longer than any fixed line buffer, all of it names.
TFormatCase LongHeader() {
    TFormatCase c{"LongHeaderAcceptedWhole", "", Loaded({}, {})};
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "column" + std::to_string(i);
        c.Text += (i ? " " : "") + name;
        c.Expected.Store.Names.push_back(name);
        c.Expected.Store.Columns.emplace_back().Add(i);
    }
    c.Text += "\n";
    for (int i = 0; i < 1000; ++i) {
        c.Text += std::to_string(i) + " ";
    }
    return c;
}

const TFormatCase kLayout[] = {
    {"HeaderSplitsAtRunsOfBlanksAndTabs", "  t   x\ty \n1 2 3\n",
     Loaded({"t", "x", "y"}, {{1}, {2}, {3}})},
    {"SixNumbersOnOneLineFillThreeColumns", "a b c\n1 2 3 4 5 6\n",
     Loaded({"a", "b", "c"}, {{1, 4}, {2, 5}, {3, 6}})},
    {"RowsIgnoreLineBreaks", "a b\n1\n2 3\n\n\n4 5\n6\n",
     Loaded({"a", "b"}, {{1, 3, 5}, {2, 4, 6}})},
    {"LastValueWithoutLineEnd", "t x\n1 2\n3 4", Loaded({"t", "x"}, {{1, 3}, {2, 4}})},
    {"HeaderThenOnlyWhiteSpace", "t x\n \t\n\v\f\n", Loaded({"t", "x"}, {{}, {}})},
    {"DuplicateNamesKept", "x x\n1 2\n", Loaded({"x", "x"}, {{1}, {2}})},
    {"NamesHoldEveryOtherByte", "a,b;c \"q\" 1\0x \v\f\xE9\n7 8 9 10\n"s,
     Loaded({"a,b;c", "\"q\"", "1\0x"s, "\v\f\xE9"}, {{7}, {8}, {9}, {10}})},
    {"BodySeparatorsAreBlankTabLfVtFf", "a b\n1\t2\v3\f4 \t\n5\n6",
     Loaded({"a", "b"}, {{1, 3, 5}, {2, 4, 6}})},
    {"ColumnsGrowPastTheirFirstRoom", Rows(1000), Loaded({"t", "x"}, RowColumns(1000))},
    LongHeader(),
};

const TFormatCase kTextMode[] = {
    {"CrInsideTokensVanishes", "t\r x\n1\r2 3\r\r.5\r\n", Loaded({"t", "x"}, {{12}, {3.5}})},
    {"CrIsNoSeparator", "a\rb c\n1 2\r", Loaded({"ab", "c"}, {{1}, {2}})},
    {"CtrlZInsideATokenEndsIt",
     "t\n12\x1A"
     "34",
     Loaded({"t"}, {{12}})},
    {"CtrlZInTheHeaderEndsTheFile", "t x\x1A\n1 2\n", Loaded({"t", "x"}, {{}, {}})},
    {"NulIsAnOrdinaryByte", "t\n1\0"s, Refused("line 2: \"1\\x00\" is not a number")},
};

const TFormatCase kHeaderRefused[] = {
    {"FirstLineOnlyCr", "\r\nt x\n", Refused(kNoName)},
    {"CtrlZFirst", "\x1At x\n1 2\n", Refused(kNoName)},
    {"FirstLineOnlyBlanksAndTabs", " \t", Refused(kNoName)},
};

const std::string kLongOne = "1" + std::string(400, '0') + "e-400";
const std::string kLongTenth = "0." + std::string(400, '0') + "1e400";
// Underflow and overflow against the sign of their exponents.
const std::string kLongUnderflow = "0." + std::string(400, '0') + "1e50";
const std::string kLongOverflow = "1" + std::string(400, '0') + "e-50";

const TFormatCase kNumbers[] = {
    {"NumberForms", "x\n+1 .5 5. 1E+3 -.5e-2 007 1e0001 +0.25E-1 -7\n",
     Loaded({"x"}, {{1, 0.5, 5, 1000, -0.005, 7, 10, 0.025, -7}})},
    {"ExtremesAndZeros",
     "x\n-0 +0 4.9e-324 2.2250738585072014e-308 1.7976931348623157e308 -1.7976931348623157e308 "
     "0e999999999999999999999\n",
     Loaded({"x"}, {{-0.0, 0.0, 4.9e-324, DBL_MIN, DBL_MAX, -DBL_MAX, 0.0}})},
    {"UnderflowRoundsToZero", "x\n1e-999 -1e-999 1e-99999999999999999999 " + kLongUnderflow,
     Loaded({"x"}, {{0.0, -0.0, 0.0, 0.0}})},
    {"LongLiteralsRoundCorrectly", "x\n" + kLongOne + " " + kLongTenth + "\n",
     Loaded({"x"}, {{1.0, 0.1}})},
    // CRs count for nothing in a token's length.
    {"LongestNumbers",
     "x\n" + std::string(kLongestNumber - 1, '0') + "7\n-" + std::string(kLongestNumber - 2, '0') +
         "\r\r5",
     Loaded({"x"}, {{7, -5}})},
};

TFormatCase BadAt(std::string name, std::string token, std::string what = "is not a number") {
    return {std::move(name), "t x\n0 1\n2 " + token + "\n4 5\n",
            Refused("line 3: \"" + token + "\" " + what)};
}

const TFormatCase kTokensRefused[] = {
    BadAt("Word", "abc"),
    BadAt("Inf", "inf"),
    BadAt("MinusInf", "-inf"),
    BadAt("Infinity", "Infinity"),
    BadAt("Nan", "nan"),
    BadAt("Hexadecimal", "0x1p3"),
    BadAt("ExponentWithoutDigits", "1e"),
    BadAt("ExponentSignWithoutDigits", "1e+"),
    BadAt("TwoSigns", "+-1"),
    BadAt("DoubleMinus", "--1"),
    BadAt("LonePoint", "."),
    BadAt("LonePlus", "+"),
    BadAt("LoneMinus", "-"),
    BadAt("ExponentOnly", "e5"),
    BadAt("TwoPoints", "1.2.3"),
    BadAt("FractionalExponent", "1e5.5"),
    BadAt("TrailingLetter", "12x"),
    BadAt("Overflow", "1e999", "is out of range"),
    BadAt("NegativeOverflow", "-1e999", "is out of range"),
    BadAt("JustPastTheLargest", "1.8e308", "is out of range"),
    BadAt("HugeExponent", "1e99999999999999999999", "is out of range"),
    {"LongMantissaOverflows", "t\n" + kLongOverflow,
     Refused("line 2: \"1" + std::string(39, '0') + "...\" is out of range")},
    {"FirstBadTokenWins", "t\n1 x\ny", Refused("line 2: \"x\" is not a number")},
    {"OnlyLfCountsLines", "t\r\n1\r2\v3\f4\r\n,\n", Refused("line 3: \",\" is not a number")},
    {"BadTokenShownWithoutCr", "t\n1\r,5", Refused("line 2: \"1,5\" is not a number")},
    {"LongerThanAnyNumber", "t\n1 " + std::string(kLongestNumber + 1, '0') + " 2",
     Refused("line 2: \"" + std::string(40, '0') + "...\" is not a number")},
    {"LongTokenShortened", "t\n" + std::string(400, '9'),
     Refused("line 2: \"" + std::string(40, '9') + "...\" is out of range")},
    // The cut at 40 bytes falls inside the 20th "é": it goes whole.
    {"ShorteningKeepsUtf8Whole", "t\na" + Repeat("\xC3\xA9", 30),
     Refused("line 2: \"a" + Repeat("\xC3\xA9", 19) + "...\" is not a number")},
    {"ControlBytesEscaped", "t\n1\x01\x7F\t", Refused("line 2: \"1\\x01\\x7F\" is not a number")},
};

// Header lines around the longest taken, its CRs counting for nothing, on loaders whose blocks
// read 16 MiB in good time: where the blocks end is the other cases' business.
TEST(LoaderHeaderLength, TheLongestIsTakenALongerOneRefused) {
    const std::string names = "t" + std::string(kLongestHeader - 3, 'x');
    const TLoadResult tooLong = Refused("the header line is longer than 16777216 bytes");
    const TFormatCase cases[] = {
        {"longest", "\r" + names + "\r y\n1 2\n", Loaded({names, "y"}, {{1}, {2}})},
        {"longer", names + " yz\n1 2\n", tooLong},
        {"longer, without a line end", names + std::string(kLongestNumber, 'y'), tooLong},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectSameResult(ParseColumnTextSequential(c.Text), c.Expected);
        ExpectSameResult(ParseColumnText(c.Text, {4, {}}, {4096, 0}), c.Expected);
        ExpectSameResult(LoadColumnFile(WriteTempFile(c.Text)), c.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(dataLayout, LoaderFormat, testing::ValuesIn(kLayout),
                         CaseName<TFormatCase>);
INSTANTIATE_TEST_SUITE_P(dataTextMode, LoaderFormat, testing::ValuesIn(kTextMode),
                         CaseName<TFormatCase>);
INSTANTIATE_TEST_SUITE_P(dataHeaderRefused, LoaderFormat, testing::ValuesIn(kHeaderRefused),
                         CaseName<TFormatCase>);
INSTANTIATE_TEST_SUITE_P(dataNumbers, LoaderFormat, testing::ValuesIn(kNumbers),
                         CaseName<TFormatCase>);
INSTANTIATE_TEST_SUITE_P(dataTokensRefused, LoaderFormat, testing::ValuesIn(kTokensRefused),
                         CaseName<TFormatCase>);

}  // namespace

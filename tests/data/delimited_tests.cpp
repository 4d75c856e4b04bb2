// Files as users have them: delimited text read in the dialect its first lines show, by the
// reference reader and by the parallel one, which agree on every file at every block boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LoaderTesting.h"
#include "data/DelimitedBlocks.h"
#include "data/DelimitedReader.h"
#include "data/LoaderTuning.h"

// Readable failures.
void PrintTo(const TRefusedField& refused, std::ostream* out) {
    *out << RefusalDetail(refused);
}

void PrintTo(const TFileReading& reading, std::ostream* out) {
    *out << (reading.Delimited ? "delimited" : "original") << " '" << reading.Dialect.Separator
         << "' '" << reading.Dialect.Decimal << "'" << (reading.Dialect.Quoting ? " quoted" : "")
         << ", header " << reading.HeaderLine << ", units " << reading.UnitsLine << ", skipped "
         << reading.SkippedLines << ", footer " << reading.FooterLine << ", columns";
    for (const TColumnReading& column : reading.Columns) {
        *out << " [" << column.Name << " " << static_cast<int>(column.Kind) << " " << column.Values
             << "/" << column.Missing << " " << column.FractionDigits << " "
             << (column.DisplayOffset ? std::to_string(*column.DisplayOffset) : "-") << "]";
    }
}

void PrintTo(const TTextExtent& text, std::ostream* out) {
    *out << "body " << text.BodyStart << "-" << text.End << ", " << text.BodyLineFeeds
         << " LFs, last record " << text.LastRecord << " line " << text.LastRecordLine;
}

namespace {

using namespace std::string_literals;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Day(std::int64_t year, unsigned month, unsigned day, int hour = 0, int minute = 0,
           double second = 0) {
    return static_cast<double>(DaysFromCivil(year, month, day) * 86'400 + hour * 3600 +
                               minute * 60) +
           second;
}

// A kept column as the case expects it.
struct TKept {
    std::string Name;
    std::vector<double> Values;
    TColumnKind Kind = TColumnKind::Number;
    std::optional<std::int32_t> DisplayOffset = std::nullopt;
};

struct TDialectCase {
    std::string Name;
    std::string Text;
    TDialect Dialect;
    std::uint64_t HeaderLine = 1;
    std::uint64_t SkippedLines = 0;
    std::vector<TKept> Kept;
    std::vector<std::string> Ignored = {};  // text columns, left out
    std::uint64_t UnitsLine = 0;
    std::uint64_t FooterLine = 0;
};

void PrintTo(const TDialectCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.Text);
}

testing::AssertionResult SameValues(const TDdoubleColl& column, const std::vector<double>& values) {
    if (column.GetItemsInContainer() != values.size()) {
        return testing::AssertionFailure()
               << column.GetItemsInContainer() << " values, expected " << values.size();
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool same = std::isnan(values[i]) ? std::isnan(column[i])
                                                : std::bit_cast<std::uint64_t>(column[i]) ==
                                                      std::bit_cast<std::uint64_t>(values[i]);
        if (!same) {
            return testing::AssertionFailure()
                   << "value " << i << " is " << column[i] << ", expected " << values[i];
        }
    }
    return testing::AssertionSuccess();
}

// Everything two readings give, NaN for NaN.
void ExpectSameReading(const TLoadResult& actual, const TLoadResult& expected) {
    EXPECT_EQ(actual.Status, expected.Status);
    EXPECT_EQ(actual.Detail, expected.Detail);
    EXPECT_EQ(actual.Refused, expected.Refused);
    EXPECT_EQ(actual.Reading, expected.Reading);
    EXPECT_EQ(actual.Text, expected.Text);
    EXPECT_EQ(actual.Store.Names, expected.Store.Names);
    ASSERT_EQ(actual.Store.Columns.size(), expected.Store.Columns.size());
    for (std::size_t j = 0; j < actual.Store.Columns.size(); ++j) {
        const std::span<const double> values = expected.Store.Columns[j].Values();
        EXPECT_TRUE(SameValues(actual.Store.Columns[j], {values.begin(), values.end()}))
            << "in column " << j;
    }
}

// The parallel reader in blocks of every size up to eight bytes and a larger one, on one to
// three threads, the public entries on a file and in memory: each gives the reference's result.
void ExpectEveryReaderAgrees(const std::string& text, const TLoadResult& reference,
                             const TDialectChoice& forced = {}) {
    for (const std::size_t blockSize : {1, 2, 3, 4, 5, 7, 8, 64}) {
        for (const unsigned threads : {1u, 3u}) {
            SCOPED_TRACE("blocks of " + std::to_string(blockSize) + ", " + std::to_string(threads) +
                         " threads");
            TLoadOptions options{threads, {}, forced};
            ExpectSameReading(ReadDataText(text, options, {blockSize, 0}), reference);
        }
    }
    SCOPED_TRACE("files");
    ExpectSameReading(ReadDataFile(WriteTempFile(text), {0, {}, forced}), reference);
    ExpectSameReading(ReadDataFileSequential(WriteTempFile(text), forced), reference);
}

class DelimitedDialect : public testing::TestWithParam<TDialectCase> {};

TEST_P(DelimitedDialect, ReadsAsFoundOnEveryReader) {
    const TDialectCase& c = GetParam();
    const TLoadResult result = ReadDataTextSequential(c.Text);
    ASSERT_EQ(result.Status, TLoadStatus::Ok) << result.Detail;
    const TFileReading& reading = result.Reading;
    EXPECT_TRUE(reading.Delimited);
    EXPECT_EQ(reading.Dialect.Separator, c.Dialect.Separator);
    EXPECT_EQ(reading.Dialect.Decimal, c.Dialect.Decimal);
    EXPECT_EQ(reading.Dialect.Quoting, c.Dialect.Quoting);
    EXPECT_EQ(reading.HeaderLine, c.HeaderLine);
    EXPECT_EQ(reading.SkippedLines, c.SkippedLines);
    EXPECT_EQ(reading.UnitsLine, c.UnitsLine);
    EXPECT_EQ(reading.FooterLine, c.FooterLine);
    std::vector<std::string> names, ignored;
    for (const TKept& kept : c.Kept) {
        names.push_back(kept.Name);
    }
    EXPECT_EQ(result.Store.Names, names);
    ASSERT_EQ(result.Store.Columns.size(), c.Kept.size());
    for (std::size_t j = 0; j < c.Kept.size(); ++j) {
        SCOPED_TRACE(c.Kept[j].Name);
        EXPECT_TRUE(SameValues(result.Store.Columns[j], c.Kept[j].Values));
        const TColumnReading* column = StoredColumnReading(reading, j);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->Kind, c.Kept[j].Kind);
        EXPECT_EQ(column->DisplayOffset, c.Kept[j].DisplayOffset);
        std::uint64_t missing = 0;
        for (const double value : c.Kept[j].Values) {
            missing += std::isnan(value);
        }
        EXPECT_EQ(column->Missing, missing);
        EXPECT_EQ(column->Values, c.Kept[j].Values.size() - missing);
    }
    for (const TColumnReading& column : reading.Columns) {
        if (column.Kind == TColumnKind::Text) {
            ignored.push_back(column.Name);
        }
    }
    EXPECT_EQ(ignored, c.Ignored);
    ExpectEveryReaderAgrees(c.Text, result);
}

const TDialect kComma{',', '.', false};
const TDialect kSemicolon{';', ',', false};
const TDialect kTab{'\t', '.', false};
const TDialect kBlanks{' ', '.', false};

const TDialectCase kSeparators[] = {
    {"Comma",
     "t,x,y\n0,1.5,-2\n0.5,2.5,3e2\n",
     kComma,
     1,
     0,
     {{"t", {0, 0.5}}, {"x", {1.5, 2.5}}, {"y", {-2, 300}}}},
    {"SemicolonDecimalComma",
     "Temps;Tension\n0;1,5\n0,5;6,028E1\n-1;-,5\n",
     kSemicolon,
     1,
     0,
     {{"Temps", {0, 0.5, -1}}, {"Tension", {1.5, 60.28, -0.5}}}},
    // The original format would read a tab-separated file: a missing value makes it refuse.
    {"TabWithMissing",
     "a\tb\tc\n1\tNA\t3\n4\t5\t6\n",
     kTab,
     1,
     0,
     {{"a", {1, 4}}, {"b", {kNaN, 5}}, {"c", {3, 6}}}},
    {"Pipe", "a|b\n1|2\n3|4\n", {'|', '.', false}, 1, 0, {{"a", {1, 3}}, {"b", {2, 4}}}},
    {"BlanksAndDecimalComma",
     "t x\n0 1,5\n1 2,25\n",
     {' ', ',', false},
     1,
     0,
     {{"t", {0, 1}}, {"x", {1.5, 2.25}}}},
    {"PaddedFields", "a , b\n 1 , 2 \n3,\t4\n", kComma, 1, 0, {{"a", {1, 3}}, {"b", {2, 4}}}},
    {"ByteOrderMarkAndCrLf",
     "\xEF\xBB\xBFt;x\r\n0;1,5\r\n1;2,5\r\n",
     kSemicolon,
     1,
     0,
     {{"t", {0, 1}}, {"x", {1.5, 2.5}}}},
};

const TDialectCase kQuoting[] = {
    {"QuotedNamesAndNumbers",
     "\"t\",\"x, y\"\n\"0\",\"1.5\"\n1,\"2\"\n",
     {',', '.', true},
     1,
     0,
     {{"t", {0, 1}}, {"x, y", {1.5, 2}}}},
    {"QuotesInsideAndLineBreaks",
     "id,note,x\n1,\"line one\nline \"\"two\"\"\",2.5\n2,\"a,b\",3\n",
     {',', '.', true},
     1,
     0,
     {{"id", {1, 2}}, {"x", {2.5, 3}}},
     {"note"}},
    // Blank and comment lines in a quoted file: their quotes, and those after them, as the
    // reference reads them, whatever block a line starts in.
    {"QuotesAfterBlankAndCommentLines",
     "# a \"note\nid,x\n\n1,\"2\"\n# c\n\n\"3\",\"4\"\n\"5\",6\n",
     {',', '.', true},
     2,
     1,
     {{"id", {1, 3, 5}}, {"x", {2, 4, 6}}}},
    {"QuotedEmptyIsMissing",
     "a;b\n\"\";\"1,5\"\n2;\"\"\n",
     {';', ',', true},
     1,
     0,
     {{"a", {kNaN, 2}}, {"b", {1.5, kNaN}}}},
};

const TDialectCase kLines[] = {
    {"Preamble",
     "Instrument,T-100\nSerial,A-1234\n\nTime,Temp\n0,20.5\n1,20.7\n",
     kComma,
     4,
     3,
     {{"Time", {0, 1}}, {"Temp", {20.5, 20.7}}}},
    {"TitleLine",
     "Essai du 3 mars\nt x\n0 1\n1 2\n",
     kBlanks,
     2,
     1,
     {{"t", {0, 1}}, {"x", {1, 2}}}},
    {"Units", "t,U\ns,V\n0,1\n1,2\n", kComma, 1, 0, {{"t (s)", {0, 1}}, {"U (V)", {1, 2}}}, {}, 2},
    {"UnitsWithBlanks",
     "t;T;n\ns;°C;-\n0;1,5;3\n1;2;4\n",
     kSemicolon,
     1,
     0,
     {{"t (s)", {0, 1}}, {"T (°C)", {1.5, 2}}, {"n", {3, 4}}},
     {},
     2},
    {"UnitsSpelledOut",
     "Time,Voltage\nseconds,volts\n0,1.5\n1,2\n",
     kComma,
     1,
     0,
     {{"Time (seconds)", {0, 1}}, {"Voltage (volts)", {1.5, 2}}},
     {},
     2},
    {"CommentsAnywhere",
     "% export\nt,x\n# first\n0,1\n// second\n  @ third\n1,2\n",
     kComma,
     2,
     1,
     {{"t", {0, 1}}, {"x", {1, 2}}}},
    {"Footer",
     "t,x\n0,1\n1,2\nEnd of data\n\n",
     kComma,
     1,
     0,
     {{"t", {0, 1}}, {"x", {1, 2}}},
     {},
     0,
     4},
    {"NoHeader", "1,2\n3,4\n", kComma, 0, 0, {{"Colonne 1", {1, 3}}, {"Colonne 2", {2, 4}}}},
    {"NoHeaderAfterComments",
     "# t x\n# run 5\n0 1\n1 2\n",
     kBlanks,
     0,
     2,
     {{"Colonne 1", {0, 1}}, {"Colonne 2", {1, 2}}}},
    {"BlankLineBeforeNames", "\nt x\n1 2\n", kBlanks, 2, 1, {{"t", {1}}, {"x", {2}}}},
    {"RowsEndingWithASeparator",
     "a;b\n1;2;\n3;4;\n",
     {';', '.', false},
     1,
     0,
     {{"a", {1, 3}}, {"b", {2, 4}}}},
    {"CtrlZEndsTheText",
     "a,b\n1,2\n\x1A"
     "3,4\n",
     kComma,
     1,
     0,
     {{"a", {1}}, {"b", {2}}}},
    {"LastLineWithoutLineEnd", "a,b\n1,2\n3,4", kComma, 1, 0, {{"a", {1, 3}}, {"b", {2, 4}}}},
};

const TDialectCase kValues[] = {
    {"MissingMarkers",
     "t,a,b,c\n0,,NA,N/A\n1,NaN,nan,null\n2,?,-,NULL\n3,1\n",
     kComma,
     1,
     0,
     {{"t", {0, 1, 2, 3}},
      {"a", {kNaN, kNaN, kNaN, 1}},
      {"b", {kNaN, kNaN, kNaN, kNaN}},
      {"c", {kNaN, kNaN, kNaN, kNaN}}}},
    {"TextColumnsLeftOut",
     "t,status,x,label\n0,OK,1,a\n1,FAIL,2,\n",
     kComma,
     1,
     0,
     {{"t", {0, 1}}, {"x", {1, 2}}},
     {"status", "label"}},
    {"EpochSecondsStayNumbers",
     "time,x\n1767225600,1\n1767225601.5,2\n",
     kComma,
     1,
     0,
     {{"time", {1767225600, 1767225601.5}}, {"x", {1, 2}}}},
};

const TDialectCase kDates[] = {
    {"IsoDateTimes",
     "when,x\n2026-01-01T00:00:00,1\n2026-01-01 00:00:01.25,2\n",
     kComma,
     1,
     0,
     {{"when", {Day(2026, 1, 1), Day(2026, 1, 1, 0, 0, 1.25)}, TColumnKind::Date}, {"x", {1, 2}}}},
    {"OffsetsOnOneTimeLine",
     "when,x\n2026-01-01T02:00:00+02:00,1\n2026-01-01T01:00:00Z,2\n2026-01-01T00:00:00-01:00,3\n",
     kComma,
     1,
     0,
     {{"when", {Day(2026, 1, 1), Day(2026, 1, 1, 1), Day(2026, 1, 1, 1)}, TColumnKind::Date, 7200},
      {"x", {1, 2, 3}}}},
    {"DayFirstDateAndTimeMerged",
     "Date;Time;Global_active_power\n16/12/2006;17:24:00;4,216\n16/12/2006;17:25:00;?\n",
     kSemicolon,
     1,
     0,
     {{"Date Time", {Day(2006, 12, 16, 17, 24), Day(2006, 12, 16, 17, 25)}, TColumnKind::Date},
      {"Global_active_power", {4.216, kNaN}}}},
    {"MonthFirstByTheSecondField",
     "d,x\n01/13/2026,1\n01/14/2026,2\n",
     kComma,
     1,
     0,
     {{"d", {Day(2026, 1, 13), Day(2026, 1, 14)}, TColumnKind::Date}, {"x", {1, 2}}}},
    {"MonthFirstByMeridiem",
     "d,x\n12/11/2026 02:30 PM,1\n12/11/2026 11:00 AM,2\n",
     kComma,
     1,
     0,
     {{"d", {Day(2026, 12, 11, 14, 30), Day(2026, 12, 11, 11)}, TColumnKind::Date}, {"x", {1, 2}}}},
    {"DayFirstWhenNothingTells",
     "d;x\n01/02/2026;1\n03/04/2026;2\n",
     {';', '.', false},
     1,
     0,
     {{"d", {Day(2026, 2, 1), Day(2026, 4, 3)}, TColumnKind::Date}, {"x", {1, 2}}}},
    {"DotsAndTwoDigitYears",
     "Datum;Wert\n25.12.26;1,5\n26.12.26;2\n",
     kSemicolon,
     1,
     0,
     {{"Datum", {Day(2026, 12, 25), Day(2026, 12, 26)}, TColumnKind::Date}, {"Wert", {1.5, 2}}}},
    {"CompactDates",
     "day,x\n20261225,1\n20261226,2\n",
     kComma,
     1,
     0,
     {{"day", {Day(2026, 12, 25), Day(2026, 12, 26)}, TColumnKind::Date}, {"x", {1, 2}}}},
    {"EightDigitNumbersThatAreNoDates",
     "n,x\n20261225,1\n20261399,2\n",
     kComma,
     1,
     0,
     {{"n", {20261225, 20261399}}, {"x", {1, 2}}}},
    {"TimeOfDayAlone",
     "t,x\n14:30:00,1\n14:30:01.5,2\n",
     kComma,
     1,
     0,
     {{"t", {14 * 3600.0 + 1800, 14 * 3600.0 + 1801.5}, TColumnKind::Date}, {"x", {1, 2}}}},
    {"BlankSeparatedDateAndTime",
     "2026-01-01 10:00:00 1.5\n2026-01-01 10:00:01 2.5\n",
     kBlanks,
     0,
     0,
     {{"Date Time", {Day(2026, 1, 1, 10), Day(2026, 1, 1, 10, 0, 1)}, TColumnKind::Date},
      {"Colonne 3", {1.5, 2.5}}}},
    {"MissingDatesAndTimes",
     "Date;Time;x\n16/12/2006;;1\n;17:00;2\n16/12/2006;17:00;3\n",
     {';', '.', false},
     1,
     0,
     {{"Date Time", {kNaN, kNaN, Day(2006, 12, 16, 17)}, TColumnKind::Date}, {"x", {1, 2, 3}}}},
};

INSTANTIATE_TEST_SUITE_P(dataDelimitedSeparators, DelimitedDialect, testing::ValuesIn(kSeparators),
                         CaseName<TDialectCase>);
INSTANTIATE_TEST_SUITE_P(dataDelimitedQuoting, DelimitedDialect, testing::ValuesIn(kQuoting),
                         CaseName<TDialectCase>);
INSTANTIATE_TEST_SUITE_P(dataDelimitedLines, DelimitedDialect, testing::ValuesIn(kLines),
                         CaseName<TDialectCase>);
INSTANTIATE_TEST_SUITE_P(dataDelimitedValues, DelimitedDialect, testing::ValuesIn(kValues),
                         CaseName<TDialectCase>);
INSTANTIATE_TEST_SUITE_P(dataDelimitedDates, DelimitedDialect, testing::ValuesIn(kDates),
                         CaseName<TDialectCase>);

struct TRefusalCase {
    std::string Name;
    std::string Text;
    std::string Detail;
    std::optional<TRefusedField> Refused;  // nothing: the original format's refusal stands
};

void PrintTo(const TRefusalCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.Text);
}

class DelimitedRefusal : public testing::TestWithParam<TRefusalCase> {};

TEST_P(DelimitedRefusal, SaysWhereOnEveryReader) {
    const TRefusalCase& c = GetParam();
    const TLoadResult result = ReadDataTextSequential(c.Text);
    EXPECT_EQ(result.Status, TLoadStatus::BadFormat);
    EXPECT_EQ(result.Detail, c.Detail);
    EXPECT_EQ(result.Refused, c.Refused);
    EXPECT_TRUE(result.Store.Columns.empty());
    ExpectEveryReaderAgrees(c.Text, result);
}

using TWhy = TRefusedField::TWhy;

const TRefusalCase kRefusals[] = {
    {"NumberThatDoesNotRead", "t,x\n0,1\n1,1.2.3\n2,3\n",
     "line 3, column \"x\": \"1.2.3\" is not a number", TRefusedField{3, "x", "1.2.3"}},
    {"WordInAColumnOfNumbers", "t,x\n0,1\n1,2\n2,oops\n3,4\n",
     "line 4, column \"x\": \"oops\" is not a number", TRefusedField{4, "x", "oops"}},
    {"PointInADecimalCommaFile", "t;x\n0;1,5\n1;2,5\n2;3.5\n3;4\n",
     "line 4, column \"x\": \"3.5\" is not a number", TRefusedField{4, "x", "3.5"}},
    {"OutOfRange", "t;x\n0;1\n1;1e999\n2;3\n", "line 3, column \"x\": \"1e999\" is out of range",
     TRefusedField{3, "x", "1e999", TWhy::OutOfRange}},
    {"DateThatDoesNotRead", "d,x\n2026-01-01,1\n2026-13-01,2\n2026-01-03,3\n",
     "line 3, column \"d\": \"2026-13-01\" is not a date",
     TRefusedField{3, "d", "2026-13-01", TWhy::NotADate}},
    {"FieldPastTheLastColumn", "a,b\n1,2\n3,4,5\n6,7\n", "line 3: \"5\" is past the last column",
     TRefusedField{3, "", "5", TWhy::ExtraField}},
    // Lines count from the file's start, quoted line breaks and comments included.
    {"LinesCountedAcrossQuotes", "# made by hand\nid,x\n\"a\nb\",1\n\"c\",1..5\n\"d\",2\n",
     "line 5, column \"x\": \"1..5\" is not a number", TRefusedField{5, "x", "1..5"}},
    {"ShownShortAndEscaped", "t,x\n0,1\n1,1." + std::string(50, '5') + "\x01.\n",
     "line 3, column \"x\": \"1." + std::string(38, '5') + "...\" is not a number",
     TRefusedField{3, "x", "1." + std::string(38, '5') + "..."}},
    // Laid out as the original format lays out its files: its own refusal, as ever.
    {"OriginalLayoutKeepsItsRefusal", "t x\n0 1\n2 1.2.3\n", "line 3: \"1.2.3\" is not a number",
     std::nullopt},
    // No table of numbers: the original format's refusal.
    {"WordsOnly", "Bonjour,le monde\nencore,des mots\n", "line 2: \"encore,des\" is not a number",
     std::nullopt},
    {"NamesWithoutRows", "\n\na,b\n", "the header line holds no column name", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(dataDelimitedRefusals, DelimitedRefusal, testing::ValuesIn(kRefusals),
                         CaseName<TRefusalCase>);

// What the user forces overrides the sniffer, even on a file of the original format.
TEST(DelimitedForced, TheUsersDialectIsTheOneRead) {
    const struct {
        const char* Name;
        std::string Text;
        TDialectChoice Forced;
        std::vector<std::string> Names;
        std::vector<std::vector<double>> Values;
    } cases[] = {
        {"SeparatorOnAnOriginalFile",
         "t x\n0 1\n1 2\n",
         {' ', {}, {}},
         {"t", "x"},
         {{0, 1}, {1, 2}}},
        // Found alone, the first line would be the names and the real ones their units.
        {"HeaderLineOverAPreambleOfItsWidth",
         "Sample;1000\nt;x\n0;1\n1;2\n",
         {{}, {}, 2},
         {"t", "x"},
         {{0, 1}, {1, 2}}},
        {"DecimalComma", "t;x\n0;1,5\n", {{}, ',', {}}, {"t", "x"}, {{0}, {1.5}}},
        {"NoHeaderLine",
         "10;20\n11;21\n",
         {{}, {}, 0},
         {"Colonne 1", "Colonne 2"},
         {{10, 11}, {20, 21}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLoadResult result = ReadDataTextSequential(c.Text, c.Forced);
        ASSERT_EQ(result.Status, TLoadStatus::Ok) << result.Detail;
        EXPECT_TRUE(result.Reading.Delimited);
        EXPECT_EQ(result.Reading.Forced, c.Forced);
        EXPECT_EQ(result.Store.Names, c.Names);
        for (std::size_t j = 0; j < c.Values.size() && j < result.Store.Columns.size(); ++j) {
            EXPECT_TRUE(SameValues(result.Store.Columns[j], c.Values[j])) << "column " << j;
        }
        ExpectEveryReaderAgrees(c.Text, result, c.Forced);
    }
}

// No text holds a NUL: a file holding one before any Ctrl-Z is no table either. Sniffed, the
// original format's refusal stands; forced, the refusal says where the first one is.
TEST(DelimitedNul, RefusesTheFileOnEveryReader) {
    // Past the sniffer's sample, for the parallel reader to find in its blocks.
    std::string rows = "t;x\n";
    while (rows.size() < kSniffBytes + 1000) {
        rows += "1;2\n";
    }
    const std::string lines = std::to_string(std::count(rows.begin(), rows.end(), '\n') + 1);
    const TDialectChoice semicolon{';', {}, {}};
    const struct {
        const char* Name;
        std::string Text;
        TDialectChoice Forced;
        std::string Detail;  // empty: read
    } cases[] = {
        {"in a row", "t;x\n0;1\n1;2\0\n2;3\n"s, {}, "line 2: \"0;1\" is not a number"},
        {"before the names", "Appareil\0\nt;x\n0;1\n"s, {}, "line 2: \"t;x\" is not a number"},
        {"forced, in a row", "t;x\n0;1\n1;2\0\n"s, semicolon,
         "line 3: a NUL byte, which no text holds"},
        {"forced, in a column of words", "t;x;note\n0;1;a\0b\n"s, semicolon,
         "line 2: a NUL byte, which no text holds"},
        {"forced, past the sample", rows + "\0\0\0"s, semicolon,
         "line " + lines + ": a NUL byte, which no text holds"},
        {"forced, after a Ctrl-Z", "t;x\n0;1\n\x1A\0\0"s, semicolon, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLoadResult result = ReadDataTextSequential(c.Text, c.Forced);
        if (c.Detail.empty()) {
            EXPECT_EQ(result.Status, TLoadStatus::Ok) << result.Detail;
        } else {
            EXPECT_EQ(result.Status, TLoadStatus::BadFormat);
            EXPECT_EQ(result.Detail, c.Detail);
            EXPECT_FALSE(result.Refused);
        }
        ExpectEveryReaderAgrees(c.Text, result, c.Forced);
    }
}

// A file grown by a sparse extension is refused after a few blocks past its text, whatever its
// size: the NUL in the sniffer's sample, or in the first block of the body holding one.
TEST(DelimitedNul, StopsAtTheFirstBlockHoldingOne) {
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr unsigned kThreads = 4;
    constexpr std::uint64_t kSize = std::uint64_t{4} << 30;
    std::string rows = "t,x\n";
    while (rows.size() < 5 * kBlock) {
        rows += "1,2\n";
    }
    for (const std::string& text : {std::string("t,x\n0,1\n"), rows}) {
        SCOPED_TRACE(text.size());
        const std::uint64_t textBlocks = text.size() / kBlock + 1;
        // The sample; the text's blocks and each worker's first past it.
        const std::uint64_t budget = kSniffBytes + (textBlocks + kThreads) * kBlock;
        const TSparseSource source(text, kSize, budget);
        const TLoadResult result =
            ReadDelimitedBlocks(source, {kThreads, {}, {',', {}, {}}}, kBlock);
        EXPECT_EQ(result.Status, TLoadStatus::BadFormat);
        EXPECT_EQ(result.Detail, NulRefusal(std::count(text.begin(), text.end(), '\n') + 1).Detail);
        EXPECT_LE(source.BytesRead, budget);
    }
}

}  // namespace

namespace {

// Every file the original format reads is read exactly as before, on every reader: the
// fixtures and what the original format's fuzzing kept. Of the fixtures it refuses, those that
// now read, or are refused with where, are these.
TEST(DelimitedCompatibility, OriginalFilesReadAsBefore) {
    const std::map<std::string, std::string> changed = {
        {"blank_first_line.txt", "read"},
        {"names_on_second_line.txt", "read"},
        {"decimal_comma.txt", "line 2, column \"x\": \"0.5\" is not a number"},
    };
    std::vector<std::pair<std::filesystem::path, bool>> files;  // fixture or fuzz input
    for (const char* directory : {PLOTIX_DATA_FIXTURES, PLOTIX_DATA_FUZZ_CORPUS}) {
        const bool fixtures = directory == std::string(PLOTIX_DATA_FIXTURES);
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            // What fuzzing found is checked on its own, below.
            const std::string name = entry.path().filename().string();
            if (!fixtures || (entry.path().extension() == ".txt" && !name.starts_with("fuzz_"))) {
                files.emplace_back(entry.path(), fixtures);
            }
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 50u);
    std::size_t read = 0;
    for (const auto& [file, fixture] : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadWholeFile(file);
        const TLoadResult original = ParseColumnTextSequential(bytes);
        if (!fixture && original.Status != TLoadStatus::Ok) {
            continue;
        }
        const TLoadResult result = ReadDataTextSequential(bytes);
        const auto change = changed.find(file.filename().string());
        if (change == changed.end()) {
            // As before: same store or refusal, no delimited reading.
            ExpectSameResult(result, original);
            EXPECT_FALSE(result.Reading.Delimited);
            EXPECT_FALSE(result.Refused);
            EXPECT_EQ(result.Text, original.Text);
            read += original.Status == TLoadStatus::Ok;
        } else if (change->second == "read") {
            EXPECT_EQ(original.Status, TLoadStatus::BadFormat);
            EXPECT_EQ(result.Status, TLoadStatus::Ok);
            EXPECT_TRUE(result.Reading.Delimited);
        } else {
            EXPECT_EQ(original.Status, TLoadStatus::BadFormat);
            EXPECT_EQ(result.Detail, change->second);
            EXPECT_TRUE(result.Refused);
        }
        ExpectEveryReaderAgrees(bytes, result);
    }
    EXPECT_GT(read, 20u);
}

// The delimited fuzz corpus and the fixtures made of what its runs found
// (fixtures/fuzz_delimited_*.txt): every reader gives what the reference gives.
TEST(DelimitedFuzzFixture, EveryReaderAgreesWithTheReference) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(PLOTIX_DATA_DELIMITED_CORPUS)) {
        files.push_back(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(PLOTIX_DATA_FIXTURES)) {
        if (entry.path().filename().string().starts_with("fuzz_delimited_")) {
            files.push_back(entry.path());
        }
    }
    ASSERT_GT(files.size(), 20u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadWholeFile(file);
        ExpectEveryReaderAgrees(bytes, ReadDataTextSequential(bytes));
    }
}

}  // namespace

namespace {

// Following a growing delimited file: loaded up to any place, then grown to its end in one or
// two steps cut anywhere, it holds the whole load's columns.
class DelimitedFollowSplit : public testing::TestWithParam<const char*> {};

TEST_P(DelimitedFollowSplit, AnyCutsGiveTheWholeLoad) {
    const std::string file = GetParam();
    const TLoadResult whole = ReadDataTextSequential(file);
    ASSERT_EQ(whole.Status, TLoadStatus::Ok) << whole.Detail;
    ASSERT_TRUE(whole.Reading.Delimited);
    // A load read as the whole file reads: the same columns in the same dialect and places.
    const auto readsAsTheWhole = [&](const TLoadResult& load) {
        const std::vector<TColumnReading>& a = load.Reading.Columns;
        const std::vector<TColumnReading>& b = whole.Reading.Columns;
        return load.Status == TLoadStatus::Ok && load.Reading.Dialect == whole.Reading.Dialect &&
               load.Reading.HeaderLine == whole.Reading.HeaderLine &&
               load.Reading.UnitsLine == whole.Reading.UnitsLine &&
               load.Reading.SkippedLines == whole.Reading.SkippedLines &&
               std::equal(a.begin(), a.end(), b.begin(), b.end(), [](auto& x, auto& y) {
                   return x.Name == y.Name && x.Kind == y.Kind && x.Form == y.Form;
               });
    };
    std::size_t followed = 0;
    for (std::size_t k = 0; k <= file.size(); ++k) {
        if (!readsAsTheWhole(ReadDataTextSequential(file.substr(0, k)))) {
            continue;
        }
        for (std::size_t j = k; j <= file.size(); ++j) {
            SCOPED_TRACE("loaded " + std::to_string(k) + " bytes, grown to " + std::to_string(j));
            // Loads the bytes so far, as the application does at first and when told a row it
            // shows must be taken back.
            std::string prefix;
            TLoadResult load;
            std::optional<TDelimitedFollowState> state;
            TColumnStore store;
            TFileReading reading;
            const auto reload = [&](std::size_t size) {
                prefix = file.substr(0, size);
                load = ReadDataTextSequential(prefix);
                state = StartDelimitedFollowing(TMemorySource(prefix), load);
                store = load.Store;
                reading = load.Reading;
            };
            reload(k);
            ASSERT_TRUE(state);
            bool sameLayout = true;
            for (const std::size_t size : {j, file.size()}) {
                const auto from = static_cast<std::size_t>(state->Cursor.Offset);
                const TDelimitedStep step = ParseDelimitedAppended(
                    *state, std::string_view(file).substr(from, size - from), true);
                // A line still being written may not read yet: the step is refused, as a load
                // of those bytes is, and the state stays the one to follow from.
                if (size < file.size() && step.Status == TRecordStatus::Refused) {
                    EXPECT_EQ(ReadDataTextSequential(file.substr(0, size)).Refused, step.Refused);
                    EXPECT_EQ(step.State.Cursor, state->Cursor);
                    continue;
                }
                if (step.Status == TRecordStatus::Retracted) {
                    // Read again whole, as the follower does; a load that refuses a line still
                    // being written keeps the state, as the follower keeps its data.
                    if (size < file.size() &&
                        ReadDataTextSequential(file.substr(0, size)).Status != TLoadStatus::Ok) {
                        continue;
                    }
                    // A file this short may read otherwise as a whole: then it says nothing.
                    reload(size);
                    ASSERT_TRUE(state);
                    sameLayout = readsAsTheWhole(load);
                    continue;
                }
                ASSERT_EQ(step.Status, TRecordStatus::Ok);
                ApplyDelimitedChunk(store, step.Chunk);
                GrowReading(reading, step.Chunk);
                *state = step.State;
            }
            if (!sameLayout) {
                continue;
            }
            // The values bit for bit, and what the reading says of the columns.
            ExpectSameReading({TLoadStatus::Ok, store, {}, whole.Text, reading}, whole);
            ++followed;
            if (testing::Test::HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(followed, file.size());
}

INSTANTIATE_TEST_SUITE_P(
    dataDelimitedFollow, DelimitedFollowSplit,
    testing::Values("t,x,y\n0,1.5,NA\n1,,2\n2,3.25,4\n",
                    "Date;Time;P;note\r\n16/12/2006;17:24:00;4,216;a\r\n16/12/2006;17:25:00;?;\r\n"
                    "16/12/2006;17:26:00;5,5;b\r\nFin des données\r\n",
                    "# log\nwhen,x\n2026-01-01T00:00:00.5Z,1\n2026-01-01T00:00:01Z,22\n",
                    "id,\"x\"\n1,\"1.5\"\n2,\"2\"\n3,3.5"));

// A step that refuses keeps the state to follow from; one that would take back a row says so.
TEST(DelimitedFollow, RefusalsAndTakenBackRows) {
    const std::string start = "t,x\n0,1\n1,2\n2,3\n3,4";
    TLoadResult load = ReadDataTextSequential(start);
    ASSERT_EQ(load.Status, TLoadStatus::Ok);
    const std::optional<TDelimitedFollowState> state =
        StartDelimitedFollowing(TMemorySource(start), load);
    ASSERT_TRUE(state);
    const auto from = static_cast<std::size_t>(state->Cursor.Offset);
    // "3,4" became "3,4.5.5" and more rows came: refused where, the state unchanged.
    const std::string bad = start + ".5.5\n4,5\n";
    const TDelimitedStep refused = ParseDelimitedAppended(*state, bad.substr(from), true);
    EXPECT_EQ(refused.Status, TRecordStatus::Refused);
    EXPECT_EQ(refused.Refused, (TRefusedField{5, "x", "4.5.5"}));
    EXPECT_EQ(refused.State.Cursor, state->Cursor);
    // The last row, read while its line was open, became a footer: rows cannot be taken back.
    const std::string footer = start + " units\n";
    const TDelimitedStep retracted = ParseDelimitedAppended(*state, footer.substr(from), true);
    EXPECT_EQ(retracted.Status, TRecordStatus::Retracted);
    EXPECT_EQ(ReadDataTextSequential(footer).Reading.FooterLine, 5u);
}

}  // namespace

// The parallel loader against the sequential reference on generated files, its progress
// reports and cancellation, and sources that fail or change while they are read.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LoaderTesting.h"
#include "data/ByteSource.h"
#include "data/LoaderTuning.h"
#include "data/ParallelLoader.h"
#include "data/TextRules.h"

namespace {

// A number in one of the forms the grammar allows, now and then at the edges of double.
std::string Number(TRandom& random, bool longForms) {
    char text[64];
    const double magnitude = std::uniform_real_distribution<double>(-1000, 1000)(random);
    std::string number;
    switch (Pick(random, longForms ? 7 : 5)) {
        case 0:
            number = std::to_string(static_cast<long long>(magnitude));
            break;
        case 1: {
            const auto end =
                std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed,
                              static_cast<int>(Pick(random, 9)));
            number.assign(text, end.ptr);
            break;
        }
        case 2: {
            const auto end = std::to_chars(text, text + sizeof text, magnitude * 1e-310,
                                           std::chars_format::scientific);
            number.assign(text, end.ptr);
            break;
        }
        case 3:
            number = "." + Digits(random, 1 + Pick(random, 6)) + "e" +
                     std::to_string(static_cast<int>(Pick(random, 650)) - 350);
            break;
        case 4:
            number = Digits(random, 1 + Pick(random, 4)) + ".";
            break;
        case 5:
            number = std::string(Pick(random, 300), '0') + Digits(random, 1 + Pick(random, 20));
            break;
        default:
            number = "0." + Digits(random, 100 + Pick(random, 500)) + "E+" +
                     std::to_string(Pick(random, 30));
            break;
    }
    if (number[0] != '-' && Pick(random, 4) == 0) {
        number.insert(0, "+");
    }
    return number;
}

std::string WithCrs(TRandom& random, std::string token) {
    for (std::size_t n = Pick(random, 3); n > 0; --n) {
        token.insert(Pick(random, token.size() + 1), std::string(1 + Pick(random, 3), '\r'));
    }
    return token;
}

struct TShape {
    std::string Name;
    unsigned Columns;
    std::size_t Values;
    bool LongForms = false;
    bool CrsInTokens = false;
    std::vector<std::string> Gaps = {" ", "\t", "\n"};
    // Tokens put in at fractions of the body, after it is made.
    std::vector<std::pair<double, std::string>> Planted = {};
    // Text put in at a fraction of the whole text, wherever it falls.
    double CutAt = 0;
    std::string Cut = {};
    TLoadStatus Status = TLoadStatus::Ok;
};

void PrintTo(const TShape& shape, std::ostream* out) {
    *out << shape.Name;
}

std::string Generate(const TShape& shape) {
    TRandom random(std::hash<std::string>{}(shape.Name));
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < shape.Values; ++i) {
        std::string token = Number(random, shape.LongForms);
        tokens.push_back(shape.CrsInTokens ? WithCrs(random, token) : token);
    }
    for (const auto& [at, token] : shape.Planted) {
        tokens[static_cast<std::size_t>(at * static_cast<double>(tokens.size()))] = token;
    }
    std::string text;
    for (unsigned j = 0; j < shape.Columns; ++j) {
        text += (j ? "\t" : "") + ("c" + std::to_string(j));
    }
    text += "\r\n";
    for (const std::string& token : tokens) {
        text += token;
        text += shape.Gaps[Pick(random, shape.Gaps.size())];
    }
    if (!shape.Cut.empty()) {
        text.insert(static_cast<std::size_t>(shape.CutAt * static_cast<double>(text.size())),
                    shape.Cut);
    }
    return text;
}

const std::string kLongBad = std::string(500, '7') + "x";

const TShape kShapes[] = {
    {"Plain", 5, 4003},
    {"CrLf", 4, 3001, false, false, {" ", " ", " ", "\r\n"}},
    {"CrsEverywhere", 3, 3000, false, true, {" ", "\r\n", " \r ", "\r\r\n\r", "\t\r"}},
    {"LongTokens", 3, 301, true},
    {"LongTokensWithCrs", 2, 301, true, true},
    {"WhiteSpaceRuns",
     2,
     2000,
     false,
     false,
     {" ", "\t", "\v", "\f", "\n\n\n", std::string(300, ' '), "\r\n \t\r\n"}},
    {"OneColumn", 1, 3000},
    {"LateBadTokens",
     5,
     4000,
     false,
     false,
     {" ", "\n"},
     {{0.9, "1,5"}, {0.95, "abc"}},
     0,
     {},
     TLoadStatus::BadFormat},
    {"LateOverflow",
     3,
     3000,
     false,
     false,
     {" ", "\n"},
     {{0.8, "-1e999"}},
     0,
     {},
     TLoadStatus::BadFormat},
    {"LongBadToken",
     3,
     3000,
     false,
     true,
     {" ", "\n"},
     {{0.6, kLongBad}, {0.7, "x"}},
     0,
     {},
     TLoadStatus::BadFormat},
    {"BadTokenAtTheEnd",
     3,
     3000,
     false,
     false,
     {" ", "\n"},
     {{0.9999, "e5"}},
     0,
     {},
     TLoadStatus::BadFormat},
    {"CtrlZInTheBody", 4, 4000, false, false, {" ", "\n"}, {}, 0.7, "\x1A junk 1,5 \x1A"},
    {"CtrlZWithCrs", 4, 4000, false, true, {" ", "\r\n"}, {}, 0.4, "\r\x1A\r"},
};

class LoaderParallel : public testing::TestWithParam<TShape> {};

TEST_P(LoaderParallel, EqualsTheSequentialLoader) {
    const std::string text = Generate(GetParam());
    const TLoadResult reference = ParseColumnTextSequential(text);
    ASSERT_EQ(reference.Status, GetParam().Status) << reference.Detail;
    for (const unsigned threads : {2u, 3u, 8u}) {
        for (const std::size_t blockSize : {1u, 7u, 64u, 4096u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, blocks of " +
                         std::to_string(blockSize));
            ExpectSameResult(ParseColumnText(text, {threads, {}}, {blockSize, 0}), reference);
        }
    }
    const std::string path = WriteTempFile(text);
    for (const std::size_t blockSize : {1u, 7u, 4096u}) {
        SCOPED_TRACE("file, blocks of " + std::to_string(blockSize));
        ExpectSameResult(LoadColumnFile(path, {3, {}}, {blockSize, 0}), reference);
    }
}

INSTANTIATE_TEST_SUITE_P(dataShapes, LoaderParallel, testing::ValuesIn(kShapes), CaseName<TShape>);

// The rows handed while `text` loads, put end to end, begin every column of `before`, values
// dealt to the columns in turn; on one thread a load that ends Ok hands every value.
void ExpectRowsBegin(const std::string& text, const TLoadResult& before) {
    ASSERT_EQ(before.Status, TLoadStatus::Ok) << before.Detail;
    const TLoadResult reference = ParseColumnTextSequential(text);
    for (const unsigned threads : {1u, 3u}) {
        for (const std::size_t blockSize : {7u, 64u, 4096u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, blocks of " +
                         std::to_string(blockSize));
            std::vector<std::string> names;
            std::vector<std::vector<double>> rows;
            int calls = 0;
            TLoadOptions options{threads, {}};
            options.Rows.Take = [&](TLoadedRows&& taken) {
                if (calls++ == 0) {
                    names = taken.Names;
                    rows.resize(names.size());
                }
                ASSERT_EQ(taken.Values.size(), rows.size());
                for (std::size_t j = 0; j < rows.size(); ++j) {
                    rows[j].insert(rows[j].end(), taken.Values[j].begin(), taken.Values[j].end());
                }
            };
            const TLoadResult result = ParseColumnText(text, options, {blockSize, 0});
            ASSERT_EQ(result.Status, reference.Status);
            if (calls == 0) {
                continue;
            }
            ASSERT_EQ(names, before.Store.Names);
            std::size_t handed = 0;
            for (std::size_t j = 0; j < rows.size(); ++j) {
                const auto whole = before.Store.Columns[j].Values();
                ASSERT_LE(rows[j].size(), whole.size()) << j;
                EXPECT_TRUE(
                    std::equal(rows[j].begin(), rows[j].end(), whole.begin(),
                               [](double a, double b) { return a == b || (a != a && b != b); }))
                    << j;
                handed += rows[j].size();
            }
            for (std::size_t j = 0; j < rows.size(); ++j) {
                EXPECT_EQ(rows[j].size(), handed / rows.size() + (j < handed % rows.size())) << j;
            }
            if (threads == 1 && result.Status == TLoadStatus::Ok) {
                std::size_t total = 0;
                for (const TDdoubleColl& column : result.Store.Columns) {
                    total += column.GetItemsInContainer();
                }
                EXPECT_EQ(handed, total);
            }
        }
    }
}

class LoaderRows : public testing::TestWithParam<TShape> {};

TEST_P(LoaderRows, BeginTheColumnsOfTheWholeLoad) {
    const std::string text = Generate(GetParam());
    ExpectRowsBegin(text, ParseColumnTextSequential(text));
}

std::vector<TShape> ReadableShapes() {
    std::vector<TShape> shapes;
    std::ranges::copy_if(kShapes, std::back_inserter(shapes),
                         [](const TShape& shape) { return shape.Status == TLoadStatus::Ok; });
    return shapes;
}

INSTANTIATE_TEST_SUITE_P(dataShapes, LoaderRows, testing::ValuesIn(ReadableShapes()),
                         CaseName<TShape>);

// A bad token near the end: the rows handed are only values before it.
TEST(LoaderRowsRefused, HandOnlyValuesBeforeTheBadToken) {
    std::string good = "t a b\n";
    for (int i = 0; i < 3000; ++i) {
        good +=
            std::to_string(i) + " " + std::to_string(i * 0.5) + " -" + std::to_string(i % 9) + "\n";
    }
    ExpectRowsBegin(good + "1 1.2.3 4\n", ParseColumnTextSequential(good + "1 "));
}

// Inputs of a few mebibytes take the parallel path with the shipped block size.
class LoaderLargeInput : public testing::TestWithParam<TShape> {};

TEST_P(LoaderLargeInput, EqualsTheSequentialLoader) {
    const std::string text = Generate(GetParam());
    ASSERT_GE(text.size(), TLoaderTuning{}.ParallelFrom);
    const TLoadResult reference = ParseColumnTextSequential(text);
    ASSERT_EQ(reference.Status, GetParam().Status) << reference.Detail;
    const std::string path = WriteTempFile(text);
    for (const unsigned threads : {0u, 1u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ExpectSameResult(ParseColumnText(text, {threads, {}}), reference);
        ExpectSameResult(LoadColumnFile(path, {threads, {}}), reference);
    }
}

const TShape kLargeShapes[] = {
    {"Rows", 5, 300'001, false, false, {" ", " ", " ", " ", "\r\n"}},
    {"BadTokenNearTheEnd",
     5,
     300'000,
     false,
     false,
     {" ", "\n"},
     {{0.99, "1.2.3"}},
     0,
     {},
     TLoadStatus::BadFormat},
};

INSTANTIATE_TEST_SUITE_P(dataLarge, LoaderLargeInput, testing::ValuesIn(kLargeShapes),
                         CaseName<TShape>);

// How the progress callback answers a report; it may also throw.
struct TProgressCase {
    std::string Name;
    bool (*Answer)(std::uint64_t done, std::uint64_t total);
    TLoadStatus Status;
    bool Throws = false;
};

void PrintTo(const TProgressCase& c, std::ostream* out) {
    *out << c.Name;
}

class LoaderProgress : public testing::TestWithParam<TProgressCase> {};

TEST_P(LoaderProgress, ReportsFromTheCallingThreadUntilDoneOrCancelled) {
    const std::string text = Generate(kShapes[0]);
    const TLoadResult reference = ParseColumnTextSequential(text);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    bool otherThread = false;
    TLoadOptions options{4, [&](std::uint64_t done, std::uint64_t total) {
                             otherThread |= std::this_thread::get_id() != caller;
                             calls.emplace_back(done, total);
                             return GetParam().Answer(done, total);
                         }};
    TLoadResult result{TLoadStatus::Ok, {}, {}};
    bool threw = false;
    try {
        result = ParseColumnText(text, options, {1024, 0});
    } catch (const std::runtime_error&) {
        threw = true;
    }

    EXPECT_EQ(threw, GetParam().Throws);
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(calls.empty());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, text.size());
        EXPECT_LE(calls[i].first, calls[i].second);
        EXPECT_LE(i > 0 ? calls[i - 1].first : 0, calls[i].first) << "call " << i;
    }
    if (GetParam().Throws) {
        return;
    }
    if (GetParam().Status == TLoadStatus::Ok) {
        EXPECT_EQ(calls.back().first, text.size());
        ExpectSameResult(result, reference);
    } else {
        ExpectSameResult(result, {TLoadStatus::Cancelled, {}, "loading cancelled"});
    }
}

const TProgressCase kProgress[] = {
    {"RunsToTheEnd", [](std::uint64_t, std::uint64_t) { return true; }, TLoadStatus::Ok},
    {"CancelledAtOnce", [](std::uint64_t, std::uint64_t) { return false; }, TLoadStatus::Cancelled},
    {"CancelledHalfway", [](std::uint64_t done, std::uint64_t total) { return done < total / 2; },
     TLoadStatus::Cancelled},
    {"CancelledAtTheLastReport",
     [](std::uint64_t done, std::uint64_t total) { return done < total; }, TLoadStatus::Cancelled},
    // The callback's exception reaches the caller once every thread has stopped.
    {"CallbackThrowsHalfway",
     [](std::uint64_t done, std::uint64_t total) {
         if (done >= total / 2) {
             throw std::runtime_error("stop");
         }
         return true;
     },
     TLoadStatus::Ok, true},
};

INSTANTIATE_TEST_SUITE_P(dataProgress, LoaderProgress, testing::ValuesIn(kProgress),
                         CaseName<TProgressCase>);

// Serves one text to the first reads and another to the rest, or fails from some read on.
class TShiftingSource final : public TByteSource {
  public:
    TShiftingSource(std::string first, std::string later, int firstReads, int failFrom)
        : First(std::move(first)),
          Later(std::move(later)),
          FirstReads(firstReads),
          FailFrom(failFrom) {}
    std::uint64_t Size() const override { return First.size(); }
    bool Read(std::uint64_t offset, std::span<char> buffer,
              std::string_view& bytes) const override {
        const int read = Reads++;
        if (read >= FailFrom) {
            return false;
        }
        return TMemorySource(read < FirstReads ? First : Later).Read(offset, buffer, bytes);
    }

  private:
    std::string First;
    std::string Later;
    int FirstReads;
    int FailFrom;
    mutable std::atomic<int> Reads{0};
};

struct TSourceCase {
    std::string Name;
    std::string First;
    std::string Later;
    int FirstReads;
    int FailFrom;
    TLoadResult Expected;
};

void PrintTo(const TSourceCase& c, std::ostream* out) {
    *out << c.Name;
}

class LoaderSource : public testing::TestWithParam<TSourceCase> {};

// One thread and one block: read 0 is the header, 1 the counting pass, 2 the parsing pass.
TEST_P(LoaderSource, ReportsReadFailuresAndChanges) {
    const TSourceCase& c = GetParam();
    const TShiftingSource source(c.First, c.Later, c.FirstReads, c.FailFrom);
    ExpectSameResult(ParseBlocks(source, {1, {}}, 1024), c.Expected);
}

const TLoadResult kChanged{TLoadStatus::Changed, {}, "the file changed while it was read"};
const TLoadResult kReadFailed{TLoadStatus::Unreadable, {}, {}};

const TSourceCase kSources[] = {
    {"ReadFailsInTheHeader", "t\n1 2\n", "", 1, 0, kReadFailed},
    {"ReadFailsWhileCounting", "t\n1 2\n", "", 1, 1, kReadFailed},
    {"ReadFailsWhileParsing", "t\n1 2\n", "", 1, 2, kReadFailed},
    {"MoreTokensOnTheSecondRead", "t\n1111 2222\n", "t\n1 1 1 2 2\n", 2, 99, kChanged},
    {"FewerTokensOnTheSecondRead", "t\n1 1 1 2 2\n", "t\n1111 2222\n", 2, 99, kChanged},
    // Only a change in the number of tokens shows; the values then are those read last.
    {"SameCountOnTheSecondRead", "t\n1 2\n", "t\n3 4\n", 2, 99, Loaded({"t"}, {{3, 4}})},
};

INSTANTIATE_TEST_SUITE_P(dataSources, LoaderSource, testing::ValuesIn(kSources),
                         CaseName<TSourceCase>);

// The NUL bytes are refused in the first block that holds one, as the token they begin or
// continue, reading a few blocks beyond the text whatever the file's size.
TEST(LoaderNul, StopsAtTheFirstBlockHoldingOne) {
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr unsigned kThreads = 4;
    constexpr std::uint64_t kSize = std::uint64_t{4} << 30;
    // Rows up to the third block's end, the token "12" its last bytes.
    std::string rows = "t x\n";
    while (rows.size() < 3 * kBlock + 2) {
        rows += "1 2\n";
    }
    rows.resize(3 * kBlock + 4);
    rows.replace(rows.size() - 3, 3, " 12");
    const std::string nuls = Repeat("\\x00", 40);
    const struct {
        std::string Name;
        std::string Text;
        std::string Detail;
    } cases[] = {
        {"after a row", "t x\n1 2\n", "line 3: \"" + nuls + "...\" is not a number"},
        {"in a token", "t x\n1 2\n3",
         "line 3: \"3" + Repeat("\\x00", 39) + "...\" is not a number"},
        {"in a token across blocks", rows,
         "line " + std::to_string(std::count(rows.begin(), rows.end(), '\n') + 1) + ": \"12" +
             Repeat("\\x00", 38) + "...\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::uint64_t textBlocks = c.Text.size() / kBlock + 1;
        // The header's block; each worker's first block past the text, counted, and the text's
        // blocks twice; the token read on; the line count.
        const std::uint64_t budget = (2 + kThreads + 3 * textBlocks) * kBlock + 2 * kLongestNumber;
        const TSparseSource source(c.Text, kSize, budget);
        ExpectSameResult(ParseBlocks(source, {kThreads, {}}, kBlock), Refused(c.Detail));
        EXPECT_LE(source.BytesRead, budget);
    }
}

// A real file changed by the progress callback after the first block is counted: cut short,
// or rewritten in place with fewer tokens than were counted in that block, or with as many.
struct TChangeCase {
    std::string Name;
    void (*Change)(const std::string& path, const std::string& text);
    std::string Reason;
};

void PrintTo(const TChangeCase& c, std::ostream* out) {
    *out << c.Name;
}

class LoaderFileChange : public testing::TestWithParam<TChangeCase> {};

TEST_P(LoaderFileChange, GivesChanged) {
    std::string text = "t\n";
    for (int i = 0; i < 200; ++i) {
        text += "1 1 1 1 ";
    }
    const std::string path = WriteTempFile(text);
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::ofstream(path, std::ios::binary) << text;
        // An hour back, so that the change shows in the times whatever their granularity.
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        bool changed = false;
        const TLoadOptions options{threads, [&](std::uint64_t, std::uint64_t) {
                                       if (!changed) {
                                           GetParam().Change(path, text);
                                           changed = true;
                                       }
                                       return true;
                                   }};
        ExpectSameResult(LoadColumnFile(path, options, {64, 0}),
                         {TLoadStatus::Changed, {}, "\"" + path + "\": " + GetParam().Reason});
    }
}

const TChangeCase kChanges[] = {
    {"CutShort",
     [](const std::string& path, const std::string& text) {
         std::filesystem::resize_file(path, text.size() / 2);
     },
     "the file became shorter while it was read"},
    {"RewrittenWithFewerTokens",
     [](const std::string& path, const std::string& text) {
         std::string fewer = "t\n";
         while (fewer.size() < text.size()) {
             fewer += "111 111 ";
         }
         std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << fewer;
     },
     "the file changed while it was read"},
    // The same count of numbers in the same places: only the file's times tell.
    {"RewrittenWithOtherValues",
     [](const std::string& path, const std::string& text) {
         std::string other = text;
         std::replace(other.begin() + 2, other.end(), '1', '2');
         std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << other;
     },
     "the file changed while it was read"},
};

INSTANTIATE_TEST_SUITE_P(dataChanges, LoaderFileChange, testing::ValuesIn(kChanges),
                         CaseName<TChangeCase>);

}  // namespace

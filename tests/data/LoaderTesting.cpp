#include "LoaderTesting.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>

#include "data/LoaderTuning.h"

TLoadResult Loaded(std::vector<std::string> names,
                   const std::vector<std::vector<double>>& columns) {
    TLoadResult result{TLoadStatus::Ok, {}, {}};
    result.Store.Names = std::move(names);
    for (const std::vector<double>& values : columns) {
        TDdoubleColl& column = result.Store.Columns.emplace_back();
        for (const double value : values) {
            column.Add(value);
        }
    }
    return result;
}

TLoadResult Refused(std::string detail) {
    return {TLoadStatus::BadFormat, {}, std::move(detail)};
}

namespace {

testing::AssertionResult SameValues(const TDdoubleColl& actual, const TDdoubleColl& expected) {
    if (actual.GetItemsInContainer() != expected.GetItemsInContainer()) {
        return testing::AssertionFailure() << actual.GetItemsInContainer() << " values, expected "
                                           << expected.GetItemsInContainer();
    }
    for (std::size_t i = 0; i < actual.GetItemsInContainer(); ++i) {
        if (std::bit_cast<std::uint64_t>(actual[i]) != std::bit_cast<std::uint64_t>(expected[i])) {
            return testing::AssertionFailure()
                   << "value " << i << " is " << actual[i] << ", expected " << expected[i];
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

TValueRange PlainExtremes(std::span<const double> values) {
    TValueRange range{std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()};
    for (const double v : values) {
        range.Min = v < range.Min ? v : range.Min;
        range.Max = v > range.Max ? v : range.Max;
    }
    return range;
}

bool PlainInOrder(std::span<const double> values) {
    return std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); }) &&
           (std::is_sorted(values.begin(), values.end()) ||
            std::is_sorted(values.begin(), values.end(), std::greater<>()));
}

testing::AssertionResult SummaryAgrees(const TDdoubleColl& column) {
    const std::span<const double> values = column.Values();
    const std::size_t n = values.size();
    const TValueRange plain = PlainExtremes(values);
    const TValueRange whole = plain.Empty() ? TValueRange{} : plain;
    if (!(column.Extremes() == whole)) {
        return testing::AssertionFailure()
               << "extremes " << column.Extremes().Min << ", " << column.Extremes().Max
               << ", expected " << whole.Min << ", " << whole.Max;
    }
    const std::size_t missing = static_cast<std::size_t>(
        std::count_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }));
    if (column.MissingCount() != missing) {
        return testing::AssertionFailure()
               << column.MissingCount() << " missing values, expected " << missing;
    }
    if (column.IsNonDecreasing() !=
        (missing == 0 && std::is_sorted(values.begin(), values.end()))) {
        return testing::AssertionFailure() << "IsNonDecreasing is " << column.IsNonDecreasing();
    }
    // The whole column, and ranges cut short by one value at each end.
    for (const auto& [first, last] :
         {std::pair<std::size_t, std::size_t>{0, n}, {n > 1, n - (n > 1)}, {n / 3, n - n / 3}}) {
        if (first >= last) {
            continue;
        }
        const std::span<const double> range = values.subspan(first, last - first);
        if (!(column.RangeExtremes(first, last) == PlainExtremes(range))) {
            return testing::AssertionFailure() << "RangeExtremes(" << first << ", " << last << ")";
        }
        // Known in order only when it is, and always over a whole column in order.
        const bool inOrder = PlainInOrder(range);
        const bool known = column.KnownInOrder(first, last);
        if ((known && !inOrder) || (!known && first == 0 && inOrder)) {
            return testing::AssertionFailure()
                   << "KnownInOrder(" << first << ", " << last << ") is " << known;
        }
    }
    return testing::AssertionSuccess();
}

void ExpectSameResult(const TLoadResult& actual, const TLoadResult& expected) {
    EXPECT_EQ(actual.Status, expected.Status);
    EXPECT_EQ(actual.Detail, expected.Detail);
    EXPECT_EQ(actual.Store.Names, expected.Store.Names);
    ASSERT_EQ(actual.Store.Columns.size(), expected.Store.Columns.size());
    for (std::size_t j = 0; j < actual.Store.Columns.size(); ++j) {
        EXPECT_TRUE(SameValues(actual.Store.Columns[j], expected.Store.Columns[j]))
            << "in column " << j;
        EXPECT_TRUE(SummaryAgrees(actual.Store.Columns[j])) << "in column " << j;
    }
}

namespace {

TEngine Blocks(std::size_t blockSize, unsigned threads) {
    return {"blocks of " + std::to_string(blockSize) + ", " + std::to_string(threads) + " threads",
            [=](std::string_view bytes) {
                return ParseColumnText(bytes, {threads, {}}, {blockSize, 0});
            }};
}

TEngine FileBlocks(std::size_t blockSize, unsigned threads) {
    return {"file in blocks of " + std::to_string(blockSize) + ", " + std::to_string(threads) +
                " threads",
            [=](std::string_view bytes) {
                return LoadColumnFile(WriteTempFile(bytes), {threads, {}}, {blockSize, 0});
            }};
}

}  // namespace

const std::vector<TEngine>& Engines() {
    static const std::vector<TEngine> engines = {
        {"sequential", [](std::string_view bytes) { return ParseColumnTextSequential(bytes); }},
        Blocks(1, 2),
        Blocks(3, 3),
        Blocks(64, 8),
        {"file, sequential",
         [](std::string_view bytes) { return LoadColumnFileSequential(WriteTempFile(bytes)); }},
        {"file, default",
         [](std::string_view bytes) { return LoadColumnFile(WriteTempFile(bytes)); }},
        FileBlocks(2, 3),
    };
    return engines;
}

void ExpectOnEveryEngine(std::string_view bytes, const TLoadResult& expected) {
    for (const TEngine& engine : Engines()) {
        SCOPED_TRACE(engine.Name);
        ExpectSameResult(engine.Load(bytes), expected);
    }
}

namespace {

struct TTempDirectory {
    TTempDirectory()
        : Path(std::filesystem::temp_directory_path() /
               ("plotix-data-tests-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(Path);
    }
    ~TTempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::filesystem::path Path;
};

}  // namespace

std::filesystem::path TempDirectory() {
    static const TTempDirectory directory;
    return directory.Path;
}

std::filesystem::path WriteTempFile(std::string_view bytes) {
    static std::atomic<unsigned> count{0};
    const std::filesystem::path path = TempDirectory() / ("file" + std::to_string(count++));
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> FuzzInputs() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(PLOTIX_DATA_FUZZ_CORPUS)) {
        files.push_back(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(PLOTIX_DATA_FIXTURES)) {
        if (entry.path().filename().string().starts_with("fuzz_")) {
            files.push_back(entry.path());
        }
    }
    return files;
}

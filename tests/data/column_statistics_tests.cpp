// A range's statistics from the column's summary, and from a walk over its values, against a
// plain walk in long doubles that takes the mean first, then the squares of the differences
// from it: a table of ranges within a stretch and a block, across blocks and groups, holding
// missing values or only them, empty and past the column's end, over columns whose sums are
// easy and columns whose sums are not.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/ColumnStatistics.h"

namespace {

constexpr std::size_t kBlock = TDdoubleColl::kBlock;
constexpr std::size_t kSize = 3 * TDdoubleColl::kGroup + 777;
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

struct TShape {
    const char* Name;
    double (*Value)(std::size_t i, std::mt19937_64& random);
};

// Missing values alone, in a run across block edges, and at block edges.
bool Holed(std::size_t i) {
    return i % 97 == 3 || (i >= 40'000 && i < 41'500) || i % kBlock == kBlock - 1;
}

const TShape kShapes[] = {
    // A small deviation about a large mean: a plain sum of squares would lose it whole.
    {"noise about 1e9",
     [](std::size_t i, std::mt19937_64& random) {
         return Holed(i) ? kMissing : 1e9 + std::normal_distribution<double>(0, 1e-3)(random);
     }},
    {"a ramp through zero",
     [](std::size_t i, std::mt19937_64&) {
         return Holed(i) ? kMissing : static_cast<double>(i) * 0.25 - 30'000;
     }},
    {"a constant", [](std::size_t i, std::mt19937_64&) { return Holed(i) ? kMissing : -2.5; }},
    // Beyond the sums' bounds and below them: the values are walked.
    {"huge values",
     [](std::size_t i, std::mt19937_64& random) {
         return Holed(i) ? kMissing
                         : std::uniform_real_distribution<double>(-1, 1)(random) * DBL_MAX;
     }},
    {"tiny values",
     [](std::size_t i, std::mt19937_64& random) {
         return Holed(i) ? kMissing : std::uniform_real_distribution<double>(0, 1e-300)(random);
     }},
};

struct TRange {
    const char* Name;
    std::size_t First, Last;
};

const TRange kRanges[] = {
    {"within a stretch", 10, 20},
    {"within a block", 100, 900},
    {"across a block edge", 1000, 1050},
    {"across blocks and groups", 500, 70'000},
    {"the whole column", 0, kSize},
    {"past the column's end", kSize - 5, kSize + 10},
    {"one value", 4, 5},
    {"empty", 300, 300},
    {"only missing values", 40'100, 41'400},
};

// The plain walk.
TValueStatistics Plain(const std::vector<double>& values, std::size_t first, std::size_t last) {
    TValueStatistics s;
    last = std::min(last, values.size());
    long double sum = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double v = values[i];
        if (std::isnan(v)) {
            ++s.Missing;
            continue;
        }
        if (s.Count == 0 || v < s.Min) {
            s.Min = v;
            s.MinAt = i;
        }
        if (s.Count == 0 || v > s.Max) {
            s.Max = v;
            s.MaxAt = i;
        }
        ++s.Count;
        sum += v;
    }
    if (s.Count == 0) {
        return s;
    }
    const long double mean = sum / s.Count;
    long double squares = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (!std::isnan(values[i])) {
            squares += (values[i] - mean) * (values[i] - mean);
        }
    }
    const long double variance = squares / s.Count;
    s.Mean = static_cast<double>(mean);
    s.Deviation = static_cast<double>(std::sqrt(variance));
    s.Rms = static_cast<double>(std::sqrt(variance + mean * mean));
    return s;
}

void ExpectClose(const TValueStatistics& got, const TValueStatistics& want) {
    EXPECT_EQ(got.Count, want.Count);
    EXPECT_EQ(got.Missing, want.Missing);
    EXPECT_EQ(got.Min, want.Min);
    EXPECT_EQ(got.Max, want.Max);
    EXPECT_EQ(got.MinAt, want.MinAt);
    EXPECT_EQ(got.MaxAt, want.MaxAt);
    // The tolerance the statistics promise: a few units of the last place of the largest
    // magnitude, and 1e-12 of the deviation and root mean square themselves.
    const double place = 4 * DBL_EPSILON * std::max(std::fabs(want.Min), std::fabs(want.Max));
    EXPECT_NEAR(got.Mean, want.Mean, place);
    EXPECT_NEAR(got.Deviation, want.Deviation, 1e-12 * want.Deviation + place);
    EXPECT_NEAR(got.Rms, want.Rms, 1e-12 * want.Rms + place);
    EXPECT_TRUE(std::isfinite(got.Mean) && std::isfinite(got.Deviation) && std::isfinite(got.Rms));
}

TEST(ColumnStatistics, AgreeWithAPlainWalkOverATableOfRanges) {
    for (const TShape& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        std::mt19937_64 random(std::hash<std::string>{}(shape.Name));
        std::vector<double> values(kSize);
        TDdoubleColl column;
        for (std::size_t i = 0; i < kSize; ++i) {
            values[i] = shape.Value(i, random);
            column.Add(values[i]);
        }
        for (const TRange& range : kRanges) {
            SCOPED_TRACE(range.Name);
            const TValueStatistics want = Plain(values, range.First, range.Last);
            ExpectClose(RangeStatistics(column, range.First, range.Last), want);
            TStatisticsWalk walk;
            for (std::size_t i = range.First; i < std::min(range.Last, kSize); ++i) {
                walk.Add(i, values[i]);
            }
            ExpectClose(walk.Result(), want);
        }
    }
}

}  // namespace

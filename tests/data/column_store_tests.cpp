// A column's summary, built value by value, in runs and by the parallel fill, against a plain
// walk: its extremes, whether it never decreases, the extremes, order and rows of ranges, and
// the same after the last value is replaced.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "LoaderTesting.h"

namespace {

constexpr std::size_t kStretch = TDdoubleColl::kStretch;
constexpr std::size_t kBlock = TDdoubleColl::kBlock;
constexpr std::size_t kGroup = TDdoubleColl::kGroup;

struct TColumnShape {
    std::string Name;
    std::size_t Size;
    std::vector<double> (*Make)(std::size_t size, TRandom& random);
};

void PrintTo(const TColumnShape& shape, std::ostream* out) {
    *out << shape.Name;
}

std::vector<double> Random(std::size_t size, TRandom& random) {
    std::vector<double> values(size);
    for (double& v : values) {
        v = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    }
    return values;
}

std::vector<double> Constant(std::size_t size, TRandom&) {
    return std::vector<double>(size, -2.5);
}

std::vector<double> Sorted(std::size_t size, TRandom& random) {
    std::vector<double> values = Random(size, random);
    std::sort(values.begin(), values.end());
    return values;
}

// Sorted but for one value, at a block's end: only the pair across the boundary is out of order.
std::vector<double> SortedButOne(std::size_t size, TRandom& random) {
    std::vector<double> values = Sorted(size, random);
    const std::size_t i = std::min(size - 1, 3 * kBlock);
    values[i] = values[i - 1] - 1;
    return values;
}

// Small values with rare spikes at the limits of double, subnormals and signed zeros among them.
std::vector<double> Spikes(std::size_t size, TRandom& random) {
    constexpr double kSpikes[] = {DBL_MAX, -DBL_MAX, DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_MIN, -0.0};
    std::vector<double> values(size);
    for (double& v : values) {
        v = Pick(random, 97) == 0 ? kSpikes[Pick(random, std::size(kSpikes))]
                                  : static_cast<double>(Pick(random, 5)) * 1e-300;
    }
    return values;
}

std::vector<double> Falling(std::size_t size, TRandom& random) {
    std::vector<double> values = Sorted(size, random);
    std::reverse(values.begin(), values.end());
    return values;
}

// Rising with repeats in each stretch, falling at every stretch's edge: in order within stretches
// and never across them.
std::vector<double> SawTooth(std::size_t size, TRandom&) {
    std::vector<double> values(size);
    for (std::size_t i = 0; i < size; ++i) {
        values[i] = static_cast<double>(i % kStretch / 4);
    }
    return values;
}

// In order but for the last value, which is below all others: only that value keeps the column
// from never decreasing.
std::vector<double> LastBelow(std::size_t size, TRandom&) {
    std::vector<double> values(size);
    for (std::size_t i = 0; i < size; ++i) {
        values[i] = i + 1 == size ? -5.0 : static_cast<double>(i % 1000 == 0 ? i : i + 1);
    }
    return values;
}

// Each block falling, each the step into the next rising: in order within blocks and never across
// them.
std::vector<double> FallingBlocks(std::size_t size, TRandom&) {
    std::vector<double> values(size);
    for (std::size_t i = 0; i < size; ++i) {
        values[i] = static_cast<double>(i / kBlock * 2 * kBlock) - static_cast<double>(i % kBlock);
    }
    return values;
}

// A slow wave held to a few levels, as a simulation prints it: rising, falling and flat runs
// turning anywhere, through zeros of both signs.
std::vector<double> Wave(std::size_t size, TRandom& random) {
    const double period = static_cast<double>(300 + Pick(random, 3000));
    std::vector<double> values(size);
    for (std::size_t i = 0; i < size; ++i) {
        values[i] = std::round(std::sin(static_cast<double>(i) / period * 6.283185307179586) * 20);
    }
    return values;
}

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// Random values with missing ones scattered, about one in forty, the first and the last among
// them.
std::vector<double> Holes(std::size_t size, TRandom& random) {
    std::vector<double> values = Random(size, random);
    for (double& v : values) {
        if (Pick(random, 40) == 0) {
            v = kMissing;
        }
    }
    values.front() = values.back() = kMissing;
    return values;
}

// Sorted, with missing values at stretch and block edges, and whole stretches and blocks of
// them, from the first value on.
std::vector<double> SortedWithGaps(std::size_t size, TRandom& random) {
    std::vector<double> values = Sorted(size, random);
    values[0] = kMissing;
    for (std::size_t edge = kStretch; edge < size; edge += 3 * kStretch) {
        values[edge - 1] = values[edge] = kMissing;
    }
    for (std::size_t i = 5 * kStretch; i < std::min(size, 6 * kStretch); ++i) {
        values[i] = kMissing;
    }
    for (std::size_t i = 3 * kBlock; i < std::min(size, 4 * kBlock); ++i) {
        values[i] = kMissing;
    }
    return values;
}

std::vector<double> AllMissing(std::size_t size, TRandom&) {
    return std::vector<double>(size, kMissing);
}

// One present value in a few hundred: stretches and blocks of one value, or none.
std::vector<double> RarelyPresent(std::size_t size, TRandom& random) {
    std::vector<double> values = Random(size, random);
    for (double& v : values) {
        if (Pick(random, 300) != 0) {
            v = kMissing;
        }
    }
    return values;
}

const TColumnShape kColumnShapes[] = {
    {"One", 1, Random},
    {"TwoBlocksLessOne", 2 * kBlock - 1, Random},
    {"TwoBlocksAndOne", 2 * kBlock + 1, Spikes},
    {"GroupLessOne", kGroup - 1, Random},
    {"Group", kGroup, Sorted},
    {"GroupAndOne", kGroup + 1, Spikes},
    {"ConstantGroups", 3 * kGroup + 7, Constant},
    {"RandomGroups", 5 * kGroup + kBlock / 2, Random},
    {"SortedGroups", 9 * kGroup - 3, Sorted},
    {"SortedButOne", 4 * kGroup, SortedButOne},
    {"SpikeGroups", 17 * kGroup + 1, Spikes},
    {"FallingGroups", 3 * kGroup + 5, Falling},
    {"SawTooth", 2 * kGroup + kStretch / 2, SawTooth},
    {"FallingBlocks", 2 * kGroup + 3 * kBlock + 5, FallingBlocks},
    {"Waves", 6 * kGroup + 300, Wave},
    // The last value at each kind of place in the summary; 600,000 values lie in mapped memory,
    // grown by remapping.
    {"LastBelowOfTwo", 2, LastBelow},
    {"LastBelowOfAStretch", kStretch, LastBelow},
    {"LastBelowStartingAStretch", kStretch + 1, LastBelow},
    {"LastBelowOfABlock", kBlock, LastBelow},
    {"LastBelowOfAGroup", kGroup, LastBelow},
    {"LastBelowStartingAGroup", kGroup + 1, LastBelow},
    {"LastBelowOfTwoGroups", 2 * kGroup, LastBelow},
    {"LastBelowOfFourGroups", 4 * kGroup, LastBelow},
    {"LastBelowMapped", 600'000, LastBelow},
    // Missing values, in runs and alone, at every kind of place.
    {"Holes", 3 * kGroup + 17, Holes},
    {"SortedWithGaps", 2 * kGroup + kBlock + 3, SortedWithGaps},
    {"OneMissing", 1, AllMissing},
    {"AllMissing", 2 * kBlock + 5, AllMissing},
    {"RarelyPresent", kGroup + 9, RarelyPresent},
};

bool AnyMissing(std::span<const double> values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

// The parallel fill's calls, on cuts at random places, some of them a few values apart.
TDdoubleColl Filled(const std::vector<double>& values, TRandom& random) {
    TDdoubleColl column;
    std::copy(values.begin(), values.end(), column.ResizeForFill(values.size()).begin());
    std::vector<std::size_t> cuts = {0, values.size()};
    for (std::size_t i = 0; i < values.size() / 500 + 3; ++i) {
        cuts.push_back(Pick(random, values.size() + 1));
        cuts.push_back(std::min(values.size(), cuts.back() + Pick(random, 4)));
    }
    // And on block boundaries, where no range sees the pair across.
    for (std::size_t cut = 3 * kBlock; cut < values.size(); cut += 7 * kBlock) {
        cuts.push_back(cut);
    }
    std::sort(cuts.begin(), cuts.end());
    // Out of order, as the workers finish.
    std::vector<std::size_t> order(cuts.size() - 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), random);
    for (const std::size_t i : order) {
        column.SummariseFill(cuts[i], cuts[i + 1]);
    }
    column.FinishFill();
    return column;
}

// Runs of random lengths, as a follower appends them: a few values, or up to a few blocks.
TDdoubleColl Appended(const std::vector<double>& values, TRandom& random) {
    TDdoubleColl column;
    for (std::size_t at = 0; at < values.size();) {
        const std::size_t length =
            std::min(values.size() - at,
                     1 + (Pick(random, 2) == 0 ? Pick(random, 4) : Pick(random, 3 * kBlock)));
        column.Append(std::span<const double>(values).subspan(at, length));
        at += length;
    }
    return column;
}

TDdoubleColl Added(const std::vector<double>& values) {
    TDdoubleColl column;
    for (const double v : values) {
        column.Add(v);
    }
    return column;
}

// The table's column made in each way the program builds one.
struct TBuilt {
    std::string How;
    TDdoubleColl Column;
};

std::vector<TBuilt> EveryWay(const std::vector<double>& values, TRandom& random) {
    std::vector<TBuilt> built;
    built.push_back({"added", Added(values)});
    built.push_back({"filled", Filled(values, random)});
    built.push_back({"appended in runs", Appended(values, random)});
    return built;
}

class ColumnSummary : public testing::TestWithParam<TColumnShape> {};

// Random ranges of [0, n), short and long, and ranges ending next to block and group boundaries.
std::vector<std::pair<std::size_t, std::size_t>> Ranges(std::size_t n, TRandom& random) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (int i = 0; i < 400; ++i) {
        const std::size_t a = Pick(random, n);
        const std::size_t length = 1 + Pick(random, i % 2 ? n - a : std::min(n - a, 3 * kBlock));
        ranges.emplace_back(a, a + length);
    }
    for (const std::size_t step : {kStretch, kBlock, kGroup}) {
        // Stretch edges in the first blocks and block edges in the first groups only, where
        // ranges stay short enough to walk.
        const std::size_t stop = step == kStretch ? std::min(n, 2 * kBlock)
                                 : step == kBlock ? std::min(n, 2 * kGroup)
                                                  : n;
        for (std::size_t edge = step; edge < stop; edge += step) {
            for (const std::size_t e : {edge - 1, edge, edge + 1}) {
                if (e >= n) {
                    continue;
                }
                const std::size_t a = Pick(random, e);
                ranges.emplace_back(a, std::min(n, e + 1));
                ranges.emplace_back(e, std::min(n, e + 1 + Pick(random, n - e)));
            }
        }
    }
    return ranges;
}

TEST_P(ColumnSummary, EqualsAPlainWalk) {
    TRandom random(std::hash<std::string>{}(GetParam().Name));
    const std::vector<double> values = GetParam().Make(GetParam().Size, random);
    const std::vector<TBuilt> built = EveryWay(values, random);
    const auto ranges = Ranges(values.size(), random);
    for (const auto& [how, column] : built) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(SummaryAgrees(column));
        for (const auto& [first, last] : ranges) {
            const TValueRange want =
                PlainExtremes(std::span<const double>(values).subspan(first, last - first));
            // Fetching ahead reads within the summary and changes nothing.
            column.PrefetchSummary(first, last);
            column.Prefetch(first, last);
            const TValueRange got = column.RangeExtremes(first, last);
            ASSERT_TRUE(got == want) << "[" << first << ", " << last << "): " << got.Min << ", "
                                     << got.Max << ", expected " << want.Min << ", " << want.Max;
        }
    }
}

// The run at a range's end within an interval of values: the interval spans the last value and
// one taken further back, so that runs end anywhere, across stretches, blocks and groups.
TEST_P(ColumnSummary, TrailingRunEqualsAPlainWalk) {
    TRandom random(std::hash<std::string>{}(GetParam().Name));
    const std::vector<double> values = GetParam().Make(GetParam().Size, random);
    const std::vector<TBuilt> built = EveryWay(values, random);
    for (const auto& [first, last] : Ranges(values.size(), random)) {
        // The run is asked of present values only.
        if (AnyMissing(std::span<const double>(values).subspan(first, last - first))) {
            continue;
        }
        const double other = values[first + Pick(random, last - first)];
        const double lo = std::min(other, values[last - 1]);
        const double hi = std::max(other, values[last - 1]);
        const auto inRun = [&](double v) { return v >= lo && v <= hi; };
        std::size_t want = last;
        while (want > first && inRun(values[want - 1])) {
            --want;
        }
        for (const auto& [how, column] : built) {
            ASSERT_EQ(column.TrailingRun(first, last, inRun), want)
                << how << " [" << first << ", " << last << ") in [" << lo << ", " << hi << "]";
        }
    }
}

// Never in order when a walk says otherwise; and, over a column wholly in order, for every range,
// whatever block edges it crosses.
TEST_P(ColumnSummary, KnownInOrderAgreesWithAWalk) {
    TRandom random(std::hash<std::string>{}(GetParam().Name));
    const std::vector<double> values = GetParam().Make(GetParam().Size, random);
    const std::vector<TBuilt> built = EveryWay(values, random);
    const bool columnInOrder = PlainInOrder(values);
    for (const auto& [first, last] : Ranges(values.size(), random)) {
        const bool inOrder =
            PlainInOrder(std::span<const double>(values).subspan(first, last - first));
        for (const auto& [how, column] : built) {
            const bool known = column.KnownInOrder(first, last);
            const std::string where =
                how + " [" + std::to_string(first) + ", " + std::to_string(last) + ")";
            ASSERT_TRUE(!known || inOrder) << where;
            ASSERT_TRUE(known || !columnInOrder) << where;
        }
    }
}

// A range's rows under maps that put about 40 rows across it, rising and falling: those of all
// its values and of the last exactly, and those before the last row's run wherever they reach
// past the rows between the first value's and the last's. Ranges as long as a pixel column's
// get: up to a few groups. A range whose blocks hold a missing value is broken, and only such a
// range.
TEST_P(ColumnSummary, RowsAgreeWithAPlainWalk) {
    TRandom random(std::hash<std::string>{}(GetParam().Name));
    const std::vector<double> values = GetParam().Make(GetParam().Size, random);
    const std::vector<TBuilt> built = EveryWay(values, random);
    for (const auto& [first, last] : Ranges(values.size(), random)) {
        if (last - first > 3 * kGroup) {
            continue;
        }
        const std::size_t blocksEnd = std::min(values.size(), ((last - 1) / kBlock + 1) * kBlock);
        if (AnyMissing(std::span<const double>(values).subspan(
                first / kBlock * kBlock, blocksEnd - first / kBlock * kBlock))) {
            for (const auto& [how, column] : built) {
                ASSERT_TRUE(column.Rows(first, last, [](double) { return 0; }).Broken)
                    << how << " [" << first << ", " << last << ")";
            }
            continue;
        }
        const TValueRange extremes =
            PlainExtremes(std::span<const double>(values).subspan(first, last - first));
        const double width = extremes.Max - extremes.Min;
        const double scale =
            (width > 0 && std::isfinite(width) ? 40 / width : 1) * (Pick(random, 2) == 0 ? 1 : -1);
        const auto row = [&](double v) {
            return static_cast<int>(std::clamp(std::trunc(v * scale), -1e9, 1e9));
        };
        TRangeRows want{row(values[first]), row(values[first]), row(values[last - 1]), 0, 0};
        std::size_t tail = last - 1;
        while (tail > first && row(values[tail - 1]) == want.Last) {
            --tail;
        }
        want.BeforeLo = want.BeforeHi = tail == first ? want.Last : row(values[first]);
        for (std::size_t i = first; i < last; ++i) {
            const int r = row(values[i]);
            want.Lo = std::min(want.Lo, r);
            want.Hi = std::max(want.Hi, r);
            if (i < tail) {
                want.BeforeLo = std::min(want.BeforeLo, r);
                want.BeforeHi = std::max(want.BeforeHi, r);
            }
        }
        // A row strictly between the first value's and the last's counts as the first's.
        const int firstRow = row(values[first]);
        const auto outside = [&](int r) {
            return r > std::min(firstRow, want.Last) && r < std::max(firstRow, want.Last) ? firstRow
                                                                                          : r;
        };
        for (const auto& [how, column] : built) {
            const TRangeRows got = column.Rows(first, last, row);
            const std::string where =
                how + " [" + std::to_string(first) + ", " + std::to_string(last) + ")";
            ASSERT_FALSE(got.Broken) << where;
            ASSERT_EQ(got.Lo, want.Lo) << where;
            ASSERT_EQ(got.Hi, want.Hi) << where;
            ASSERT_EQ(got.Last, want.Last) << where;
            ASSERT_TRUE(got.BeforeLo <= firstRow && firstRow <= got.BeforeHi) << where;
            ASSERT_EQ(outside(got.BeforeLo), outside(want.BeforeLo)) << where;
            ASSERT_EQ(outside(got.BeforeHi), outside(want.BeforeHi)) << where;
        }
    }
}

// The last value replaced, twice, then a value added and replaced: the summary agrees with a
// plain walk each time, at every kind of place the last value can take.
TEST_P(ColumnSummary, ReplacingTheLastValueKeepsTheSummaryExact) {
    TRandom random(std::hash<std::string>{}(GetParam().Name));
    const std::vector<double> values = GetParam().Make(GetParam().Size, random);
    const std::size_t size = values.size();
    for (const auto& [how, made] : EveryWay(values, random)) {
        for (const double last : {-1e9, 1e9, 0.0, -0.0, 3.0, kMissing}) {
            SCOPED_TRACE(how + ", replaced by " + std::to_string(last));
            TDdoubleColl column = made;
            column.ReplaceLast(last);
            ASSERT_TRUE(SummaryAgrees(column));
            column.ReplaceLast(1e12);
            ASSERT_TRUE(SummaryAgrees(column));
            column.Add(0.5);
            column.ReplaceLast(2e12);
            ASSERT_TRUE(SummaryAgrees(column));
            const TDdoubleColl copy = column;
            ASSERT_EQ(copy.GetItemsInContainer(), size + 1);
            EXPECT_EQ(copy[size], 2e12);
            EXPECT_EQ(copy[size - 1], 1e12);
            EXPECT_TRUE(std::equal(
                values.begin(), values.end() - 1, copy.Values().begin(),
                [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }));
        }
    }
}

// The sums, with a sum of long doubles (Kahan's) as the reference: how many values they count
// exactly, and the sum and the sum of squares within a few units of a double's last place of
// the sums of magnitudes, for every range whose values the sums take (squares below the
// smallest normal double may be lost); the missing values in a
// range, and the first place of its smallest and largest value, exactly; and the smallest
// value of the column above a few floors.
TEST_P(ColumnSummary, RangeSumsMissingValuesAndPlacesAgreeWithAPlainWalk) {
    TRandom random(std::hash<std::string>{}(GetParam().Name));
    const std::vector<double> values = GetParam().Make(GetParam().Size, random);
    const std::vector<TBuilt> built = EveryWay(values, random);
    for (const auto& [first, last] : Ranges(values.size(), random)) {
        const std::span<const double> range =
            std::span<const double>(values).subspan(first, last - first);
        std::size_t missing = 0;
        long double sum = 0, lost = 0, magnitudes = 0, squares = 0;
        for (const double v : range) {
            if (std::isnan(v)) {
                ++missing;
                continue;
            }
            const long double y = static_cast<long double>(v) - lost;
            const long double t = sum + y;
            lost = (t - sum) - y;
            sum = t;
            magnitudes += std::fabs(static_cast<long double>(v));
            squares += static_cast<long double>(v) * v;
        }
        const TValueRange extremes = PlainExtremes(range);
        const bool summed = extremes.Empty() || (extremes.Min >= -TValueSummary::kSummed &&
                                                 extremes.Max <= TValueSummary::kSummed);
        for (const auto& [how, column] : built) {
            const std::string where =
                how + " [" + std::to_string(first) + ", " + std::to_string(last) + ")";
            ASSERT_EQ(column.RangeMissing(first, last), missing) << where;
            if (!extremes.Empty()) {
                const auto minAt = std::find(range.begin(), range.end(), extremes.Min);
                const auto maxAt = std::find(range.begin(), range.end(), extremes.Max);
                ASSERT_EQ(column.FirstOf(first, last, extremes.Min, false),
                          first + static_cast<std::size_t>(minAt - range.begin()))
                    << where;
                ASSERT_EQ(column.FirstOf(first, last, extremes.Max, true),
                          first + static_cast<std::size_t>(maxAt - range.begin()))
                    << where;
            }
            if (!summed) {
                continue;
            }
            const TValueSums sums = column.RangeSums(first, last);
            ASSERT_EQ(sums.Count, range.size() - missing) << where;
            const long double tolerance = 8 * std::numeric_limits<double>::epsilon();
            ASSERT_LE(std::fabs(sums.Sum.Hi + static_cast<long double>(sums.Sum.Lo) - sum),
                      tolerance * magnitudes)
                << where;
            ASSERT_LE(
                std::fabs(sums.Squares.Hi + static_cast<long double>(sums.Squares.Lo) - squares),
                tolerance * squares + static_cast<long double>(range.size()) * DBL_MIN)
                << where;
        }
    }
    const TValueRange whole = PlainExtremes(values);
    for (const double floor : {-std::numeric_limits<double>::infinity(), whole.Min, -1.0, 0.0,
                               values[values.size() / 2], whole.Max}) {
        double want = std::numeric_limits<double>::quiet_NaN();
        for (const double v : values) {
            if (v > floor && !(want <= v)) {
                want = v;
            }
        }
        for (const auto& [how, column] : built) {
            const double got = column.SmallestAbove(floor);
            ASSERT_TRUE(got == want || (std::isnan(got) && std::isnan(want)))
                << how << " above " << floor << ": " << got << ", expected " << want;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(dataColumns, ColumnSummary, testing::ValuesIn(kColumnShapes),
                         CaseName<TColumnShape>);

}  // namespace

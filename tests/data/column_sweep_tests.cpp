// A curve's pixel columns as the sweep gives them: every row whose key is within the bounds, in
// runs of equal keys, each with the rows its values take, against a plain walk.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LoaderTesting.h"
#include "data/ColumnSweep.h"

namespace {

struct TSweepCase {
    std::string Name;
    std::vector<std::size_t> Runs;  // the lengths of the runs of equal keys, keys 0, 1, 2, ...
    std::int64_t Lowest;
    std::int64_t Highest;
    std::size_t MissingValues = 0;  // the value column is shorter by this many rows
};

void PrintTo(const TSweepCase& c, std::ostream* out) {
    *out << c.Name;
}

// Runs of random lengths, long and short ones mixed: the guess from the run before is sometimes
// right, far too short or far too long.
std::vector<std::size_t> RandomRuns(std::size_t count, std::size_t longest, unsigned seed) {
    TRandom random(seed);
    std::vector<std::size_t> runs;
    for (std::size_t i = 0; i < count; ++i) {
        runs.push_back(1 + (Pick(random, 3) == 0 ? Pick(random, 4) : Pick(random, longest)));
    }
    return runs;
}

std::vector<TSweepCase> SweepCases() {
    const std::vector<std::size_t> mixed = RandomRuns(300, 3000, 1);
    return {
        {"RunsOfOne", std::vector<std::size_t>(5000, 1), 0, 5000},
        {"RunsOfRandomLengths", mixed, -10, 1000},
        {"ALongRunAmongShortOnes", {1, 1, 1, 200'000, 5, 5, 1, 7000, 130, 130, 2}, 0, 20},
        {"BoundsCuttingThrough", mixed, 40, 120},
        {"OneKey", mixed, 77, 77},
        {"BoundsBelowEveryKey", mixed, -50, -1},
        {"BoundsAboveEveryKey", mixed, 300, 400},
        {"AShorterValueColumn", mixed, 0, 1000, 2500},
    };
}

class ColumnSweep : public testing::TestWithParam<TSweepCase> {};

TEST_P(ColumnSweep, GivesTheRunsAndRowsOfAPlainWalk) {
    const TSweepCase& c = GetParam();
    TDdoubleColl keys;
    for (std::size_t run = 0; run < c.Runs.size(); ++run) {
        for (std::size_t i = 0; i < c.Runs[run]; ++i) {
            // Keys inside a run differ; the map truncates them to the run's.
            keys.Add(static_cast<double>(run) +
                     0.5 * static_cast<double>(i) / static_cast<double>(c.Runs[run]));
        }
    }
    TRandom random(2);
    TDdoubleColl values;
    double walk = 0;
    for (std::size_t i = 0; i + c.MissingValues < keys.GetItemsInContainer(); ++i) {
        values.Add(walk += std::uniform_real_distribution<double>(-3, 3)(random));
    }
    const std::size_t count = values.GetItemsInContainer();
    const auto key = [](double x) { return static_cast<std::int64_t>(std::floor(x)); };
    const auto row = [](double y) { return static_cast<int>(std::floor(y)); };

    struct TWant {
        std::size_t First;
        std::size_t Last;
        std::int64_t Key;
        int Lo;
        int Hi;
    };
    std::vector<TWant> want;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t k = key(keys[i]);
        if (k < c.Lowest || k > c.Highest) {
            continue;
        }
        const int r = row(values[i]);
        if (!want.empty() && want.back().Key == k) {
            want.back().Last = i + 1;
            want.back().Lo = std::min(want.back().Lo, r);
            want.back().Hi = std::max(want.back().Hi, r);
        } else {
            want.push_back({i, i + 1, k, r, r});
        }
    }

    TColumnSweep sweep(keys, values, count, key, row, c.Lowest, c.Highest);
    decltype(sweep)::TRun run;
    std::size_t i = 0;
    while (sweep.Next(run)) {
        ASSERT_LT(i, want.size()) << "a run too many, from " << run.First;
        const TWant& w = want[i++];
        EXPECT_EQ(run.First, w.First);
        EXPECT_EQ(run.Last, w.Last);
        EXPECT_EQ(run.Key, w.Key);
        EXPECT_EQ(run.Rows.Lo, w.Lo) << "run " << w.First;
        EXPECT_EQ(run.Rows.Hi, w.Hi) << "run " << w.First;
        EXPECT_EQ(run.Rows.Last, row(values[w.Last - 1])) << "run " << w.First;
    }
    EXPECT_EQ(i, want.size()) << "runs missing";
}

INSTANTIATE_TEST_SUITE_P(dataColumns, ColumnSweep, testing::ValuesIn(SweepCases()),
                         CaseName<TSweepCase>);

}  // namespace

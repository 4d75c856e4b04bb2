// The cost of a range's extremes from a column's summary, by range length, against walking the
// values: the painting path asks it once per pixel column on every repaint. The cost of
// summarising a column as a load does, and of replacing a column's last value.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>

#include "data/ColumnStore.h"

namespace {

constexpr std::size_t kValues = 20'000'000;

const TDdoubleColl& Column() {
    static const TDdoubleColl column = [] {
        TDdoubleColl c;
        std::mt19937_64 random(7);
        std::normal_distribution<double> step(0.0, 1.0);
        double value = 0.0;
        for (std::size_t i = 0; i < kValues; ++i) {
            value += step(random);
            c.Add(value);
        }
        return c;
    }();
    return column;
}

// Ranges of the given length at pseudo-random places, as a window's pixel columns fall.
template <class Query>
void Ranges(benchmark::State& state, const Query& query) {
    const TDdoubleColl& column = Column();
    const auto length = static_cast<std::size_t>(state.range(0));
    std::uint64_t at = 12345;
    for (auto _ : state) {
        at = at * 6364136223846793005u + 1442695040888963407u;
        const std::size_t first = static_cast<std::size_t>(at >> 20) % (kValues - length);
        benchmark::DoNotOptimize(query(column, first, first + length));
    }
}

void BM_RangeExtremes(benchmark::State& state) {
    Ranges(state, [](const TDdoubleColl& c, std::size_t first, std::size_t last) {
        return c.RangeExtremes(first, last);
    });
}
BENCHMARK(BM_RangeExtremes)->ArgName("values")->RangeMultiplier(10)->Range(1000, 10'000'000);

void BM_RangeWalk(benchmark::State& state) {
    Ranges(state, [](const TDdoubleColl& c, std::size_t first, std::size_t last) {
        const auto values = c.Values();
        return std::minmax_element(values.begin() + static_cast<std::ptrdiff_t>(first),
                                   values.begin() + static_cast<std::ptrdiff_t>(last));
    });
}
BENCHMARK(BM_RangeWalk)->ArgName("values")->RangeMultiplier(10)->Range(1000, 10'000'000);

// Summarising a column of 1,000,000 values as the loader's fill does, on one thread: what the
// summary adds to a load, per value.
void BM_SummariseFill(benchmark::State& state) {
    const auto values = Column().Values().first(1'000'000);
    for (auto _ : state) {
        TDdoubleColl column;
        std::span<double> items = column.ResizeForFill(values.size());
        std::copy(values.begin(), values.end(), items.begin());
        column.SummariseFill(0, values.size());
        column.FinishFill();
        benchmark::DoNotOptimize(column.Extremes());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_SummariseFill);

// Replacing the last value, as following a file whose last token grows does: at most a block's
// values and a group's blocks of summary, whatever the column's length. The columns end where
// that is most, on a group's last value.
void BM_ReplaceLast(benchmark::State& state) {
    TDdoubleColl column;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        column.Add(static_cast<double>(i % 1000));
    }
    double value = 0.0;
    for (auto _ : state) {
        column.ReplaceLast(value += 1.0);
    }
}
BENCHMARK(BM_ReplaceLast)
    ->ArgName("values")
    ->Arg(TDdoubleColl::kGroup - 1)
    ->Arg(610 * TDdoubleColl::kGroup - 1);

}  // namespace

BENCHMARK_MAIN();

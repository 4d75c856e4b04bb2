// The statistics of a view of 20,000,000 rows, as the "Statistiques" window asks them of a curve
// against time on every zoom, scroll and cursor move: over the full view, a tenth of it and a
// thousand samples, with no value missing and with one in a hundred missing; against a walk over
// the same samples. They should cost what the view's blocks cost, not its rows.
// Run: bench_statistics
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "data/ColumnStatistics.h"
#include "data/DataFile.h"
#include "graph/Statistics.h"

namespace {

constexpr std::size_t kRows = 20'000'000;

// Time in milliseconds, and a random walk, with every hundredth value missing when `holes`.
const TGraph& Graph(bool holes) {
    static const auto make = [](bool missing) {
        TColumnStore store;
        store.Names = {"t", "x"};
        store.Columns.resize(2);
        std::mt19937_64 random(11);
        std::normal_distribution<double> step(0, 1);
        double x = 1e6;
        for (std::size_t i = 0; i < kRows; ++i) {
            store.Columns[0].Add(static_cast<double>(i) * 1e-3);
            x += step(random);
            store.Columns[1].Add(missing && i % 100 == 37 ? std::numeric_limits<double>::quiet_NaN()
                                                          : x);
        }
        const auto file = std::make_shared<const TDataFile>("bench", std::move(store));
        return TGraph{"t", "x", {{file, 0, 1, TPen(TColor())}}};
    };
    static const TGraph plain = make(false);
    static const TGraph holed = make(true);
    return holes ? holed : plain;
}

// The abscissas of each view: all of them, a tenth, a thousand samples.
TAbscissaRange View(std::int64_t view) {
    const double duration = static_cast<double>(kRows) * 1e-3;
    switch (view) {
        case 0:
            return {0, duration};
        case 1:
            return {duration * 0.45, duration * 0.55};
        default:
            return {duration * 0.5, duration * 0.5 + 0.999};
    }
}

// Arguments: the view (0 full, 1 a tenth, 2 a thousand samples), then 1 for missing values.
void BM_ViewStatistics(benchmark::State& state) {
    const TGraph& graph = Graph(state.range(1) != 0);
    const TAbscissaRange range = View(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(CurveStatistics(graph, range));
    }
}
BENCHMARK(BM_ViewStatistics)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"view", "missing"})
    ->Unit(benchmark::kMillisecond);

// The same samples walked one by one.
void BM_ViewWalk(benchmark::State& state) {
    const TDdoubleColl& x = Graph(state.range(1) != 0).Curves[0].YData();
    const double duration = static_cast<double>(kRows) * 1e-3;
    const auto first = static_cast<std::size_t>(View(state.range(0)).Low / duration * kRows);
    const auto last =
        std::min(kRows, static_cast<std::size_t>(View(state.range(0)).High / duration * kRows) + 1);
    for (auto _ : state) {
        TStatisticsWalk walk;
        for (std::size_t i = first; i < last; ++i) {
            walk.Add(i, x[i]);
        }
        benchmark::DoNotOptimize(walk.Result());
    }
}
BENCHMARK(BM_ViewWalk)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"view", "missing"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Loader throughput on the benchmark file, by thread count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "BenchFile.h"
#include "data/Loader.h"

namespace {

std::string gPath;

void Load(benchmark::State& state, const auto& load) {
    for (auto _ : state) {
        const TLoadResult result = load();
        if (result.Status != TLoadStatus::Ok) {
            state.SkipWithError(result.Detail.c_str());
            return;
        }
        benchmark::DoNotOptimize(result.Store.Columns.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(gPath)));
}

void BM_LoadColumnFile(benchmark::State& state) {
    const TLoadOptions options{static_cast<unsigned>(state.range(0)), {}};
    Load(state, [&] { return LoadColumnFile(gPath, options); });
}
BENCHMARK(BM_LoadColumnFile)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same with a progress callback, which is called once per block and should cost nothing.
void BM_LoadColumnFileReportingProgress(benchmark::State& state) {
    std::uint64_t reports = 0;
    const TLoadOptions options{static_cast<unsigned>(state.range(0)),
                               [&](std::uint64_t, std::uint64_t) { return ++reports != 0; }};
    Load(state, [&] { return LoadColumnFile(gPath, options); });
    state.counters["reports"] =
        benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadColumnFileReportingProgress)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The reference loader, for scale.
void BM_LoadColumnFileSequential(benchmark::State& state) {
    Load(state, [] { return LoadColumnFileSequential(gPath); });
}
BENCHMARK(BM_LoadColumnFileSequential)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    gPath = EnsureBenchFile();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

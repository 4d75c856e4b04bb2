// The loader's number conversion against std::from_chars, per literal, on the forms data files
// hold: fixed decimals as in the benchmark file, printf's %e, and the 17 digits that round-trip
// a double, which take neither shortcut.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/FastFromChars.h"

namespace {

constexpr int kLiterals = 1'000'000;

const char* const kFormats[] = {"%.6f", "%e", "%.17g"};

// Literals separated by blanks, as in a file, made once per format.
const std::string& Text(std::size_t format) {
    static std::vector<std::string> texts(std::size(kFormats));
    std::string& text = texts[format];
    if (text.empty()) {
        std::uint64_t state = 12345;
        char literal[64];
        for (int i = 0; i < kLiterals; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            const double value = static_cast<double>(state >> 11) / 9007199254740992.0;
            std::snprintf(literal, sizeof literal, kFormats[format], value * 2000.0 - 1000.0);
            text += literal;
            text += ' ';
        }
    }
    return text;
}

template <class TConvert>
void Run(benchmark::State& state, const TConvert& convert) {
    const std::string& text = Text(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(kFormats[state.range(0)]);
    for (auto _ : state) {
        const char* p = text.data();
        const char* const last = p + text.size();
        double sum = 0.0;
        while (p != last) {
            double value = 0.0;
            p = convert(p, last, value).ptr + 1;
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLiterals);
}

void BM_FastFromChars(benchmark::State& state) {
    Run(state, [](const char* first, const char* last, double& value) {
        return FastFromChars(first, last, value);
    });
}
BENCHMARK(BM_FastFromChars)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_StdFromChars(benchmark::State& state) {
    Run(state, [](const char* first, const char* last, double& value) {
        return std::from_chars(first, last, value, std::chars_format::general);
    });
}
BENCHMARK(BM_StdFromChars)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

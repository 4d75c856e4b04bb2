// Following a growing file: one step, parsing 1,000 appended rows and applying them to the
// columns, on a store of 1,000 rows and on one of 20,000,000: the step costs the rows it adds,
// whatever the store holds. The apply alone is what the interface thread waits for. The same
// step on a comma-separated file, beside the original format's.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "data/ByteSource.h"
#include "data/Follow.h"
#include "data/Loader.h"

namespace {

// Rows of a time and a measure, as a logger writes them, separated by `separator`.
std::string Rows(std::size_t first, std::size_t count, char separator = ' ') {
    std::string text;
    char number[32];
    for (std::size_t i = first; i < first + count; ++i) {
        text.append(number, std::to_chars(number, number + sizeof number, 0.001 * i).ptr);
        text += separator;
        text.append(number,
                    std::to_chars(number, number + sizeof number, (i * 7919 % 10007) * 0.25).ptr);
        text += '\n';
    }
    return text;
}

// A store of 1,000 rows and one of 20,000,000.
void StoreSizes(benchmark::internal::Benchmark* registered) {
    registered->ArgName("rows")->Arg(1000)->Arg(20'000'000)->Unit(benchmark::kMicrosecond);
}

struct TFollowed {
    TColumnStore Store;
    TFollowState State;
};

TFollowed& Followed(std::size_t rows, char separator = ' ') {
    static std::map<std::pair<std::size_t, char>, TFollowed> followed;
    auto [at, made] = followed.try_emplace({rows, separator});
    if (made) {
        const std::string file =
            std::string("t") + separator + "mesure\n" + Rows(0, rows, separator);
        TLoadResult load = ReadDataText(file, {4, {}});
        at->second.State = StartFollowing(TMemorySource(file), load).State;
        at->second.Store = std::move(load.Store);
    }
    return at->second;
}

void FollowAppend(benchmark::State& state, char separator) {
    constexpr std::size_t kAppended = 1000;
    TFollowed& followed = Followed(static_cast<std::size_t>(state.range(0)), separator);
    const std::string rows = Rows(static_cast<std::size_t>(state.range(0)), kAppended, separator);
    for (auto _ : state) {
        // As read from the file: the tail kept, then the new rows.
        TAppendedBytes appended;
        appended.Offset = followed.State.Consumed - followed.State.Tail.size();
        appended.FileSize = followed.State.Consumed + rows.size();
        appended.Modified = followed.State.Modified + 1;
        appended.Bytes = followed.State.Tail + rows;
        TFollowResult step = ParseAppended(followed.State, appended);
        if (step.Status != TFollowStatus::Ok) {
            state.SkipWithError(step.Detail.c_str());
            return;
        }
        ApplyChunk(followed.Store, step.Chunk);
        followed.State = std::move(step.State);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kAppended));
    state.counters["store_rows"] =
        static_cast<double>(followed.Store.Columns[0].GetItemsInContainer());
}

void BM_FollowAppend(benchmark::State& state) {
    FollowAppend(state, ' ');
}
BENCHMARK(BM_FollowAppend)->Apply(StoreSizes);

void BM_FollowAppendDelimited(benchmark::State& state) {
    FollowAppend(state, ',');
}
BENCHMARK(BM_FollowAppendDelimited)->Apply(StoreSizes);

// The interface thread's part alone: one parsed chunk of 1,000 rows applied again and again.
void BM_FollowApply(benchmark::State& state) {
    constexpr std::size_t kAppended = 1000;
    TFollowed& followed = Followed(static_cast<std::size_t>(state.range(0)));
    TAppendedBytes appended;
    appended.Offset = followed.State.Consumed - followed.State.Tail.size();
    appended.FileSize = followed.State.Consumed + 1;
    appended.Bytes = followed.State.Tail + Rows(0, kAppended) + "1";
    const TFollowResult step = ParseAppended(followed.State, appended);
    for (auto _ : state) {
        ApplyChunk(followed.Store, step.Chunk);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kAppended));
}
BENCHMARK(BM_FollowApply)->Apply(StoreSizes);

}  // namespace

BENCHMARK_MAIN();

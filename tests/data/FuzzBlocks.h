// The block loads the fuzz targets compare with their reference loaders: blocks so small that
// nearly every token or record crosses a boundary, on several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "data/Dialect.h"
#include "data/Loader.h"
#include "data/LoaderTuning.h"
#include "data/WorkerPool.h"

// Calls check(options, tuning, name) for each configuration. Its pools are kept from one input
// to the next: starting threads for each would cost several times the rest of the run. The
// columns' memory is bounded by a figure no input of a few KiB reaches, as the system's would
// be: asking the system reads files of /proc on every load, a fifth of the run.
template <class Check>
void ForEachFuzzBlocks(const Check& check) {
    struct TConfig {
        unsigned Threads;
        std::size_t BlockSize;
        const char* Name;
    };
    static constexpr TConfig kConfigs[] = {
        {1, 1, "1 thread, blocks of 1"},
        {3, 2, "3 threads, blocks of 2"},
        {2, 7, "2 threads, blocks of 7"},
        {4, 64, "4 threads, blocks of 64"},
    };
    static TWorkerPool pools[] = {TWorkerPool(0), TWorkerPool(2), TWorkerPool(1), TWorkerPool(3)};
    constexpr std::uint64_t kMemory = std::uint64_t{1} << 30;
    for (std::size_t i = 0; i < std::size(kConfigs); ++i) {
        const TConfig& config = kConfigs[i];
        check(TLoadOptions{config.Threads, {}},
              TLoaderTuning{config.BlockSize, 0, &pools[i], kMemory}, config.Name);
    }
}

// A dialect forced as the command line forces it, picked by the input's length.
inline const TDialectChoice& FuzzDialect(std::size_t size) {
    static const TDialectChoice kForced[] = {
        {';', ',', {}}, {',', {}, 0}, {'\t', '.', 2}, {' ', {}, {}}, {'|', {}, 1}};
    return kForced[size % std::size(kForced)];
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/Loader.h"

class TFileSource;
class TWorkerPool;

// Internal knobs of the parallel loader, exposed so that tests and the fuzz target can force
// the parallel path on small inputs and make every token straddle block boundaries.
struct TLoaderTuning {
    // Bytes per block; each thread holds one block's bytes at a time, so this also bounds the
    // memory a file load needs beyond the store.
    std::size_t BlockSize = 256 * 1024;
    // Inputs smaller than this take the sequential path.
    std::uint64_t ParallelFrom = 1024 * 1024;
    // Helpers to load with, all of them, instead of a pool started for the load: the fuzz
    // target loads thousands of tiny inputs a second, where starting threads would cost more
    // than the loading.
    TWorkerPool* Pool = nullptr;
};

TLoadResult LoadColumnFile(const std::string& path, const TLoadOptions& options,
                           const TLoaderTuning& tuning);
TLoadResult ParseColumnText(std::string_view bytes, const TLoadOptions& options,
                            const TLoaderTuning& tuning);
// LoadColumnFile's work on a file already open, so that its caller may read it on after.
TLoadResult LoadOpenFile(TFileSource& file, const TLoadOptions& options,
                         const TLoaderTuning& tuning);
TLoadResult ReadDataText(std::string_view bytes, const TLoadOptions& options,
                         const TLoaderTuning& tuning);
// What a parallel load stopped by its passes gives: Unreadable (with an empty detail, for the
// caller to fill from its source) after a read error, Changed when the file changed between the
// passes, Cancelled otherwise.
TLoadResult StoppedLoad(bool readFailed, bool changed);
// ReadDataFile's work on a file already open.
TLoadResult ReadOpenDataFile(TFileSource& file, const TLoadOptions& options,
                             const TLoaderTuning& tuning);

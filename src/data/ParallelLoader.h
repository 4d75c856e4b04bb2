#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/ByteSource.h"
#include "data/Loader.h"

class TWorkerPool;

// Where a parallel load puts its columns' values once it has counted them.
class TColumnPlacement {
  public:
    virtual ~TColumnPlacement() = default;
    // Before the fill: gives each of `columns` (one per name) room for counts[j] values in place
    // (TDdoubleColl::PlaceForFill) and returns true, or returns false to leave the columns to
    // the memory of the process.
    virtual bool Place(const std::vector<std::string>& names, std::vector<TDdoubleColl>& columns,
                       std::span<const std::uint64_t> counts) = 0;
};

// Loads a file image in blocks on several threads: a counting pass tells where each block's
// values go, then the blocks are parsed straight into place. The result equals
// ParseColumnTextSequential's on the same bytes, value for value and error for error. A read
// error gives Unreadable with an empty detail, for the caller to fill from its source; a file
// that changed between the passes gives Changed.
// With a pool, the load runs on all its workers; without, on a pool of its own. Columns left to
// memory are refused with std::bad_alloc before they are sized when they would take more than
// `memory` bytes (0: the memory the system says is available).
TLoadResult ParseBlocks(const TByteSource& source, const TLoadOptions& options,
                        std::size_t blockSize, TWorkerPool* pool = nullptr,
                        TColumnPlacement* placement = nullptr, std::uint64_t memory = 0);

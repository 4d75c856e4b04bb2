#pragma once

#include <cstddef>

#include "data/ByteSource.h"
#include "data/Loader.h"

class TWorkerPool;

// Loads a file image in blocks on several threads: a counting pass tells where each block's
// values go, then the blocks are parsed straight into place. The result equals
// ParseColumnTextSequential's on the same bytes, value for value and error for error. A read
// error gives Unreadable with an empty detail, for the caller to fill from its source; a file
// that changed between the passes gives Changed.
// With a pool, the load runs on all its workers; without, on a pool of its own.
TLoadResult ParseBlocks(const TByteSource& source, const TLoadOptions& options,
                        std::size_t blockSize, TWorkerPool* pool = nullptr);

#pragma once

#include <cstddef>

#include "data/ByteSource.h"
#include "data/Loader.h"

class TWorkerPool;

// Reads delimited text in blocks on several threads. A first pass finds each block's records
// from its line ends outside quotes, once for each state the block may start in (at a line's
// start, inside a record, inside quotes, inside a comment line); a walk over the blocks in order
// then tells the state each one starts in and where its rows go, and a second pass reads the
// rows straight into place. The result equals ReadDelimitedSequential's on the same bytes. As
// ParseBlocks: a read error gives Unreadable with an empty detail, a file that changed between
// the passes Changed.
TLoadResult ReadDelimitedBlocks(const TByteSource& source, const TLoadOptions& options,
                                std::size_t blockSize, TWorkerPool* pool = nullptr);

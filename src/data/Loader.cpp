#include "data/Loader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "data/ByteSource.h"
#include "data/LoaderTuning.h"
#include "data/ParallelLoader.h"

namespace {

TLoadResult FileFailure(const TFileSource& file) {
    return {file.FailureStatus(), {}, file.FailureDetail()};
}

}  // namespace

TLoadResult LoadColumnFile(const std::string& path, const TLoadOptions& options) {
    return LoadColumnFile(path, options, TLoaderTuning{});
}

TLoadResult LoadColumnFile(const std::string& path, const TLoadOptions& options,
                           const TLoaderTuning& tuning) {
    TFileSource file(path);
    return LoadOpenFile(file, options, tuning);
}

TLoadResult LoadOpenFile(TFileSource& file, const TLoadOptions& options,
                         const TLoaderTuning& tuning) {
    if (!file.IsOpen()) {
        return FileFailure(file);
    }
    // A file that tells no size (as procfs files do) may still hold bytes: read it to its end.
    if (file.Size() < std::max<std::uint64_t>(tuning.ParallelFrom, 1)) {
        std::string bytes;
        if (!file.ReadAll(bytes) || !file.Unchanged()) {
            return FileFailure(file);
        }
        return ParseColumnTextSequential(bytes);
    }
    TLoadResult result = ParseBlocks(file, options, tuning.BlockSize, tuning.Pool);
    if (result.Status == TLoadStatus::Unreadable) {
        // A read failed: the file says whether it was an error or the file shrinking.
        return FileFailure(file);
    }
    if (result.Status == TLoadStatus::Changed) {
        result.Detail = file.FailureDetail(result.Detail);
    } else if (result.Status != TLoadStatus::Cancelled && !file.Unchanged()) {
        // Rewritten without changing the count of its numbers: what was read mixes two files.
        return FileFailure(file);
    }
    return result;
}

TLoadResult LoadColumnFileSequential(const std::string& path) {
    TFileSource file(path);
    std::string bytes;
    if (!file.IsOpen() || !file.ReadAll(bytes) || !file.Unchanged()) {
        return FileFailure(file);
    }
    return ParseColumnTextSequential(bytes);
}

TLoadResult ParseColumnText(std::string_view bytes, const TLoadOptions& options) {
    return ParseColumnText(bytes, options, TLoaderTuning{});
}

TLoadResult ParseColumnText(std::string_view bytes, const TLoadOptions& options,
                            const TLoaderTuning& tuning) {
    if (bytes.size() < tuning.ParallelFrom) {
        return ParseColumnTextSequential(bytes);
    }
    return ParseBlocks(TMemorySource(bytes), options, tuning.BlockSize, tuning.Pool);
}

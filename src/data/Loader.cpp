#include "Loader.h"

#include <string>
#include <utility>

#include "ByteSource.h"
#include "LoaderTuning.h"
#include "ParallelLoader.h"

namespace {

TLoadResult NotFound(const TFileSource& file) {
    return {TLoadStatus::NotFound, {}, file.FailureDetail()};
}

}  // namespace

TLoadResult LoadColumnFile(const std::string& path, const TLoadOptions& options) {
    return LoadColumnFile(path, options, TLoaderTuning{});
}

TLoadResult LoadColumnFile(const std::string& path, const TLoadOptions& options,
                           const TLoaderTuning& tuning) {
    TFileSource file(path);
    if (!file.IsOpen()) {
        return NotFound(file);
    }
    if (file.Size() < tuning.ParallelFrom) {
        std::string bytes;
        return file.ReadAll(bytes) ? ParseColumnTextSequential(bytes) : NotFound(file);
    }
    TLoadResult result = ParseBlocks(file, options, tuning.BlockSize);
    if (result.Status == TLoadStatus::NotFound) {
        result.Detail = file.FailureDetail(result.Detail);
    }
    return result;
}

TLoadResult LoadColumnFileSequential(const std::string& path) {
    TFileSource file(path);
    std::string bytes;
    if (!file.IsOpen() || !file.ReadAll(bytes)) {
        return NotFound(file);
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
    return ParseBlocks(TMemorySource(bytes), options, tuning.BlockSize);
}

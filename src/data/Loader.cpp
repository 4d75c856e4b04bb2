#include "data/Loader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "data/ByteSource.h"
#include "data/CacheFile.h"
#include "data/LoaderTuning.h"
#include "data/ParallelLoader.h"

namespace {

TLoadResult FileFailure(const TFileSource& file) {
    return {file.FailureStatus(), {}, file.FailureDetail()};
}

// A parallel load of `file` as its source says it went.
TLoadResult LoadInBlocks(TFileSource& file, const TLoadOptions& options,
                         const TLoaderTuning& tuning, TColumnPlacement* placement) {
    TLoadResult result =
        ParseBlocks(file, options, tuning.BlockSize, tuning.Pool, placement, tuning.Memory);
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

// The file's columns from its cache when that is up to date; otherwise loaded, the cache written
// as they are.
TLoadResult LoadThroughCache(TFileSource& file, const TLoadOptions& options,
                             const TLoaderTuning& tuning) {
    const TCacheFolder folder(*options.Cache);
    const std::string path = folder.PathOf(file.Identity().Device, file.Identity().Inode);
    TCacheRead read = OpenCacheFile(path, file);
    if (read.Status == TCacheStatus::Mapped) {
        if (!file.Unchanged()) {
            return FileFailure(file);
        }
        TLoadResult result{TLoadStatus::Ok, std::move(read.Store), {}, read.Text};
        result.Cache = TCacheUse::Mapped;
        return result;
    }
    if (read.Status == TCacheStatus::Corrupt) {
        ReportCacheTrouble("the cache \"" + path + "\" is damaged (" + read.Why +
                           "); the file is read again");
    }
    TCacheWriter writer(*options.Cache, file);
    TLoadResult result = LoadInBlocks(file, options, tuning, &writer);
    if (result.Status == TLoadStatus::Ok) {
        writer.Finish(result);
    }
    return result;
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
    if (options.Cache && options.Cache->Enabled() &&
        file.Size() >= std::max<std::uint64_t>(options.Cache->MinBytes, 1)) {
        return LoadThroughCache(file, options, tuning);
    }
    // A file that tells no size (as procfs files do) may still hold bytes: read it to its end.
    if (file.Size() < std::max<std::uint64_t>(tuning.ParallelFrom, 1)) {
        std::string bytes;
        if (!file.ReadAll(bytes) || !file.Unchanged()) {
            return FileFailure(file);
        }
        return ParseColumnTextSequential(bytes);
    }
    return LoadInBlocks(file, options, tuning, nullptr);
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
    return ParseBlocks(TMemorySource(bytes), options, tuning.BlockSize, tuning.Pool, nullptr,
                       tuning.Memory);
}

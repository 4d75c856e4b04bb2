#include "data/Loader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "data/ByteSource.h"
#include "data/DelimitedBlocks.h"
#include "data/DelimitedReader.h"
#include "data/LoaderTuning.h"
#include "data/ParallelLoader.h"

namespace {

TLoadResult FileFailure(const TFileSource& file) {
    return {file.FailureStatus(), {}, file.FailureDetail()};
}

// A file open for reading, read whole by `small` when it is small and in blocks by `large`
// otherwise; a file that failed or changed meanwhile says so.
template <class Small, class Large>
TLoadResult LoadOpen(TFileSource& file, const TLoaderTuning& tuning, const Small& small,
                     const Large& large) {
    if (!file.IsOpen()) {
        return FileFailure(file);
    }
    // A file that tells no size (as procfs files do) may still hold bytes: read it to its end.
    if (file.Size() < std::max<std::uint64_t>(tuning.ParallelFrom, 1)) {
        std::string bytes;
        if (!file.ReadAll(bytes) || !file.Unchanged()) {
            return FileFailure(file);
        }
        return small(bytes);
    }
    TLoadResult result = large(file);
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

// The whole file read at once, then parsed by `parse`.
template <class Parse>
TLoadResult ReadAtOnce(const std::string& path, const Parse& parse) {
    TFileSource file(path);
    std::string bytes;
    if (!file.IsOpen() || !file.ReadAll(bytes) || !file.Unchanged()) {
        return FileFailure(file);
    }
    return parse(bytes);
}

// After the original format's refusal, the delimited reading's verdict, unless the original's
// stands (see Loader.h).
TLoadResult OrDelimited(TLoadResult original, TLoadResult delimited) {
    if (delimited.Status != TLoadStatus::BadFormat) {
        return delimited;
    }
    const TFileReading& reading = delimited.Reading;
    const bool originalLayout = reading.Dialect.Separator == ' ' &&
                                reading.Dialect.Decimal == '.' && reading.HeaderLine == 1 &&
                                reading.UnitsLine == 0;
    return !delimited.Refused || originalLayout ? std::move(original) : std::move(delimited);
}

// The original format's refusal of the whole file when its first bytes already show it: a bad
// token or an empty header line there refuses it all, with the same detail, so that a large
// delimited file is not counted through in vain. Nothing when they do not tell.
std::optional<TLoadResult> RefusedFromStart(const TByteSource& source) {
    std::string start(static_cast<std::size_t>(std::min<std::uint64_t>(kSniffBytes, source.Size())),
                      '\0');
    std::string_view bytes;
    if (!source.Read(0, start, bytes)) {
        return std::nullopt;
    }
    // Only whole tokens, and only once the header line has ended.
    std::size_t cut = bytes.size();
    if (cut < source.Size()) {
        while (cut > 0 && !IsSpace(bytes[cut - 1])) {
            --cut;
        }
    }
    const std::string_view whole = bytes.substr(0, cut);
    if (whole.find('\n') == std::string_view::npos) {
        return std::nullopt;
    }
    TLoadResult result = ParseColumnTextSequential(whole);
    if (result.Status != TLoadStatus::BadFormat) {
        return std::nullopt;
    }
    return result;
}

// Both formats in blocks.
TLoadResult ReadLarge(const TByteSource& source, const TLoadOptions& options,
                      const TLoaderTuning& tuning) {
    if (options.Dialect.Any()) {
        return ReadDelimitedBlocks(source, options, tuning.BlockSize, tuning.Pool);
    }
    std::optional<TLoadResult> refused = RefusedFromStart(source);
    if (!refused) {
        TLoadResult original = ParseBlocks(source, options, tuning.BlockSize, tuning.Pool);
        if (original.Status != TLoadStatus::BadFormat) {
            return original;
        }
        refused = std::move(original);
    }
    return OrDelimited(std::move(*refused),
                       ReadDelimitedBlocks(source, options, tuning.BlockSize, tuning.Pool));
}

}  // namespace

TLoadResult StoppedLoad(bool readFailed, bool changed) {
    if (readFailed) {
        return {TLoadStatus::Unreadable, {}, {}};
    }
    if (changed) {
        return {TLoadStatus::Changed, {}, "the file changed while it was read"};
    }
    return {TLoadStatus::Cancelled, {}, "loading cancelled"};
}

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
    return LoadOpen(
        file, tuning, [](std::string_view bytes) { return ParseColumnTextSequential(bytes); },
        [&](const TByteSource& source) {
            return ParseBlocks(source, options, tuning.BlockSize, tuning.Pool);
        });
}

TLoadResult LoadColumnFileSequential(const std::string& path) {
    return ReadAtOnce(path,
                      [](std::string_view bytes) { return ParseColumnTextSequential(bytes); });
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

TLoadResult ReadDataFile(const std::string& path, const TLoadOptions& options) {
    TFileSource file(path);
    return ReadOpenDataFile(file, options, TLoaderTuning{});
}

TLoadResult ReadOpenDataFile(TFileSource& file, const TLoadOptions& options,
                             const TLoaderTuning& tuning) {
    return LoadOpen(
        file, tuning,
        [&](std::string_view bytes) { return ReadDataTextSequential(bytes, options.Dialect); },
        [&](const TByteSource& source) { return ReadLarge(source, options, tuning); });
}

TLoadResult ReadDataFileSequential(const std::string& path, const TDialectChoice& dialect) {
    return ReadAtOnce(
        path, [&](std::string_view bytes) { return ReadDataTextSequential(bytes, dialect); });
}

TLoadResult ReadDataText(std::string_view bytes, const TLoadOptions& options) {
    return ReadDataText(bytes, options, TLoaderTuning{});
}

TLoadResult ReadDataText(std::string_view bytes, const TLoadOptions& options,
                         const TLoaderTuning& tuning) {
    if (bytes.size() < tuning.ParallelFrom) {
        return ReadDataTextSequential(bytes, options.Dialect);
    }
    return ReadLarge(TMemorySource(bytes), options, tuning);
}

TLoadResult ReadDataTextSequential(std::string_view bytes, const TDialectChoice& dialect) {
    if (dialect.Any()) {
        return ReadDelimitedSequential(bytes, dialect);
    }
    TLoadResult original = ParseColumnTextSequential(bytes);
    if (original.Status != TLoadStatus::BadFormat) {
        return original;
    }
    return OrDelimited(std::move(original), ReadDelimitedSequential(bytes, {}));
}

// A cache file: a data file's columns and their summaries, laid out to be mapped into memory
// read-only on the next opening instead of parsing the file again. docs/column-cache.md
// describes the layout for readers of other programs; the structures below are its header.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ByteSource.h"
#include "data/CacheFolder.h"
#include "data/ColumnStore.h"
#include "data/Loader.h"
#include "data/ParallelLoader.h"

inline constexpr char kCacheMagic[8] = {'p', 'l', 'o', 't', 'i', 'x', 'C', '\n'};
inline constexpr std::uint32_t kCacheVersion = 2;
// Written as a number: read back in another byte order it is 0x04030201.
inline constexpr std::uint32_t kCacheByteOrder = 0x01020304;

// The source file a cache was made from: where it is, its size and modification time, and
// hashes of its first bytes (64 KiB, or its header line when longer) and of its last 64 KiB.
struct TSourceFingerprint {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Bytes = 0;
    std::int64_t Modified = 0;  // nanoseconds since 1970
    std::uint64_t HeadBytes = 0;
    std::uint64_t HeadHash = 0;
    std::uint64_t TailHash = 0;
    friend bool operator==(const TSourceFingerprint&, const TSourceFingerprint&) = default;
};

// The identity of an open file, its head hashed over `headBytes` or 64 KiB, whichever is more,
// within the file. False when reading fails.
bool ReadSourceIdentity(const TFileSource& file, std::uint64_t headBytes,
                        TSourceFingerprint& identity);

// The file starts with this, then a TCacheColumn for each column, then a TCacheLevel for each
// array, then the columns' names one after the other, then zeros to the first page boundary.
// Each array then starts on a page boundary of its own, in the order of the levels.
// Where the original format's text lies in the source, as TTextExtent holds it (the fields of a
// delimited reading do not apply).
struct TCacheText {
    std::uint64_t BodyStart;
    std::uint64_t End;
    std::uint64_t BodyLineFeeds;
};

struct TCacheHeader {
    char Magic[8];
    std::uint32_t Version;
    std::uint32_t ByteOrder;
    std::uint64_t PageSize;     // of the writer; the reader's must be the same
    std::uint64_t FileBytes;    // the cache file's size
    std::uint64_t HeaderBytes;  // up to the first array: a multiple of PageSize
    std::uint64_t HeaderHash;   // HashBytes of [0, HeaderBytes) with this field 0
    TSourceFingerprint Source;
    TCacheText Text;
    std::uint64_t ColumnCount;
    std::uint64_t LevelCount;
    std::uint64_t NamesBytes;
};

struct TCacheColumn {
    std::uint64_t NameOffset;  // in the names, which follow the levels
    std::uint64_t NameBytes;
    std::uint64_t FirstLevel;  // its levels: the values, then its summary's
    std::uint64_t Levels;
    std::uint64_t SummaryCount;  // the summary's numbers beside its arrays
    double SummaryMin;
    double SummaryMax;
    std::uint64_t SummaryDecrease;
    std::uint64_t SummaryMissing;
};

// Kind 0 holds the values; the others are TValueSummary::TLevelKind.
inline constexpr std::uint32_t kValuesLevel = 0;
struct TCacheLevel {
    std::uint32_t Kind;
    std::uint32_t ElementSize;
    std::uint64_t Count;
    std::uint64_t Offset;  // in the file, a multiple of PageSize
};

// A 64-bit hash of some bytes, the same on every machine of one byte order.
std::uint64_t HashBytes(std::string_view bytes);
// The HeaderHash a header's bytes should hold: their hash with that field taken as 0.
std::uint64_t CacheHeaderHash(std::string_view header);

enum class TCacheStatus { Mapped, Missing, Stale, Corrupt };
struct TCacheRead {
    TCacheStatus Status = TCacheStatus::Missing;
    TColumnStore Store;  // when Mapped
    TTextExtent Text;
    std::string Why;  // when Corrupt: what does not hold
};

// Reads the cache file open at `descriptor`: checks its header and every bound it gives, asks
// `sameSource` whether it was made from the file being opened (Stale when not), maps its arrays
// read-only and checks each summary against its values (TValueSummary::Agrees). Anything wrong
// gives Corrupt and what it was; nothing is trusted before it is checked.
TCacheRead ReadCacheFile(int descriptor,
                         const std::function<bool(const TCacheHeader&)>& sameSource);
// The cache at `path` of the open file `source`: Missing when there is none.
TCacheRead OpenCacheFile(const std::string& path, const TFileSource& source);

// Writes the cache of a file while it loads: placed as the columns are sized, it puts their
// values in a new file of the cache folder, mapped writable, for the loader to parse into; once
// the load is done, Finish writes the summaries and the header, maps the file read-only in place
// of the columns and renames it to its cache's name. A file left unfinished is removed.
class TCacheWriter final : public TColumnPlacement {
  public:
    TCacheWriter(const TCacheSettings& settings, const TFileSource& source);
    ~TCacheWriter() override;
    TCacheWriter(const TCacheWriter&) = delete;
    TCacheWriter& operator=(const TCacheWriter&) = delete;

    // False, after one line on standard error, when the cache cannot be written: the columns
    // then go to memory.
    bool Place(const std::vector<std::string>& names, std::vector<TDdoubleColl>& columns,
               std::span<const std::uint64_t> counts) override;
    // After a load that placed its columns here and succeeded: the columns become the cache's,
    // read-only, and result.Cache says Written. When anything fails, one line on standard error
    // and the columns stay as they were loaded.
    void Finish(TLoadResult& result);

  private:
    bool Fail(const std::string& why);
    bool WriteSummariesAndHeader(const TLoadResult& result);

    TCacheFolder Folder;
    const TFileSource& Source;
    std::string FinalPath;
    std::string TemporaryPath;
    int Descriptor = -1;
    std::vector<TCacheLevel> Levels;
    std::uint64_t HeaderBytes = 0;
    std::uint64_t FileBytes = 0;
};

#include "data/CacheFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <utility>

#include "data/ColumnMemory.h"
#include "data/ColumnSummary.h"

static_assert(sizeof(TSourceFingerprint) == 56 && sizeof(TCacheText) == 24, "no padding");
static_assert(sizeof(TCacheHeader) == 152, "the header's layout is fixed");
static_assert(sizeof(TCacheColumn) == 72 && sizeof(TCacheLevel) == 24, "the tables' are too");

namespace {

constexpr std::uint64_t kEdgeBytes = std::uint64_t{64} << 10;

std::string Message(int error) {
    return std::generic_category().message(error);
}

std::string Mebibytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

bool ReadExactly(int descriptor, std::uint64_t offset, void* buffer, std::size_t length) {
    auto* const bytes = static_cast<char*>(buffer);
    for (std::size_t done = 0; done < length;) {
        const ssize_t got =
            ::pread(descriptor, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool WriteExactly(int descriptor, std::uint64_t offset, std::span<const std::byte> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + done));
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Bytes [offset, offset + length) of an open file, hashed; false when reading fails.
bool HashRange(const TFileSource& file, std::uint64_t offset, std::uint64_t length,
               std::uint64_t& hash) {
    std::string buffer(static_cast<std::size_t>(length), '\0');
    std::string_view bytes;
    if (!file.Read(offset, buffer, bytes) || bytes.size() != length) {
        return false;
    }
    hash = HashBytes(bytes);
    return true;
}

std::uint64_t RoundUp(std::uint64_t bytes) {
    return RoundUpToPages(static_cast<std::size_t>(bytes));
}

// The levels of a column of `count` values: the values, then its summary's arrays.
void AddLevels(std::uint64_t count, std::vector<TCacheLevel>& levels) {
    levels.push_back({kValuesLevel, sizeof(double), count, 0});
    for (const TValueSummary::TLevelShape& shape : TValueSummary::LevelShapes(count)) {
        levels.push_back(
            {static_cast<std::uint32_t>(shape.Kind), shape.ElementSize, shape.Count, 0});
    }
}

TCacheRead Corrupt(std::string why) {
    TCacheRead read;
    read.Status = TCacheStatus::Corrupt;
    read.Why = std::move(why);
    return read;
}

// What of the header's tables, the header checked already, does not hold; empty when all do.
std::string CheckTables(const TCacheHeader& header, std::string_view bytes,
                        std::vector<TCacheLevel>& levels, std::vector<TCacheColumn>& columns) {
    const std::size_t n = static_cast<std::size_t>(header.ColumnCount);
    columns.resize(n);
    std::memcpy(columns.data(), bytes.data() + sizeof(TCacheHeader), n * sizeof(TCacheColumn));
    levels.resize(static_cast<std::size_t>(header.LevelCount));
    std::memcpy(levels.data(), bytes.data() + sizeof(TCacheHeader) + n * sizeof(TCacheColumn),
                levels.size() * sizeof(TCacheLevel));
    std::vector<TCacheLevel> expected;
    std::uint64_t next = 0;                  // the first level of the next column
    std::uint64_t end = header.HeaderBytes;  // the first byte the next array may take
    std::uint64_t first = 0;                 // the values of column 0
    for (std::size_t j = 0; j < n; ++j) {
        const TCacheColumn& column = columns[j];
        const std::string in = "column " + std::to_string(j) + ": ";
        if (column.NameBytes == 0 || column.NameOffset > header.NamesBytes ||
            column.NameBytes > header.NamesBytes - column.NameOffset) {
            return in + "its name lies outside the names";
        }
        if (column.FirstLevel != next || next >= levels.size()) {
            return in + "its levels do not follow those of the column before";
        }
        // A row is one value of each column in turn: the first columns hold one more at most.
        const std::uint64_t count = levels[next].Count;
        first = j == 0 ? count : first;
        if (count > first || count + 1 < first ||
            (j > 0 && count > levels[columns[j - 1].FirstLevel].Count)) {
            return in + std::to_string(count) + " values after a column of " +
                   std::to_string(j > 0 ? levels[columns[j - 1].FirstLevel].Count : 0);
        }
        expected.clear();
        AddLevels(count, expected);
        if (column.Levels != expected.size() || column.Levels > levels.size() - next) {
            return in + "not the levels of " + std::to_string(count) + " values";
        }
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const TCacheLevel& level = levels[next + k];
            if (level.Kind != expected[k].Kind || level.ElementSize != expected[k].ElementSize ||
                level.Count != expected[k].Count) {
                return in + "level " + std::to_string(k) + " is not the one of " +
                       std::to_string(count) + " values";
            }
            // Within the file, an empty array too: mapping the columns unmaps the pages up to it.
            const std::uint64_t room = header.FileBytes - std::min(level.Offset, header.FileBytes);
            if (level.Offset % header.PageSize != 0 || level.Offset < end ||
                level.Offset > header.FileBytes || level.Count > room / level.ElementSize ||
                RoundUp(level.Count * level.ElementSize) > room) {
                return in + "level " + std::to_string(k) + " lies outside the file or overlaps";
            }
            end = level.Offset + RoundUp(level.Count * level.ElementSize);
        }
        if (column.SummaryCount != count || column.SummaryMissing > count ||
            (column.SummaryDecrease != TValueSummary::kNoDecrease &&
             column.SummaryDecrease >= count)) {
            return in + "its summary is not that of its values";
        }
        next += column.Levels;
    }
    if (next != levels.size()) {
        return "levels that belong to no column";
    }
    if (header.Text.BodyStart > header.Text.End || header.Text.End > header.Source.Bytes) {
        return "its text lies outside its source";
    }
    return {};
}

// The columns from a mapping of the whole file, the tables checked: each array's pages handed to
// it, the pages between unmapped.
TColumnStore MapColumns(char* file, const TCacheHeader& header, std::string_view names,
                        const std::vector<TCacheLevel>& levels,
                        const std::vector<TCacheColumn>& columns) {
    std::vector<TMappedPages> pages;
    std::uint64_t mapped = 0;  // pages before this are handed out or unmapped
    for (const TCacheLevel& level : levels) {
        const std::uint64_t bytes = RoundUp(level.Count * level.ElementSize);
        UnmapPages(file + mapped, static_cast<std::size_t>(level.Offset - mapped));
        pages.emplace_back(bytes > 0 ? file + level.Offset : nullptr,
                           static_cast<std::size_t>(bytes));
        mapped = bytes > 0 ? level.Offset + bytes : std::max(mapped, level.Offset);
    }
    UnmapPages(file + mapped, static_cast<std::size_t>(header.FileBytes - mapped));

    TColumnStore store;
    for (const TCacheColumn& column : columns) {
        store.Names.emplace_back(names.substr(static_cast<std::size_t>(column.NameOffset),
                                              static_cast<std::size_t>(column.NameBytes)));
        const auto first = pages.begin() + static_cast<std::ptrdiff_t>(column.FirstLevel);
        auto values =
            TColumnArray<double>::Adopt(std::move(*first), levels[column.FirstLevel].Count, false);
        std::vector<TMappedPages> summary(
            std::make_move_iterator(first + 1),
            std::make_move_iterator(first + static_cast<std::ptrdiff_t>(column.Levels)));
        const TValueSummary::TState state{column.SummaryCount,
                                          {column.SummaryMin, column.SummaryMax},
                                          column.SummaryDecrease,
                                          column.SummaryMissing};
        store.Columns.emplace_back(std::move(values),
                                   TValueSummary::FromLevels(state, std::move(summary)));
    }
    return store;
}

}  // namespace

std::uint64_t HashBytes(std::string_view bytes) {
    // FNV-1a over 64-bit words, then a final mix so that every input bit reaches every output
    // bit: enough to tell a changed file, which is all it is for.
    constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t hash = 0xcbf29ce484222325 ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 31;
    }
    for (; i < bytes.size(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccd;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53;
    return hash ^ (hash >> 33);
}

std::uint64_t CacheHeaderHash(std::string_view header) {
    std::string copy(header);
    if (copy.size() >= sizeof(TCacheHeader)) {
        std::memset(copy.data() + offsetof(TCacheHeader, HeaderHash), 0, sizeof(std::uint64_t));
    }
    return HashBytes(copy);
}

bool ReadSourceIdentity(const TFileSource& file, std::uint64_t headBytes,
                        TSourceFingerprint& identity) {
    identity.Device = file.Identity().Device;
    identity.Inode = file.Identity().Inode;
    identity.Bytes = file.Size();
    identity.Modified = file.ModifiedTime();
    identity.HeadBytes = std::min(file.Size(), std::max(headBytes, kEdgeBytes));
    const std::uint64_t tail = std::min(file.Size(), kEdgeBytes);
    return HashRange(file, 0, identity.HeadBytes, identity.HeadHash) &&
           HashRange(file, file.Size() - tail, tail, identity.TailHash);
}

TCacheRead ReadCacheFile(int descriptor,
                         const std::function<bool(const TCacheHeader&)>& sameSource) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return Corrupt("not a regular file");
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    TCacheHeader header{};
    if (size < sizeof header || !ReadExactly(descriptor, 0, &header, sizeof header)) {
        return Corrupt("shorter than its header");
    }
    if (std::memcmp(header.Magic, kCacheMagic, sizeof kCacheMagic) != 0) {
        return Corrupt("not a plotix cache");
    }
    if (header.ByteOrder != kCacheByteOrder) {
        return Corrupt("written in another byte order");
    }
    if (header.Version != kCacheVersion) {
        return Corrupt("version " + std::to_string(header.Version) + ", not " +
                       std::to_string(kCacheVersion));
    }
    if (header.PageSize != MemoryPageSize()) {
        return Corrupt("made for pages of " + std::to_string(header.PageSize) + " bytes");
    }
    if (header.FileBytes != size) {
        return Corrupt(std::to_string(size) + " bytes where its header says " +
                       std::to_string(header.FileBytes));
    }
    // The tables, each bounded before the sum is taken; a column has one level at least.
    const std::uint64_t room =
        header.HeaderBytes - std::min<std::uint64_t>(header.HeaderBytes, sizeof header);
    if (header.HeaderBytes % header.PageSize != 0 || header.HeaderBytes > size ||
        header.HeaderBytes < sizeof header || header.ColumnCount == 0 ||
        header.LevelCount < header.ColumnCount ||
        header.ColumnCount > room / sizeof(TCacheColumn) ||
        header.LevelCount > room / sizeof(TCacheLevel) || header.NamesBytes > room ||
        header.ColumnCount * sizeof(TCacheColumn) + header.LevelCount * sizeof(TCacheLevel) +
                header.NamesBytes >
            room) {
        return Corrupt("its tables do not fit its header");
    }
    std::string bytes(static_cast<std::size_t>(header.HeaderBytes), '\0');
    if (!ReadExactly(descriptor, 0, bytes.data(), bytes.size())) {
        return Corrupt("its header cannot be read: " + Message(errno));
    }
    if (CacheHeaderHash(bytes) != header.HeaderHash) {
        return Corrupt("its header does not match its hash");
    }
    if (!sameSource(header)) {
        TCacheRead stale;
        stale.Status = TCacheStatus::Stale;
        return stale;
    }
    std::vector<TCacheLevel> levels;
    std::vector<TCacheColumn> columns;
    if (const std::string why = CheckTables(header, bytes, levels, columns); !why.empty()) {
        return Corrupt(why);
    }
    void* const file =
        ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (file == MAP_FAILED) {
        return Corrupt("cannot be mapped: " + Message(errno));
    }
    const std::size_t names =
        sizeof header + columns.size() * sizeof(TCacheColumn) + levels.size() * sizeof(TCacheLevel);
    TCacheRead read;
    read.Store =
        MapColumns(static_cast<char*>(file), header,
                   std::string_view(bytes).substr(names, header.NamesBytes), levels, columns);
    for (std::size_t j = 0; j < read.Store.Columns.size(); ++j) {
        const TDdoubleColl& column = read.Store.Columns[j];
        if (!column.ValueSummary().Agrees(column.Values().data())) {
            return Corrupt("column " + std::to_string(j) +
                           ": its summary does not agree with its values");
        }
    }
    read.Status = TCacheStatus::Mapped;
    read.Text.BodyStart = header.Text.BodyStart;
    read.Text.End = header.Text.End;
    read.Text.BodyLineFeeds = header.Text.BodyLineFeeds;
    return read;
}

TCacheRead OpenCacheFile(const std::string& path, const TFileSource& source) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) {
        // No folder, or a file where the folder should be, holds no cache either.
        return errno == ENOENT || errno == ENOTDIR ? TCacheRead{}
                                                   : Corrupt("cannot be opened: " + Message(errno));
    }
    bool otherFile = false;
    TCacheRead read = ReadCacheFile(descriptor, [&](const TCacheHeader& header) {
        // Named after the source's device and inode, it was made from another file when its
        // header says otherwise; any other difference is the source's change since.
        if (header.Source.Device != source.Identity().Device ||
            header.Source.Inode != source.Identity().Inode) {
            otherFile = true;
            return false;
        }
        TSourceFingerprint now;
        return ReadSourceIdentity(source, header.Source.HeadBytes, now) && now == header.Source;
    });
    if (otherFile) {
        read = Corrupt("made from another file");
    }
    if (read.Status == TCacheStatus::Mapped) {
        // Its modification time tells the folder which caches were used last.
        ::futimens(descriptor, nullptr);
    }
    ::close(descriptor);
    return read;
}

TCacheWriter::TCacheWriter(const TCacheSettings& settings, const TFileSource& source)
    : Folder(settings), Source(source) {}

TCacheWriter::~TCacheWriter() {
    if (Descriptor >= 0) {
        ::unlink(TemporaryPath.c_str());
        ::close(Descriptor);
    }
}

bool TCacheWriter::Fail(const std::string& why) {
    ReportCacheTrouble("no cache for \"" + Source.PathName() + "\": " + why +
                       "; the file is read into memory");
    if (Descriptor >= 0) {
        ::unlink(TemporaryPath.c_str());
        ::close(Descriptor);
        Descriptor = -1;
    }
    return false;
}

bool TCacheWriter::Place(const std::vector<std::string>& names, std::vector<TDdoubleColl>& columns,
                         std::span<const std::uint64_t> counts) {
    std::uint64_t nameBytes = 0;
    for (const std::string& name : names) {
        nameBytes += name.size();
    }
    for (const std::uint64_t count : counts) {
        AddLevels(count, Levels);
    }
    HeaderBytes = RoundUp(sizeof(TCacheHeader) + names.size() * sizeof(TCacheColumn) +
                          Levels.size() * sizeof(TCacheLevel) + nameBytes);
    FileBytes = HeaderBytes;
    for (TCacheLevel& level : Levels) {
        level.Offset = FileBytes;
        FileBytes += RoundUp(level.Count * level.ElementSize);
    }
    FinalPath = Folder.PathOf(Source.Identity().Device, Source.Identity().Inode);
    std::string why;
    if (!Folder.MakeRoom(FileBytes, FinalPath, why)) {
        return Fail(why);
    }
    Descriptor = Folder.CreateTemporary(TemporaryPath, why);
    if (Descriptor < 0) {
        return Fail(why);
    }
    // Every block the cache needs, now: a full disk then refuses it here, where writing the
    // mapped values would have been a crash.
    if (::fallocate(Descriptor, 0, 0, static_cast<off_t>(FileBytes)) != 0) {
        return Fail("no room for " + Mebibytes(FileBytes) +
                    " in the cache folder: " + Message(errno));
    }
    void* const file = ::mmap(nullptr, static_cast<std::size_t>(FileBytes), PROT_READ | PROT_WRITE,
                              MAP_SHARED, Descriptor, 0);
    if (file == MAP_FAILED) {
        return Fail("cannot map the cache: " + Message(errno));
    }
    // The values' pages go to the columns; the summaries and the header are written at the end.
    std::vector<TMappedPages> pages;
    auto* const start = static_cast<char*>(file);
    for (const TCacheLevel& level : Levels) {
        pages.emplace_back(start + level.Offset, RoundUp(level.Count * level.ElementSize));
    }
    UnmapPages(start, static_cast<std::size_t>(HeaderBytes));
    std::size_t level = 0;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        columns[j].PlaceForFill(
            TColumnArray<double>::Adopt(std::move(pages[level]), counts[j], true));
        level += 1 + TValueSummary::LevelShapes(counts[j]).size();
    }
    return true;
}

bool TCacheWriter::WriteSummariesAndHeader(const TLoadResult& result) {
    const TColumnStore& store = result.Store;
    std::string bytes(static_cast<std::size_t>(HeaderBytes), '\0');
    TCacheHeader header{};
    std::memcpy(header.Magic, kCacheMagic, sizeof kCacheMagic);
    header.Version = kCacheVersion;
    header.ByteOrder = kCacheByteOrder;
    header.PageSize = MemoryPageSize();
    header.FileBytes = FileBytes;
    header.HeaderBytes = HeaderBytes;
    header.Text = {result.Text.BodyStart, result.Text.End, result.Text.BodyLineFeeds};
    header.ColumnCount = store.Columns.size();
    header.LevelCount = Levels.size();
    if (!ReadSourceIdentity(Source, result.Text.BodyStart, header.Source)) {
        return Fail("cannot read the file again: " + Message(errno));
    }
    char* const columnTable = bytes.data() + sizeof header;
    char* const names = columnTable + store.Columns.size() * sizeof(TCacheColumn) +
                        Levels.size() * sizeof(TCacheLevel);
    std::memcpy(columnTable + store.Columns.size() * sizeof(TCacheColumn), Levels.data(),
                Levels.size() * sizeof(TCacheLevel));
    std::size_t first = 0;
    for (std::size_t j = 0; j < store.Columns.size(); ++j) {
        const TValueSummary& summary = store.Columns[j].ValueSummary();
        const TValueSummary::TState state = summary.State();
        const std::vector<std::span<const std::byte>> arrays = summary.LevelBytes();
        const TCacheColumn column{header.NamesBytes, store.Names[j].size(), first,
                                  1 + arrays.size(), state.Count,           state.Whole.Min,
                                  state.Whole.Max,   state.Decrease,        state.Missing};
        std::memcpy(columnTable + j * sizeof(TCacheColumn), &column, sizeof column);
        std::memcpy(names + header.NamesBytes, store.Names[j].data(), store.Names[j].size());
        header.NamesBytes += store.Names[j].size();
        if (first + 1 + arrays.size() > Levels.size()) {
            return Fail("the summary has more arrays than the cache has room for");
        }
        for (std::size_t k = 0; k < arrays.size(); ++k) {
            const TCacheLevel& level = Levels[first + 1 + k];
            if (arrays[k].size() != level.Count * level.ElementSize) {
                return Fail("a summary array is not the size its layout gives");
            }
            if (!WriteExactly(Descriptor, level.Offset, arrays[k])) {
                return Fail("cannot write the cache: " + Message(errno));
            }
        }
        first += 1 + arrays.size();
    }
    std::memcpy(bytes.data(), &header, sizeof header);
    header.HeaderHash = CacheHeaderHash(bytes);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!WriteExactly(Descriptor, 0, std::as_bytes(std::span(bytes)))) {
        return Fail("cannot write the cache: " + Message(errno));
    }
    return true;
}

void TCacheWriter::Finish(TLoadResult& result) {
    if (Descriptor < 0 || !WriteSummariesAndHeader(result)) {
        return;
    }
    // Read back as any later opening reads it: what is mapped is what was checked.
    TCacheRead read = ReadCacheFile(Descriptor, [](const TCacheHeader&) { return true; });
    if (read.Status != TCacheStatus::Mapped) {
        Fail("the cache written does not read back: " + read.Why);
        return;
    }
    result.Store = std::move(read.Store);
    result.Cache = TCacheUse::Written;
    if (::rename(TemporaryPath.c_str(), FinalPath.c_str()) != 0) {
        // The columns stay mapped from the file, which goes once they do.
        ReportCacheTrouble("the cache of \"" + Source.PathName() +
                           "\" cannot be kept: " + Message(errno));
        ::unlink(TemporaryPath.c_str());
    }
    ::close(Descriptor);
    Descriptor = -1;
}

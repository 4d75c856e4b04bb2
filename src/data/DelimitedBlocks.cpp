#include "data/DelimitedBlocks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/DelimitedReader.h"
#include "data/LoaderTuning.h"
#include "data/WorkerPool.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;
// Bytes read past a block's end, so that a line starting near it says what it is.
constexpr std::size_t kLookahead = 64;
// Records crossing a block's end are read on in pieces of this size.
constexpr std::size_t kPiece = 4096;
// Values from which the summaries are completed on every worker.
constexpr std::uint64_t kParallelFinishFrom = std::uint64_t{1} << 20;

// Where a block's first byte stands.
enum TState : std::uint8_t {
    LineStart,  // at a line's start
    InRecord,   // inside a record, outside quotes
    InQuotes,
    InComment,  // inside a blank or comment line
};
constexpr std::size_t kStates = 4;

// What a block holds when it starts in a given state.
struct TStateScan {
    std::uint64_t Rows = 0;       // records starting in the block
    std::size_t LastRow = kNone;  // where the last of them starts
    TState End = LineStart;       // the state at the block's end
};

struct TRecordScan {
    std::array<TStateScan, kStates> States;
    std::uint64_t LineFeeds = 0;    // before any Ctrl-Z, or before the NUL
    std::size_t EndOfFile = kNone;  // the block's first Ctrl-Z
    bool HasNul = false;            // a NUL before it: nothing else is scanned
};

struct TRecordPlan {
    TState Start = LineStart;
    std::uint64_t FirstRow = 0;
    std::uint64_t Line = 0;  // the line number at the block's start
};

struct TBadRecord {
    std::size_t Block;
    std::uint64_t Offset;
};

class TScratch {
  public:
    explicit TScratch(std::size_t blockSize)
        : Bytes(std::make_unique_for_overwrite<char[]>(blockSize + kLookahead)),
          Size(blockSize + kLookahead) {}
    std::span<char> Block() const { return {Bytes.get(), Size}; }

    std::string Record;  // a record crossing the block's end
    // What this worker's blocks showed of each column but where each date column's first
    // offset stands, which is kept per block: the file's first comes from the first block.
    std::vector<TColumnTally> Tallies;

  private:
    std::unique_ptr<char[]> Bytes;
    std::size_t Size;
};

class TDelimitedLoader {
  public:
    TDelimitedLoader(const TByteSource& source, const TLoadOptions& options, std::size_t blockSize,
                     TWorkerPool* pool)
        : Source(source),
          Options(options),
          BlockSize(std::max<std::size_t>(blockSize, 1)),
          GivenPool(pool) {}

    TLoadResult Load();

  private:
    std::pair<std::uint64_t, std::uint64_t> BlockRange(std::size_t block) const;
    bool ReadBlock(std::size_t block, TScratch& scratch, std::string_view& bytes,
                   std::size_t& length);
    bool Read(std::uint64_t offset, std::span<char> buffer, std::string_view& bytes);
    TLineKind KindAt(std::string_view bytes, std::size_t at, std::uint64_t offset);
    TStateScan Walk(std::string_view bytes, std::size_t length, std::uint64_t begin, TState state);
    void ScanOne(std::size_t block, TScratch& scratch);
    std::uint64_t PlanBlocks();
    bool GatherRecord(std::uint64_t offset, std::string& record);
    bool LineAt(std::uint64_t offset, std::uint64_t& line);
    bool CheckFooter(std::uint64_t& rows);
    void ParseOne(std::size_t block, TScratch& scratch);
    void RecordBad(std::size_t block, std::uint64_t offset);
    bool Progress();
    TLoadResult Failed() const;

    const TByteSource& Source;
    const TLoadOptions& Options;
    const std::size_t BlockSize;
    TWorkerPool* const GivenPool;
    TDelimitedLayout Layout;
    std::uint64_t BodyEnd = 0;
    std::vector<TScratch> Scratches;
    std::vector<TRecordScan> Scans;
    std::vector<TRecordPlan> Plans;
    std::uint64_t Rows = 0;
    std::uint64_t LastRecord = 0;
    std::uint64_t LastRecordLine = 0;
    std::uint64_t FooterLine = 0;
    std::uint64_t NulLine = 0;  // the line of the first NUL, if any
    std::vector<double*> Targets;
    std::vector<TDdoubleColl*> Columns;
    std::vector<std::size_t> DateColumns;                           // of the reading
    std::vector<std::vector<std::optional<std::int32_t>>> Offsets;  // [block][date column]

    TItemPasses Passes;
    std::atomic<std::uint64_t> Done{0};
    std::atomic<bool> ReadFailed{false};
    std::atomic<bool> Changed{false};
    std::mutex Lock;  // guards FirstBad
    std::optional<TBadRecord> FirstBad;
};

TLoadResult TDelimitedLoader::Load() {
    const TSniffResult sniff = SniffSource(Source, Options.Dialect);
    if (sniff.Status != TSniffStatus::Found) {
        return {TLoadStatus::BadFormat, {}, sniff.Reason};
    }
    Layout = sniff.Layout;
    const std::uint64_t size = Source.Size();
    const std::uint64_t bodyStart = std::min<std::uint64_t>(Layout.BodyStart, size);
    BodyEnd = size;
    Scans.resize(static_cast<std::size_t>((size - bodyStart + BlockSize - 1) / BlockSize));
    std::optional<TWorkerPool> ownPool;
    TWorkerPool& pool = LoadPool(GivenPool, ownPool, Options.Threads, Scans.size());
    while (Scratches.size() < pool.Size()) {
        Scratches.emplace_back(BlockSize);
    }
    const auto progress = [this] { return Progress(); };

    Passes.Run(
        pool, Scans.size(),
        [this](std::size_t block, unsigned worker) { ScanOne(block, Scratches[worker]); },
        progress);
    if (Passes.IsStopped()) {
        return Failed();
    }
    Rows = PlanBlocks();
    if (NulLine != 0) {
        return NulRefusal(NulLine);
    }
    if (!CheckFooter(Rows)) {
        return Failed();
    }
    TLoadResult result{TLoadStatus::Ok, {}, {}};
    TColumnStore& store = result.Store;
    store.Names = Layout.Names;
    const std::size_t columns = Layout.Names.size();
    store.Columns.resize(columns);
    for (std::size_t j = 0; j < columns; ++j) {
        Columns.push_back(&store.Columns[j]);
        Targets.push_back(store.Columns[j].ResizeForFill(static_cast<std::size_t>(Rows)).data());
    }
    for (std::size_t i = 0; i < Layout.Reading.Columns.size(); ++i) {
        if (Layout.Reading.Columns[i].Kind == TColumnKind::Date) {
            DateColumns.push_back(i);
        }
    }
    Offsets.resize(Plans.size());
    for (TScratch& scratch : Scratches) {
        scratch.Tallies.assign(Layout.Reading.Columns.size(), TColumnTally{});
    }

    Passes.Run(
        pool, Plans.size(),
        [this](std::size_t block, unsigned worker) { ParseOne(block, Scratches[worker]); },
        progress);
    if (Passes.IsStopped()) {
        return Failed();
    }
    if (FirstBad) {
        std::string record;
        std::uint64_t line = 0;
        if (!GatherRecord(FirstBad->Offset, record) || !LineAt(FirstBad->Offset, line)) {
            return Failed();
        }
        TRowConverter converter(Layout);
        std::vector<double> row(columns);
        std::vector<TColumnTally> ignored(Layout.Reading.Columns.size());
        TRefusedField refused;
        if (converter.Convert(record, line, row.data(), ignored, refused)) {
            // The record read well the second time: the file changed in between.
            Changed = true;
            return Failed();
        }
        TLoadResult refusal = Refusal(std::move(refused));
        refusal.Reading = Layout.Reading;
        return refusal;
    }
    const auto finish = [this](std::size_t column, unsigned) { Columns[column]->FinishFill(); };
    if (Rows * columns >= kParallelFinishFrom) {
        Passes.Run(pool, columns, finish, progress);
    } else {
        for (std::size_t j = 0; j < columns; ++j) {
            finish(j, 0);
        }
    }
    if (Passes.IsStopped() || (Options.Progress && !Options.Progress(size, size))) {
        return Failed();
    }
    std::vector<TColumnTally> tallies(Layout.Reading.Columns.size());
    for (const TScratch& scratch : Scratches) {
        for (std::size_t i = 0; i < tallies.size(); ++i) {
            tallies[i].Merge(scratch.Tallies[i]);
        }
    }
    // The workers' offsets are their last blocks': the file's first is the first block's.
    for (const std::size_t i : DateColumns) {
        tallies[i].FirstOffset.reset();
    }
    for (const std::vector<std::optional<std::int32_t>>& block : Offsets) {
        for (std::size_t k = 0; k < block.size(); ++k) {
            std::optional<std::int32_t>& first = tallies[DateColumns[k]].FirstOffset;
            first = first ? first : block[k];
        }
    }
    result.Reading = Layout.Reading;
    FinishReading(result.Reading, tallies, Rows, FooterLine);
    std::uint64_t lineFeeds = 0;
    for (std::size_t block = 0; block < Plans.size(); ++block) {
        lineFeeds += Scans[block].LineFeeds;
    }
    result.Text = {Layout.BodyStart, BodyEnd, lineFeeds, LastRecord, LastRecordLine};
    return result;
}

std::pair<std::uint64_t, std::uint64_t> TDelimitedLoader::BlockRange(std::size_t block) const {
    const std::uint64_t begin = Layout.BodyStart + static_cast<std::uint64_t>(block) * BlockSize;
    return {begin, std::min<std::uint64_t>(begin + BlockSize, BodyEnd)};
}

bool TDelimitedLoader::Read(std::uint64_t offset, std::span<char> buffer, std::string_view& bytes) {
    if (Source.Read(offset, buffer, bytes)) {
        return true;
    }
    ReadFailed = true;
    Passes.Stop();
    return false;
}

// The block's bytes with those just past it; `length`: the block's own, up to any Ctrl-Z.
bool TDelimitedLoader::ReadBlock(std::size_t block, TScratch& scratch, std::string_view& bytes,
                                 std::size_t& length) {
    const auto [begin, end] = BlockRange(block);
    const std::uint64_t readEnd = std::min<std::uint64_t>(end + kLookahead, BodyEnd);
    if (!Read(begin, scratch.Block().first(static_cast<std::size_t>(readEnd - begin)), bytes)) {
        return false;
    }
    length = static_cast<std::size_t>(end - begin);
    if (const void* stop = std::memchr(bytes.data(), kEndOfFile, bytes.size())) {
        const auto at = static_cast<std::size_t>(static_cast<const char*>(stop) - bytes.data());
        bytes = bytes.substr(0, at);
        length = std::min(length, at);
    }
    return true;
}

// The kind of the line starting at bytes[at] (the file's offset `offset`), reading on from the
// file when the bytes at hand do not tell.
TLineKind TDelimitedLoader::KindAt(std::string_view bytes, std::size_t at, std::uint64_t offset) {
    if (at < bytes.size() && IsRecordStart(bytes[at])) {
        return TLineKind::Record;
    }
    const TLineKind kind = LineKindOf(bytes.substr(at), offset - at + bytes.size() >= BodyEnd);
    if (kind != TLineKind::Unknown) {
        return kind;
    }
    std::string line;
    char piece[kPiece];
    for (std::uint64_t from = offset;;) {
        std::string_view more;
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, BodyEnd - from));
        if (!Read(from, std::span(piece, length), more)) {
            return TLineKind::Blank;  // the load stops: what is returned counts for nothing
        }
        line += more;
        from += more.size();
        const TLineKind known = LineKindOf(line, from >= BodyEnd);
        if (known != TLineKind::Unknown) {
            return known;
        }
    }
}

TStateScan TDelimitedLoader::Walk(std::string_view bytes, std::size_t length, std::uint64_t begin,
                                  TState state) {
    TStateScan scan;
    const bool quoting = Layout.Dialect.Quoting;
    const char* const p = bytes.data();
    const auto find = [&](std::size_t from, char c) {
        const void* hit = std::memchr(p + from, c, length - from);
        return hit == nullptr ? kNone : static_cast<std::size_t>(static_cast<const char*>(hit) - p);
    };
    for (std::size_t i = 0; i < length;) {
        switch (state) {
            case LineStart:
                if (KindAt(bytes, i, begin + i) == TLineKind::Record) {
                    ++scan.Rows;
                    scan.LastRow = i;
                    state = InRecord;
                } else {
                    state = InComment;
                }
                break;
            case InRecord: {
                std::size_t k = i;
                if (!quoting) {
                    k = find(i, '\n');
                } else {
                    while (k < length && p[k] != '\n' && p[k] != '"') {
                        ++k;
                    }
                    k = k == length ? kNone : k;
                }
                if (k == kNone) {
                    i = length;
                } else {
                    state = p[k] == '\n' ? LineStart : InQuotes;
                    i = k + 1;
                }
                break;
            }
            case InQuotes: {
                const std::size_t k = find(i, '"');
                i = k == kNone ? length : k + 1;
                state = k == kNone ? InQuotes : InRecord;
                break;
            }
            case InComment: {
                const std::size_t k = find(i, '\n');
                i = k == kNone ? length : k + 1;
                state = k == kNone ? InComment : LineStart;
                break;
            }
        }
    }
    scan.End = state;
    return scan;
}

void TDelimitedLoader::ScanOne(std::size_t block, TScratch& scratch) {
    const auto [begin, end] = BlockRange(block);
    std::string_view bytes;
    std::size_t length = 0;
    if (!ReadBlock(block, scratch, bytes, length)) {
        return;
    }
    TRecordScan& scan = Scans[block];
    if (length < end - begin) {
        scan.EndOfFile = length;
        Passes.LowerHorizon(block + 1);
    }
    const std::string_view own = bytes.substr(0, length);
    // Nothing after a NUL counts: the blocks after this one are not needed.
    if (const void* nul = std::memchr(own.data(), '\0', own.size())) {
        scan.HasNul = true;
        scan.LineFeeds = CountLineFeeds(
            own.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - own.data())));
        Passes.LowerHorizon(block + 1);
        Done += end - begin;
        return;
    }
    scan.LineFeeds = CountLineFeeds(own);
    std::array<TStateScan, kStates>& states = scan.States;
    states[InRecord] = Walk(bytes, length, begin, InRecord);
    // Without a quote in the block, a comment line and a record both end at the first LF, and
    // go on past the block alike when there is none; quotes open at its start never close.
    if (Layout.Dialect.Quoting && own.find('"') != kNone) {
        states[InQuotes] = Walk(bytes, length, begin, InQuotes);
        states[InComment] = Walk(bytes, length, begin, InComment);
    } else {
        states[InQuotes] = {0, kNone, InQuotes};
        states[InComment] = states[InRecord];
        if (own.find('\n') == kNone) {
            states[InComment].End = InComment;
        }
    }
    // At a line's start, the first line's kind tells which of those the block then is.
    if (length == 0) {
        states[LineStart] = {};
    } else if (KindAt(bytes, 0, begin) == TLineKind::Record) {
        states[LineStart] = states[InRecord];
        ++states[LineStart].Rows;
        if (states[LineStart].LastRow == kNone) {
            states[LineStart].LastRow = 0;
        }
    } else {
        states[LineStart] = states[InComment];
    }
    Done += end - begin;
}

// Walks the scans in order: each block starts in the state the one before it ended in. A NUL
// ends the walk, as a Ctrl-Z does, but refuses the file.
std::uint64_t TDelimitedLoader::PlanBlocks() {
    std::uint64_t rows = 0;
    std::uint64_t line = Layout.BodyLine;
    TState state = LineStart;
    LastRecord = Layout.BodyStart;
    LastRecordLine = Layout.BodyLine;
    Plans.reserve(Scans.size());
    for (std::size_t block = 0; block < Scans.size(); ++block) {
        const TRecordScan& scan = Scans[block];
        const TStateScan& taken = scan.States[state];
        Plans.push_back({state, rows, line});
        rows += taken.Rows;
        if (scan.HasNul) {
            NulLine = line + scan.LineFeeds;
            break;
        }
        if (taken.LastRow != kNone) {
            LastRecord = BlockRange(block).first + taken.LastRow;
        }
        line += scan.LineFeeds;
        if (scan.EndOfFile != kNone) {
            BodyEnd = BlockRange(block).first + scan.EndOfFile;
            break;
        }
        state = taken.End;
    }
    return rows;
}

// The record starting at `offset`, up to its LF outside quotes, a Ctrl-Z or the end.
bool TDelimitedLoader::GatherRecord(std::uint64_t offset, std::string& record) {
    record.clear();
    bool quoted = false;
    char piece[kPiece];
    for (std::uint64_t at = offset; at < BodyEnd;) {
        std::string_view more;
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, BodyEnd - at));
        if (!Read(at, std::span(piece, length), more)) {
            return false;
        }
        for (std::size_t k = 0; k < more.size(); ++k) {
            const char c = more[k];
            if (c == kEndOfFile || (c == '\n' && !quoted)) {
                record.append(more.substr(0, k));
                return true;
            }
            quoted ^= Layout.Dialect.Quoting && c == '"';
        }
        record.append(more);
        at += more.size();
    }
    return true;
}

bool TDelimitedLoader::LineAt(std::uint64_t offset, std::uint64_t& line) {
    const auto block = static_cast<std::size_t>((offset - Layout.BodyStart) / BlockSize);
    line = Plans[block].Line;
    char piece[kPiece];
    for (std::uint64_t at = BlockRange(block).first; at < offset;) {
        std::string_view bytes;
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, offset - at));
        if (!Read(at, std::span(piece, length), bytes)) {
            return false;
        }
        line += static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        at += bytes.size();
    }
    return true;
}

// The file's last record is its footer when it does not read: it then gives no row.
bool TDelimitedLoader::CheckFooter(std::uint64_t& rows) {
    if (rows == 0) {
        return true;
    }
    std::string record;
    if (!GatherRecord(LastRecord, record) || !LineAt(LastRecord, LastRecordLine)) {
        return false;
    }
    TRowConverter converter(Layout);
    std::vector<double> row(Layout.Names.size());
    std::vector<TColumnTally> ignored(Layout.Reading.Columns.size());
    TRefusedField refused;
    if (!converter.Convert(record, LastRecordLine, row.data(), ignored, refused) &&
        converter.FooterLike(record)) {
        --rows;
        FooterLine = LastRecordLine;
    }
    return true;
}

void TDelimitedLoader::ParseOne(std::size_t block, TScratch& scratch) {
    const auto [begin, end] = BlockRange(block);
    std::string_view bytes;
    std::size_t length = 0;
    if (!ReadBlock(block, scratch, bytes, length)) {
        return;
    }
    const char* const p = bytes.data();
    const bool quoting = Layout.Dialect.Quoting;
    // The end of the record starting at `from`: its LF outside quotes, or kNone past the bytes.
    const auto recordEnd = [&](std::size_t from) {
        if (!quoting) {
            const void* hit = std::memchr(p + from, '\n', bytes.size() - from);
            return hit == nullptr ? kNone
                                  : static_cast<std::size_t>(static_cast<const char*>(hit) - p);
        }
        bool quoted = false;
        for (std::size_t k = from; k < bytes.size(); ++k) {
            if (p[k] == '\n' && !quoted) {
                return k;
            }
            quoted ^= p[k] == '"';
        }
        return kNone;
    };
    // The first line starting in the block.
    std::size_t i = 0;
    TState state = Plans[block].Start;
    while (state != LineStart && i < length) {
        if (state == InQuotes) {
            const void* hit = std::memchr(p + i, '"', length - i);
            i = hit == nullptr ? length
                               : static_cast<std::size_t>(static_cast<const char*>(hit) - p) + 1;
            state = InRecord;
            continue;
        }
        const bool comment = state == InComment;
        std::size_t k = i;
        while (k < length && p[k] != '\n' && (comment || !quoting || p[k] != '"')) {
            ++k;
        }
        if (k == length) {
            i = length;
            break;
        }
        state = p[k] == '"' ? InQuotes : LineStart;
        i = k + 1;
    }
    // The plan counted a footer as a row: it has no place in the columns.
    const std::uint64_t stop =
        std::min(block + 1 < Plans.size() ? Plans[block + 1].FirstRow : Rows, Rows);
    const std::uint64_t first = std::min(Plans[block].FirstRow, Rows);
    std::uint64_t row = first;
    const std::size_t columns = Targets.size();
    std::vector<TColumnTally>& tallies = scratch.Tallies;
    for (const std::size_t i : DateColumns) {
        tallies[i].FirstOffset.reset();
    }
    TRowConverter converter(Layout, true);
    std::vector<double> values(columns);
    TRefusedField refused;
    while (i < length) {
        if (KindAt(bytes, i, begin + i) != TLineKind::Record) {
            const void* hit = std::memchr(p + i, '\n', length - i);
            if (hit == nullptr) {
                break;
            }
            i = static_cast<std::size_t>(static_cast<const char*>(hit) - p) + 1;
            continue;
        }
        // A record beyond those counted is the footer, or the file changed.
        if (row == stop) {
            if (begin + i != LastRecord || FooterLine == 0) {
                Changed = true;
                Passes.Stop();
                return;
            }
            break;
        }
        const std::size_t next = recordEnd(i);
        std::string_view record;
        // Past its LF, a record's bytes may be read on to the block's.
        const char* readable = nullptr;
        if (next != kNone) {
            record = bytes.substr(i, next - i);
            readable = p + bytes.size();
        } else if (begin + bytes.size() >= BodyEnd) {
            record = bytes.substr(i);
        } else {
            if (!GatherRecord(begin + i, scratch.Record)) {
                return;
            }
            record = scratch.Record;
        }
        if (!converter.Convert(record, 0, values.data(), tallies, refused, readable)) {
            RecordBad(block, begin + i);
            return;
        }
        for (std::size_t j = 0; j < columns; ++j) {
            Targets[j][row] = values[j];
        }
        ++row;
        if (next == kNone) {
            break;
        }
        i = next + 1;
    }
    if (row != stop) {
        Changed = true;
        Passes.Stop();
        return;
    }
    for (const std::size_t i : DateColumns) {
        Offsets[block].push_back(tallies[i].FirstOffset);
    }
    // The block's rows of each column, while they are still in the cache.
    for (std::size_t j = 0; j < columns; ++j) {
        Columns[j]->SummariseFill(static_cast<std::size_t>(first), static_cast<std::size_t>(stop));
    }
    Done += end - begin;
}

void TDelimitedLoader::RecordBad(std::size_t block, std::uint64_t offset) {
    const std::lock_guard lock(Lock);
    if (!FirstBad || block < FirstBad->Block) {
        FirstBad = TBadRecord{block, offset};
    }
    Passes.LowerHorizon(block + 1);
}

bool TDelimitedLoader::Progress() {
    if (!Options.Progress) {
        return true;
    }
    const std::uint64_t size = Source.Size();
    return Options.Progress(std::min(size, Layout.BodyStart + Done / 2), size);
}

TLoadResult TDelimitedLoader::Failed() const {
    return StoppedLoad(ReadFailed, Changed);
}

}  // namespace

TLoadResult ReadDelimitedBlocks(const TByteSource& source, const TLoadOptions& options,
                                std::size_t blockSize, TWorkerPool* pool) {
    return TDelimitedLoader(source, options, blockSize, pool).Load();
}

#include "data/ParallelLoader.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/BlockScan.h"
#include "data/LoaderTuning.h"
#include "data/SystemMemory.h"
#include "data/TextRules.h"
#include "data/Tokenizer.h"
#include "data/WorkerPool.h"

namespace {

// Values from which the summaries are completed on every worker.
constexpr std::uint64_t kParallelFinishFrom = std::uint64_t{1} << 20;

// The most values handed at once while the file loads: each is copied twice more on the way to
// the windows, and what is not handed before the end comes with the load's columns, for free.
constexpr std::uint64_t kMostRowValues = std::uint64_t{1} << 21;

// Tokens crossing a block's end are read on in pieces of this size.
constexpr std::size_t kContinuationPiece = 4096;

// One thread's storage for the bytes it reads; left uninitialised, as reads overwrite it.
class TScratch {
  public:
    explicit TScratch(std::size_t blockSize)
        : BlockBytes(std::make_unique_for_overwrite<char[]>(blockSize)),
          BlockSize(blockSize),
          MoreBytes(std::make_unique_for_overwrite<char[]>(MoreSize())) {}

    std::span<char> Block() const { return {BlockBytes.get(), BlockSize}; }
    std::span<char> More() const { return {MoreBytes.get(), MoreSize()}; }

    std::string Token;  // a token that holds a CR, crosses the block's end or is refused

  private:
    std::size_t MoreSize() const { return std::min(BlockSize, kContinuationPiece); }

    std::unique_ptr<char[]> BlockBytes;
    std::size_t BlockSize;
    std::unique_ptr<char[]> MoreBytes;
};

struct TBlockPlan {
    std::uint64_t First = 0;  // index of the block's first value in the whole body
    bool Continues = false;   // the block opens inside a token begun before it
};

struct TBadToken {
    std::size_t Block;
    std::uint64_t Offset;
    std::string Token;
    TNumberStatus Status;
};

class TBlockLoader {
  public:
    TBlockLoader(const TByteSource& source, const TLoadOptions& options, std::size_t blockSize,
                 TWorkerPool* pool, TColumnPlacement* placement, std::uint64_t memory)
        : Source(source),
          Options(options),
          BlockSize(std::max<std::size_t>(blockSize, 1)),
          GivenPool(pool),
          Placement(placement),
          Memory(memory) {}

    TLoadResult Load();

  private:
    bool ReadBytes(std::uint64_t offset, std::span<char> buffer, std::uint64_t length,
                   std::string_view& bytes);
    bool ReadHeader(std::vector<std::string>& names);
    std::pair<std::uint64_t, std::uint64_t> BlockRange(std::size_t block) const;
    void ScanOne(std::size_t block, TScratch& scratch);
    std::uint64_t PlanBlocks();
    void ParseOne(std::size_t block, TScratch& scratch);
    bool ReadTokenOn(std::uint64_t end, TScratch& scratch);
    void RecordBadToken(std::size_t block, std::uint64_t offset, std::string&& token,
                        TNumberStatus status);
    bool CountLineFeeds(std::uint64_t end, std::uint64_t& count);
    std::uint64_t ReportedDone() const;
    TLoadResult Failed() const;
    void HandRows();
    bool HandFirstBlock();
    void HandWholeBlocks();
    void Hand(TLoadedRows&& rows);

    const TByteSource& Source;
    const TLoadOptions& Options;
    const std::size_t BlockSize;
    TWorkerPool* const GivenPool;
    TColumnPlacement* const Placement;
    const std::uint64_t Memory;
    std::uint64_t BodyStart = 0;
    std::uint64_t BodyEnd = 0;
    bool HeaderEnded = false;  // by an LF
    bool LongHeader = false;   // longer than any header taken
    std::uint64_t BodyLineFeeds = 0;
    std::vector<TScratch> Scratches;
    std::vector<TBlockScan> Scans;
    std::vector<TBlockPlan> Plans;
    bool PlannedToNul = false;  // the plan ends at a block holding a NUL
    std::uint64_t Values = 0;
    std::vector<TDdoubleColl*> Columns;
    std::vector<double*> Targets;  // Columns[j]'s values

    // The rows handed before the end (TLoadRows), by the calling thread alone.
    const std::vector<std::string>* Names = nullptr;
    bool FirstBlockTried = false;
    bool NamesHanded = false;
    std::uint64_t Handed = 0;     // values handed
    std::size_t WholeBlocks = 0;  // the blocks from the first that are parsed, in a row
    std::unique_ptr<std::atomic<bool>[]> Parsed;  // block i's values are written

    // Stopped: cancelled unless a failure below says otherwise.
    TItemPasses Passes;
    std::atomic<std::uint64_t> Done{0};  // bytes through both passes
    std::atomic<bool> ReadFailed{false};
    std::atomic<bool> Changed{false};
    std::mutex Lock;  // guards FirstBad
    std::optional<TBadToken> FirstBad;
};

TLoadResult TBlockLoader::Load() {
    Scratches.emplace_back(BlockSize);
    TColumnStore store;
    if (!ReadHeader(store.Names)) {
        return Failed();
    }
    if (LongHeader) {
        return HeaderTooLong();
    }
    if (store.Names.empty()) {
        return NoColumnName();
    }
    Names = &store.Names;
    if (Options.Rows.Take && Options.Rows.Offered) {
        Options.Rows.Offered();
    }
    const std::uint64_t bodyBytes = BodyEnd - BodyStart;
    Scans.resize(static_cast<std::size_t>((bodyBytes + BlockSize - 1) / BlockSize));
    std::optional<TWorkerPool> ownPool;
    TWorkerPool& pool = LoadPool(GivenPool, ownPool, Options.Threads, Scans.size());
    while (Scratches.size() < pool.Size()) {
        Scratches.emplace_back(BlockSize);
    }
    // Only the calling thread reports progress, so the callback needs no locking.
    const auto progress = [this] {
        HandRows();
        return !Options.Progress || Options.Progress(ReportedDone(), Source.Size());
    };

    Passes.Run(
        pool, Scans.size(),
        [this](std::size_t block, unsigned worker) { ScanOne(block, Scratches[worker]); },
        progress);
    if (Passes.IsStopped()) {
        return Failed();
    }
    Values = PlanBlocks();
    const std::size_t columns = store.Names.size();
    store.Columns.resize(columns);
    std::vector<std::uint64_t> counts;
    for (std::size_t j = 0; j < columns; ++j) {
        counts.push_back(Values / columns + (j < Values % columns));
    }
    // The kernel would grant columns larger than memory and kill the process as they fill.
    if ((Placement == nullptr || !Placement->Place(store.Names, store.Columns, counts)) &&
        StoreBytes(counts) > (Memory != 0 ? Memory : AvailableMemory())) {
        throw std::bad_alloc();
    }
    Parsed = std::make_unique<std::atomic<bool>[]>(Plans.size());
    for (std::size_t j = 0; j < columns; ++j) {
        Columns.push_back(&store.Columns[j]);
        Targets.push_back(store.Columns[j].ResizeForFill(counts[j]).data());
    }

    Passes.Run(
        pool, Plans.size(),
        [this](std::size_t block, unsigned worker) { ParseOne(block, Scratches[worker]); },
        progress);
    if (Passes.IsStopped()) {
        return Failed();
    }
    if (FirstBad) {
        std::uint64_t lineFeeds = 0;
        if (!CountLineFeeds(FirstBad->Offset, lineFeeds)) {
            return Failed();
        }
        return BadToken(lineFeeds + 1, FirstBad->Token, FirstBad->Status);
    }
    if (PlannedToNul) {
        // The token holding the NUL was no longer there to refuse.
        Changed = true;
        return Failed();
    }
    // Completing the summaries walks a few values per block of each column: worth waking the
    // helpers for only when there are many.
    const auto finish = [this](std::size_t column, unsigned) { Columns[column]->FinishFill(); };
    if (Values >= kParallelFinishFrom) {
        Passes.Run(pool, columns, finish, progress);
    } else {
        for (std::size_t j = 0; j < columns; ++j) {
            finish(j, 0);
        }
    }
    if (Passes.IsStopped() ||
        (Options.Progress && !Options.Progress(Source.Size(), Source.Size()))) {
        return Failed();
    }
    const TTextExtent extent{HeaderEnded ? BodyStart : 0, BodyEnd, BodyLineFeeds};
    return {TLoadStatus::Ok, std::move(store), {}, extent};
}

bool TBlockLoader::ReadBytes(std::uint64_t offset, std::span<char> buffer, std::uint64_t length,
                             std::string_view& bytes) {
    if (Source.Read(offset, buffer.first(static_cast<std::size_t>(length)), bytes)) {
        return true;
    }
    ReadFailed = true;
    Passes.Stop();
    return false;
}

// The header ends at the first LF; a Ctrl-Z before it ends the whole file. A line too long is
// read no further.
bool TBlockLoader::ReadHeader(std::vector<std::string>& names) {
    const std::uint64_t size = Source.Size();
    BodyStart = BodyEnd = size;
    std::string line;
    for (std::uint64_t at = 0; at < size;) {
        std::string_view chunk;
        if (!ReadBytes(at, Scratches[0].Block(), std::min<std::uint64_t>(BlockSize, size - at),
                       chunk)) {
            return false;
        }
        const std::size_t stop = chunk.find_first_of("\n\x1A");
        for (const char c : chunk.substr(0, stop)) {
            if (c != kCarriageReturn) {
                line.push_back(c);
            }
        }
        if (line.size() > kLongestHeader) {
            LongHeader = true;
            return true;
        }
        if (stop != std::string_view::npos) {
            const bool lineFeed = chunk[stop] == '\n';
            BodyStart = at + stop + lineFeed;
            HeaderEnded = lineFeed;
            BodyEnd = lineFeed ? size : BodyStart;
            break;
        }
        at += chunk.size();
    }
    names = SplitNames(line);
    return true;
}

std::pair<std::uint64_t, std::uint64_t> TBlockLoader::BlockRange(std::size_t block) const {
    const std::uint64_t begin = BodyStart + static_cast<std::uint64_t>(block) * BlockSize;
    return {begin, std::min<std::uint64_t>(begin + BlockSize, BodyEnd)};
}

void TBlockLoader::ScanOne(std::size_t block, TScratch& scratch) {
    const auto [begin, end] = BlockRange(block);
    std::string_view bytes;
    if (!ReadBytes(begin, scratch.Block(), end - begin, bytes)) {
        return;
    }
    Scans[block] = ScanBlock(bytes);
    if (Scans[block].EndOfFile != std::string_view::npos || Scans[block].HasNul) {
        Passes.LowerHorizon(block + 1);
    }
    Done += end - begin;
}

// Walks the scans in order: a block's first value follows all values begun before it, and a
// token run opening the block is no new token when the text before it ended inside one.
std::uint64_t TBlockLoader::PlanBlocks() {
    std::uint64_t first = 0;
    bool inToken = false;
    Plans.reserve(Scans.size());
    for (std::size_t block = 0; block < Scans.size(); ++block) {
        const TBlockScan& scan = Scans[block];
        const bool continues = inToken && scan.StartsInToken;
        Plans.push_back({first, continues});
        first += scan.Starts - continues;
        BodyLineFeeds += scan.LineFeeds;
        if (scan.HasNonCr) {
            inToken = scan.EndsInToken;
        }
        if (scan.EndOfFile != std::string_view::npos) {
            BodyEnd = BlockRange(block).first + scan.EndOfFile;
        }
        PlannedToNul = scan.HasNul;
        if (scan.EndOfFile != std::string_view::npos || PlannedToNul) {
            break;
        }
    }
    return first;
}

void TBlockLoader::ParseOne(std::size_t block, TScratch& scratch) {
    const auto [begin, end] = BlockRange(block);
    std::string_view bytes;
    if (!ReadBytes(begin, scratch.Block(), end - begin, bytes)) {
        return;
    }
    const char* p = bytes.data();
    const char* const last = p + bytes.size();
    if (Plans[block].Continues) {
        while (p != last && !IsSpace(*p)) {
            ++p;
        }
    }
    const std::uint64_t stop = block + 1 < Plans.size() ? Plans[block + 1].First : Values;
    const std::size_t columns = Columns.size();
    std::uint64_t index = Plans[block].First;
    std::size_t column = static_cast<std::size_t>(index % columns);
    std::uint64_t row = index / columns;
    const auto fill = [&](double value) {
        // A file rewritten between the passes can hold more tokens than were counted.
        if (index == stop) {
            return false;
        }
        Targets[column][row] = value;
        ++index;
        if (++column == columns) {
            column = 0;
            ++row;
        }
        return true;
    };
    TTokenRun run = ReadTokens(p, last, end < BodyEnd, scratch.Token, nullptr, fill);
    if (run.Stop == TTokenStop::Open) {
        // The block ends inside a token: it is this block's to read whole.
        if (!ReadTokenOn(end, scratch)) {
            return;
        }
        const TNumber number = ParseToken(scratch.Token);
        run.Status = number.Status;
        run.Stop = number.Status != TNumberStatus::Ok ? TTokenStop::Bad
                   : fill(number.Value)               ? TTokenStop::End
                                                      : TTokenStop::Refused;
    }
    if (run.Stop == TTokenStop::Bad) {
        const std::uint64_t offset = begin + static_cast<std::uint64_t>(p - bytes.data());
        RecordBadToken(block, offset, std::move(scratch.Token), run.Status);
        return;
    }
    if (run.Stop == TTokenStop::Refused || index != stop) {
        Changed = true;
        Passes.Stop();
        return;
    }
    // The block's values of each column, while they are still in the cache.
    const std::uint64_t first = Plans[block].First;
    for (std::size_t j = 0; j < columns; ++j) {
        const auto rowOf = [&](std::uint64_t i) {
            return static_cast<std::size_t>(i / columns + (j < i % columns));
        };
        Columns[j]->SummariseFill(rowOf(first), rowOf(stop));
    }
    Parsed[block].store(true, std::memory_order_release);
    Done += end - begin;
}

// Reads on past the block's end the token that ends it, while it lasts and may still be a
// number. Returns false on a read error.
bool TBlockLoader::ReadTokenOn(std::uint64_t end, TScratch& scratch) {
    for (std::uint64_t at = end; at < BodyEnd && !TooLongForANumber(scratch.Token);) {
        std::string_view more;
        if (!ReadBytes(at, scratch.More(),
                       std::min<std::uint64_t>(scratch.More().size(), BodyEnd - at), more)) {
            return false;
        }
        // Past a plan cut short at a NUL, the bytes were not scanned for a Ctrl-Z.
        const std::string_view text = more.substr(0, more.find(kEndOfFile));
        const char* const textEnd = text.data() + text.size();
        if (GatherToken(text.data(), textEnd, scratch.Token) != textEnd ||
            text.size() != more.size()) {
            break;
        }
        at += more.size();
    }
    return true;
}

void TBlockLoader::RecordBadToken(std::size_t block, std::uint64_t offset, std::string&& token,
                                  TNumberStatus status) {
    const std::lock_guard lock(Lock);
    if (!FirstBad || block < FirstBad->Block) {
        FirstBad = TBadToken{block, offset, std::move(token), status};
    }
    Passes.LowerHorizon(block + 1);
}

bool TBlockLoader::CountLineFeeds(std::uint64_t end, std::uint64_t& count) {
    for (std::uint64_t at = 0; at < end;) {
        std::string_view bytes;
        if (!ReadBytes(at, Scratches[0].Block(), std::min<std::uint64_t>(BlockSize, end - at),
                       bytes)) {
            return false;
        }
        count += static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        at += bytes.size();
    }
    return true;
}

std::uint64_t TBlockLoader::ReportedDone() const {
    return std::min(Source.Size(), BodyStart + Done / 2);
}

TLoadResult TBlockLoader::Failed() const {
    return StoppedLoad(ReadFailed, Changed);
}

void TBlockLoader::HandRows() {
    if (!Options.Rows.Take || (Options.Rows.Wanted && !Options.Rows.Wanted())) {
        return;
    }
    // One call at a time, each after asking anew: the taker may not want the next yet.
    if (!FirstBlockTried) {
        FirstBlockTried = true;
        if (HandFirstBlock()) {
            return;
        }
    }
    if (Parsed) {
        HandWholeBlocks();
    }
}

// The header and the whole tokens of the body's first block, read apart from the passes: the
// picture needs them before the counting pass is through.
bool TBlockLoader::HandFirstBlock() {
    const std::uint64_t end = std::min<std::uint64_t>(BodyStart + BlockSize, BodyEnd);
    std::string bytes(static_cast<std::size_t>(end), '\0');
    std::string_view read;
    if (!Source.Read(0, bytes, read) || read.size() != bytes.size()) {
        return false;  // the passes meet the same failure and say so
    }
    std::size_t cut = read.size();
    if (end < BodyEnd) {
        while (cut > static_cast<std::size_t>(BodyStart) && !IsSpace(read[cut - 1])) {
            --cut;
        }
    }
    TLoadResult first = ParseColumnTextSequential(read.substr(0, cut));
    // A refused start is the passes' to report, with the place they find.
    if (first.Status != TLoadStatus::Ok || first.Store.Names != *Names) {
        return false;
    }
    TLoadedRows rows;
    for (const TDdoubleColl& column : first.Store.Columns) {
        const std::span<const double> values = column.Values();
        rows.Values.emplace_back(values.begin(), values.end());
        Handed += values.size();
    }
    Hand(std::move(rows));
    return true;
}

void TBlockLoader::HandWholeBlocks() {
    while (WholeBlocks < Plans.size() && Parsed[WholeBlocks].load(std::memory_order_acquire)) {
        ++WholeBlocks;
    }
    const std::uint64_t end = std::min(
        WholeBlocks < Plans.size() ? Plans[WholeBlocks].First : Values, Handed + kMostRowValues);
    if (end <= Handed) {
        return;
    }
    const std::size_t columns = Columns.size();
    TLoadedRows rows;
    for (std::size_t j = 0; j < columns; ++j) {
        const auto rowOf = [&](std::uint64_t i) {
            return static_cast<std::size_t>(i / columns + (j < i % columns));
        };
        rows.Values.emplace_back(Targets[j] + rowOf(Handed), Targets[j] + rowOf(end));
    }
    Handed = end;
    Hand(std::move(rows));
}

void TBlockLoader::Hand(TLoadedRows&& rows) {
    if (!NamesHanded) {
        NamesHanded = true;
        rows.Names = *Names;
    }
    Options.Rows.Take(std::move(rows));
}

}  // namespace

TLoadResult ParseBlocks(const TByteSource& source, const TLoadOptions& options,
                        std::size_t blockSize, TWorkerPool* pool, TColumnPlacement* placement,
                        std::uint64_t memory) {
    return TBlockLoader(source, options, blockSize, pool, placement, memory).Load();
}

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Large blocks straight from the kernel, 2-MiB aligned and marked for transparent huge pages:
// a column of hundreds of megabytes then costs a few hundred page faults, not a few hundred
// thousand. Small blocks come from the ordinary heap.
void* AllocateColumnMemory(std::size_t bytes);
void FreeColumnMemory(void* memory, std::size_t bytes) noexcept;
// A block of `bytes` made `newBytes` long, more, keeping its first `used` bytes: a mapped block
// is remapped, its pages moved rather than copied.
void* GrowColumnMemory(void* memory, std::size_t bytes, std::size_t newBytes, std::size_t used);

// A column's doubles: contiguous, growing geometrically at the end. Grown or sized, the new values
// are left uninitialised, so that a fill touches each page once, from the thread that writes it;
// and a mapped block grows by remapping its pages, never by copying them, so that a column of
// hundreds of megabytes takes one more value at the cost of one.
class TColumnValues {
  public:
    TColumnValues() noexcept = default;
    TColumnValues(const TColumnValues& other);
    TColumnValues(TColumnValues&& other) noexcept { Swap(other); }
    TColumnValues& operator=(TColumnValues other) noexcept {
        Swap(other);
        return *this;
    }
    ~TColumnValues() { Release(); }

    std::size_t size() const { return Size; }
    double* data() { return Values; }
    const double* data() const { return Values; }
    double operator[](std::size_t i) const { return Values[i]; }
    double& back() { return Values[Size - 1]; }
    operator std::span<double>() { return {Values, Size}; }
    operator std::span<const double>() const { return {Values, Size}; }

    void push_back(double value) {
        if (Size == Capacity) {
            Grow(Size + 1);
        }
        Values[Size++] = value;
    }
    // Sizes to count values; those past the old size are uninitialised.
    void resize(std::size_t count);

  private:
    void Swap(TColumnValues& other) noexcept {
        std::swap(Values, other.Values);
        std::swap(Size, other.Size);
        std::swap(Capacity, other.Capacity);
    }
    void Grow(std::size_t atLeast);
    void Release() noexcept;

    double* Values = nullptr;
    std::size_t Size = 0;
    std::size_t Capacity = 0;
};

// The smallest and the largest value of some values; both 0 when there are none.
struct TValueRange {
    double Min = 0.0;
    double Max = 0.0;
    friend bool operator==(const TValueRange&, const TValueRange&) = default;
};

// One column: contiguous doubles growing geometrically at its end, with a summary that the
// windows read instead of walking every value: the column's extremes, whether it never decreases,
// and the extremes and order of any range of it.
//
// The range summary holds the extremes of every run of kBlock values, of every run of kGroup
// values, and of every power-of-two span of whole groups, so that any range costs at most two
// partial blocks, two partial groups of blocks and two spans; and, inside each block, where the
// extremes of every stretch of kStretch values lie, so that a partial block costs at most two
// partial stretches of values and the two values of each whole stretch; and whether each
// stretch and each block is in order: 0.4 % of the column.
class TDdoubleColl {
  public:
    static constexpr std::size_t kStretch = 128;
    static constexpr std::size_t kBlock = 8 * kStretch;
    static constexpr std::size_t kGroup = 32 * kBlock;

    void Add(double value);
    // Replaces the last value, which must exist, keeping the summary exact; costs a stretch, a
    // block and a group's worth of summary, whatever the column's length.
    void ReplaceLast(double value);
    std::size_t GetItemsInContainer() const { return Items.size(); }
    double operator[](std::size_t i) const { return Items[i]; }
    std::span<const double> Values() const { return Items; }

    // The smallest and largest value of the column.
    TValueRange Extremes() const { return Summary; }
    // Whether every value is at least the one before it; true for fewer than two values.
    bool IsNonDecreasing() const { return NonDecreasing; }
    // The smallest and largest value of the values [first, last); needs first < last <= size.
    TValueRange RangeExtremes(std::size_t first, std::size_t last) const;
    // The start of the run of values at the end of [first, last) that `inRun` holds for: the
    // smallest i in [first, last] for which it holds for every value of [i, last). `inRun` must
    // hold for every value between two values it holds for: a whole stretch or block is then in
    // the run exactly when its extremes are.
    template <class InRun>
    std::size_t TrailingRun(std::size_t first, std::size_t last, InRun inRun) const;
    // True only when the values [first, last) never decrease or never increase, as the summary
    // shows without reading a value (the order of the stretches at the ends, a byte for each
    // block between): false for some ranges in order whose first stretch, counted from the
    // value before it, is not. Needs first < last <= size.
    bool KnownInOrder(std::size_t first, std::size_t last) const;
    // Start fetching into the cache what RangeExtremes, KnownInOrder and TrailingRun read for
    // the values [first, last), clipped to the column, so that a caller who knows its next
    // ranges early waits less on memory once it asks; they change no result. PrefetchSummary
    // fetches the summary's entries for the range; Prefetch the values these entries point at,
    // reading the entries, so it is best called once they have arrived. A range KnownInOrder
    // holds for needs no trailing run, so Prefetch leaves out what that would read.
    void PrefetchSummary(std::size_t first, std::size_t last) const;
    void Prefetch(std::size_t first, std::size_t last) const;

    // The parallel fill. ResizeForFill sizes the column once; the new values are uninitialised
    // and the callers write every one of them through the returned span. Each caller then hands
    // the range it wrote to SummariseFill, which may run on several threads at once for disjoint
    // ranges, and says whether the range never decreases. FinishFill completes the summary once
    // every value is written, told whether every range handed over never decreased.
    std::span<double> ResizeForFill(std::size_t count);
    bool SummariseFill(std::size_t first, std::size_t last);
    void FinishFill(bool rangesNonDecreasing);

  private:
    // The positions, within a stretch, of its first smallest and first largest value, and whether
    // its values never decrease (Rising) or never increase (Falling), counting from the value
    // before it when that one is in the same block: a row of stretches of one block that all rise
    // (or all fall) is then in order throughout, its extremes at its ends.
    struct TStretch {
        std::uint8_t Min : 7 = 0;
        std::uint8_t Rising : 1 = 1;
        std::uint8_t Max : 7 = 0;
        std::uint8_t Falling : 1 = 1;
    };
    static_assert(kStretch <= 128, "positions in a stretch fit seven bits");
    static_assert(sizeof(TStretch) == 2, "a stretch costs two bytes");

    void AddSpans();
    TStretch SummariseStretch(std::size_t stretch) const;
    std::size_t OrderedFrom(std::size_t first, std::size_t last) const;
    // The orders the stretches show for the values [first, last) within one block.
    struct TOrder {
        bool Rising;
        bool Falling;
    };
    TOrder StretchOrder(std::size_t first, std::size_t last) const;
    // Whether a block's values never decrease (Rising) or never increase (Falling), and whether
    // its first value is at least (EntryRising) or at most (EntryFalling) the one before it,
    // both for the first block: ranges over many blocks are known in order from these alone.
    struct TBlockOrder {
        std::uint8_t Rising : 1 = 1;
        std::uint8_t Falling : 1 = 1;
        std::uint8_t EntryRising : 1 = 1;
        std::uint8_t EntryFalling : 1 = 1;
    };
    static_assert(sizeof(TBlockOrder) == 1, "a block's order costs a byte");
    // Block `block`'s order, from its stretches and the value before it.
    TBlockOrder SummariseOrder(std::size_t block) const;
    TValueRange GroupExtremes(std::size_t first, std::size_t last) const;
    TValueRange WholeStretch(std::size_t stretch) const {
        const double* const start = Items.data() + stretch * kStretch;
        return {start[Stretches[stretch].Min], start[Stretches[stretch].Max]};
    }
    TValueRange StretchExtremes(std::size_t first, std::size_t last) const;
    TValueRange SummariseBlock(std::size_t block, bool& sorted);

    TColumnValues Items;
    TValueRange Summary;
    bool NonDecreasing = true;
    // Whether the values before the last one never decrease, when known: Add knows it, the
    // parallel fill leaves it for ReplaceLast to find out.
    bool PrefixNonDecreasing = true;
    bool PrefixKnown = true;
    std::vector<TStretch> Stretches;       // entry i: values [i * kStretch, (i + 1) * kStretch)
    std::vector<TValueRange> Blocks;       // entry i: values [i * kBlock, (i + 1) * kBlock)
    std::vector<TBlockOrder> BlockOrders;  // entry i: block i, as Blocks
    std::vector<TValueRange> Groups;       // entry i: values [i * kGroup, (i + 1) * kGroup)
    // Spans[k - 1][i]: the whole groups [i, i + 2^k), for k >= 1; entries are added as groups
    // complete, so the last, growing group is in none.
    std::vector<std::vector<TValueRange>> Spans;
};

template <class InRun>
std::size_t TDdoubleColl::TrailingRun(std::size_t first, std::size_t last, InRun inRun) const {
    const auto inside = [&](const TValueRange& range) {
        return inRun(range.Min) && inRun(range.Max);
    };
    // A whole block or stretch in the run puts in it every value of it still ahead; values in
    // order are in the run from some point on, found by halves; a stretch that is neither is
    // walked value by value, an equal neighbour needing no test.
    std::size_t i = last;
    while (i > first) {
        const std::size_t block = (i - 1) / kBlock;
        const std::size_t stretch = (i - 1) / kStretch;
        if (inside(Blocks[block])) {
            i = std::max(first, block * kBlock);
            continue;
        }
        if (const std::size_t from = OrderedFrom(first, i); from < i) {
            // The first values of the stretches between, fetched with the ends, tell in which
            // stretch the run starts; then that stretch's values, fetched together, where.
            const std::size_t lowest = from / kStretch + 1;
            const std::size_t highest = i > 1 ? (i - 2) / kStretch : 0;  // starts below i - 1
            for (std::size_t s = lowest; s <= highest; ++s) {
                __builtin_prefetch(Items.data() + s * kStretch);
            }
            if (!inRun(Items[i - 1])) {
                return i;
            }
            if (inRun(Items[from])) {
                i = from;
                continue;
            }
            std::size_t out = from;  // not in the run
            std::size_t in = i - 1;  // in the run, with every value after it
            for (std::size_t s = highest; s >= lowest; --s) {
                if (!inRun(Items[s * kStretch])) {
                    out = s * kStretch;
                    break;
                }
                in = s * kStretch;
            }
            for (std::size_t at = out; at < in; at += 64 / sizeof(double)) {
                __builtin_prefetch(Items.data() + at);
            }
            while (in - out > 1) {
                const std::size_t mid = out + (in - out) / 2;
                (inRun(Items[mid]) ? in : out) = mid;
            }
            return in;
        }
        if (inside(WholeStretch(stretch))) {
            i = std::max(first, stretch * kStretch);
            continue;
        }
        const std::size_t stop = std::max(first, stretch * kStretch);
        for (; i > stop; --i) {
            if (!(i < last && Items[i - 1] == Items[i]) && !inRun(Items[i - 1])) {
                return i;
            }
        }
    }
    return i;
}

struct TColumnStore {
    std::vector<std::string> Names;  // Names[i] names Columns[i]
    std::vector<TDdoubleColl> Columns;
};

// The summary of a column's values, which the windows read instead of walking every value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "data/ColumnMemory.h"
#include "data/CompensatedSum.h"

// The smallest and the largest value of some values. A range of values none of which is present
// is empty: Min is +infinity and Max -infinity, so that it changes nothing it is combined with.
struct TValueRange {
    double Min = 0.0;
    double Max = 0.0;

    bool Empty() const { return !(Min <= Max); }
    friend bool operator==(const TValueRange&, const TValueRange&) = default;
};

// The sums of some values: how many entered them, their sum and the sum of their squares.
struct TValueSums {
    std::size_t Count = 0;
    TCompensated Sum;
    TCompensated Squares;
};

// The extremes of a column, whether it never decreases, and the extremes and order of any range
// of it, for the values it was given.
//
// A value may be missing: a NaN. It is no value for the extremes and the sums, and it breaks
// the order: a range holding one is in order neither way, and a column holding one does not
// count as never decreasing, so that no search over its values ever meets one.
//
// It holds the extremes of every run of kBlock values, of every run of kGroup values, and of every
// power-of-two span of whole groups, so that any range costs at most two partial blocks, two
// partial groups of blocks and two spans; and, inside each block, where the extremes of every
// stretch of kStretch values lie, so that a partial block costs at most two partial stretches of
// values and the two values of each whole stretch; and whether each stretch and each block is in
// order: 0.4 % of the column. Beside these, each block's count of missing values and the sums
// (compensated) of the blocks up to it, so that a range's sums cost two partial blocks: 0.03 %
// more.
//
// It keeps no values: building and every query are handed them, the same values each time, and
// only read them. Its levels are arrays of plain data, as the values are.
class TValueSummary {
  public:
    static constexpr std::size_t kStretch = 128;
    static constexpr std::size_t kBlock = 8 * kStretch;
    static constexpr std::size_t kGroup = 32 * kBlock;

    // ---- Building: values are appended to the column, then the summary takes in the new end.

    // How many values the summary covers.
    std::size_t Size() const { return Count; }
    // Takes in the values [Size(), last) of `values`, which were appended since the last call.
    void Summarise(const double* values, std::size_t last);
    // Forgets the values from `count` on, and those before it back to a block's start, which the
    // next Summarise takes in again: the column's values from count on may then change. Costs at
    // most a group's worth of blocks, whatever the column's length.
    void Rewind(std::size_t count);
    // Summarise's work on whole blocks, done ahead of it on several threads: Reserve sizes the
    // summary for `count` values, once; then SummariseBlocks may run at once on disjoint ranges
    // [first, last) of the values [Size(), count), each reading only its own range's values,
    // for the blocks wholly inside it (and the last, short block when last == count); then
    // Summarise(values, count) takes in the rest, every value written by then.
    void Reserve(std::size_t count);
    void SummariseBlocks(const double* values, std::size_t count, std::size_t first,
                         std::size_t last);

    // ---- Queries, over the values [0, Size()).

    // The smallest and largest value; both 0 when no value is present.
    TValueRange Extremes() const { return Whole.Empty() ? TValueRange{} : Whole; }
    // Whether every value is present and at least the one before it; true for no value and for
    // one present value.
    bool NonDecreasing() const { return Decrease == kNone; }
    // How many values are missing.
    std::size_t Missing() const { return MissingCount; }
    // The smallest and largest value of the values [first, last), or the empty range when none is
    // present; needs first < last <= size.
    TValueRange RangeExtremes(const double* values, std::size_t first, std::size_t last) const;
    // How many of the values [first, last) are missing; needs first <= last <= size.
    std::size_t RangeMissing(const double* values, std::size_t first, std::size_t last) const;
    // Whether some block that the values [first, last) touch holds a missing value: false only
    // when none of them is missing. Needs first < last <= size.
    bool TouchesMissing(std::size_t first, std::size_t last) const;
    // The sums of the present values of [first, last), which must all lie within +-kSummed:
    // their squares, and these sums, are then far from overflowing a double. Needs
    // first <= last <= size.
    TValueSums RangeSums(const double* values, std::size_t first, std::size_t last) const;
    static constexpr double kSummed = 0x1p480;
    // The first place in [first, last) of a value equal to `value`, which must be their
    // smallest value, or their largest when `largest`.
    std::size_t FirstOf(const double* values, std::size_t first, std::size_t last, double value,
                        bool largest) const;
    // The smallest value above `floor`; NaN when there is none.
    double SmallestAbove(const double* values, double floor) const;
    // The start of the run of values at the end of [first, last) that `inRun` holds for: the
    // smallest i in [first, last] for which it holds for every value of [i, last). `inRun` must
    // hold for every value between two values it holds for: a whole stretch or block is then in
    // the run exactly when its extremes are. The values [first, last) must all be present.
    template <class InRun>
    std::size_t TrailingRun(const double* values, std::size_t first, std::size_t last,
                            InRun inRun) const;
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
    void Prefetch(const double* values, std::size_t first, std::size_t last) const;

  private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kBlocksPerGroup = kGroup / kBlock;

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

    // Whether a block's values never decrease (Rising) or never increase (Falling), and whether
    // its first value is at least (EntryRising) or at most (EntryFalling) the one before it,
    // both for the first block: ranges over many blocks are known in order from these alone.
    // Summarised: the block's first step is done (the parallel fill does it ahead).
    struct TBlockOrder {
        std::uint8_t Rising : 1 = 1;
        std::uint8_t Falling : 1 = 1;
        std::uint8_t EntryRising : 1 = 1;
        std::uint8_t EntryFalling : 1 = 1;
        std::uint8_t Summarised : 1 = 0;
    };
    static_assert(sizeof(TBlockOrder) == 1, "a block's order costs a byte");

    // The sums of the blocks [0, i], or of block i alone until the second step has joined it to
    // the blocks before.
    struct TBlockSums {
        TCompensated Sum;
        TCompensated Squares;
    };

    // The three steps of taking in the values [from, end) of block `block`, from its first value
    // or from where the summary ends. SummariseBlock reads only the block's values: its stretches,
    // extremes, order, missing values and sums. JoinBlock reads what comes before the block: the
    // step into it, where the column first decreases, and the sums of the blocks before it.
    // RaiseBlock adds the block to its group, the spans and the column's extremes.
    void SummariseBlock(const double* values, std::size_t block, std::size_t from, std::size_t end);
    void JoinBlock(const double* values, std::size_t block, std::size_t from, std::size_t end);
    void RaiseBlock(std::size_t block, bool started, std::size_t end);
    TStretch SummariseStretch(const double* values, std::size_t stretch, std::size_t from,
                              std::size_t end) const;
    void AddSpans();

    std::size_t OrderedFrom(std::size_t first, std::size_t last) const;
    // The orders the stretches show for the values [first, last) within one block.
    struct TOrder {
        bool Rising;
        bool Falling;
    };
    TOrder StretchOrder(std::size_t first, std::size_t last) const;
    TValueRange GroupExtremes(std::size_t first, std::size_t last) const;
    // A stretch's extremes: its entry points at a missing value when none of it is present.
    TValueRange WholeStretch(const double* values, std::size_t stretch) const {
        const double* const start = values + stretch * kStretch;
        const double min = start[Stretches[stretch].Min];
        return min == min ? TValueRange{min, start[Stretches[stretch].Max]} : kEmpty;
    }
    TValueRange StretchExtremes(const double* values, std::size_t first, std::size_t last) const;
    // The sums of the whole blocks [b0, b1), from those of the blocks before them.
    TValueSums BlockSums(std::size_t b0, std::size_t b1) const;
    // FirstOf over the whole blocks [b0, b1), and within one block: kNone when the value is
    // not there.
    std::size_t FirstInBlocks(const double* values, std::size_t b0, std::size_t b1, double value,
                              bool largest) const;
    std::size_t FirstInBlock(const double* values, std::size_t block, double value,
                             bool largest) const;

    static constexpr TValueRange kEmpty = {std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()};

    std::size_t Count = 0;
    TValueRange Whole;
    // The first value that is missing, or below the one before it, or after a missing one.
    std::size_t Decrease = kNone;
    std::size_t MissingCount = 0;
    TColumnArray<TStretch> Stretches;          // entry i: values [i * kStretch, (i + 1) * kStretch)
    TColumnArray<TValueRange> Blocks;          // entry i: values [i * kBlock, (i + 1) * kBlock)
    TColumnArray<TBlockOrder> Orders;          // entry i: block i, as Blocks
    TColumnArray<TBlockSums> Sums;             // entry i: blocks [0, i], as Blocks
    TColumnArray<std::uint16_t> BlockMissing;  // entry i: block i, as Blocks
    static_assert(kBlock <= 65535, "a block's missing values fit 16 bits");
    TColumnArray<TValueRange> Groups;  // entry i: values [i * kGroup, (i + 1) * kGroup)
    // Spans[k - 1][i]: the whole groups [i, i + 2^k), for k >= 1; entries are added as groups
    // complete, so the last, growing group is in none.
    std::vector<TColumnArray<TValueRange>> Spans;
};

template <class InRun>
std::size_t TValueSummary::TrailingRun(const double* values, std::size_t first, std::size_t last,
                                       InRun inRun) const {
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
                __builtin_prefetch(values + s * kStretch);
            }
            if (!inRun(values[i - 1])) {
                return i;
            }
            if (inRun(values[from])) {
                i = from;
                continue;
            }
            std::size_t out = from;  // not in the run
            std::size_t in = i - 1;  // in the run, with every value after it
            for (std::size_t s = highest; s >= lowest; --s) {
                if (!inRun(values[s * kStretch])) {
                    out = s * kStretch;
                    break;
                }
                in = s * kStretch;
            }
            for (std::size_t at = out; at < in; at += 64 / sizeof(double)) {
                __builtin_prefetch(values + at);
            }
            while (in - out > 1) {
                const std::size_t mid = out + (in - out) / 2;
                (inRun(values[mid]) ? in : out) = mid;
            }
            return in;
        }
        if (inside(WholeStretch(values, stretch))) {
            i = std::max(first, stretch * kStretch);
            continue;
        }
        const std::size_t stop = std::max(first, stretch * kStretch);
        for (; i > stop; --i) {
            if (!(i < last && values[i - 1] == values[i]) && !inRun(values[i - 1])) {
                return i;
            }
        }
    }
    return i;
}

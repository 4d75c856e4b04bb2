#include "data/ColumnSummary.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Ties keep the earlier value, as a walk from the first value to the last does; a missing value
// changes nothing.
inline void Merge(TValueRange& range, double value) {
    range.Min = value < range.Min ? value : range.Min;
    range.Max = value > range.Max ? value : range.Max;
}

inline TValueRange Combine(const TValueRange& before, const TValueRange& after) {
    return {after.Min < before.Min ? after.Min : before.Min,
            after.Max > before.Max ? after.Max : before.Max};
}

// Eight lanes, each walking every eighth value: independent minima and maxima that the
// processor computes several at a time, where one walk waits on each comparison in turn.
using TPair = double __attribute__((vector_size(2 * sizeof(double))));
constexpr std::size_t kPairs = 4;
constexpr std::size_t kLanes = 2 * kPairs;

struct TLanes {
    TPair Min[kPairs];
    TPair Max[kPairs];
};

// The lanes' extreme: the smallest value when `min`, the largest otherwise. Equal values differ
// only as -0 and +0; a walk keeps the first of them, which the lanes cannot tell apart when they
// disagree on the sign, so then the first zero of [first, first + count) is the answer.
double LaneExtreme(const TPair (&pairs)[kPairs], bool min, const double* first, std::size_t count) {
    double lanes[kLanes];
    std::memcpy(lanes, pairs, sizeof lanes);
    double extreme = lanes[0];
    for (std::size_t j = 1; j < kLanes; ++j) {
        extreme = min ? (lanes[j] < extreme ? lanes[j] : extreme)
                      : (lanes[j] > extreme ? lanes[j] : extreme);
    }
    if (extreme != 0.0) {
        return extreme;
    }
    for (std::size_t j = 0; j < kLanes; ++j) {
        if (lanes[j] == 0.0 && std::signbit(lanes[j]) != std::signbit(extreme)) {
            return *std::find(first, first + count, 0.0);
        }
    }
    return extreme;
}

// The extremes of [first, last), the empty range when none is present: each lane starts empty,
// and a missing value loses every comparison.
TValueRange Scan(const double* first, const double* last) {
    const std::size_t count = static_cast<std::size_t>(last - first);
    TValueRange range{kInfinity, -kInfinity};
    if (count < 2 * kLanes) {
        for (const double* p = first; p < last; ++p) {
            Merge(range, *p);
        }
        return range;
    }
    TLanes lanes;
    for (std::size_t j = 0; j < kPairs; ++j) {
        lanes.Min[j] = TPair{kInfinity, kInfinity};
        lanes.Max[j] = TPair{-kInfinity, -kInfinity};
    }
    const std::size_t whole = count / kLanes * kLanes;
    for (std::size_t i = 0; i < whole; i += kLanes) {
        TPair v[kPairs];
        std::memcpy(v, first + i, sizeof v);
        for (std::size_t j = 0; j < kPairs; ++j) {
            lanes.Min[j] = v[j] < lanes.Min[j] ? v[j] : lanes.Min[j];
            lanes.Max[j] = v[j] > lanes.Max[j] ? v[j] : lanes.Max[j];
        }
    }
    range = {LaneExtreme(lanes.Min, true, first, whole),
             LaneExtreme(lanes.Max, false, first, whole)};
    for (const double* p = first + whole; p < last; ++p) {
        Merge(range, *p);
    }
    return range;
}

// The sums of the values of [first, last) that are present and within +-kSummed, and how many
// are missing. Each value is taken less the first of them, K, so that a large mean costs the
// squares no precision; eight lanes sum the differences d and their squares, and the lanes and
// K are put together twice as precisely as a double. K times the differences' sum enters the sum
// of squares, but also the square of the sum, so that what their rounding costs a deviation is
// in proportion to the spread of the values about K, not to K.
struct TBlockScan {
    TValueSums Sums;
    std::size_t Missing = 0;
};

// Which values a scan must leave out: none (a missing one then makes the sums NaN), the missing
// ones, or those beyond the bounds too.
enum class TSummed { Every, Present, Bounded };

template <TSummed Which>
TBlockScan ScanSums(const double* first, const double* last) {
    using TMask = long long __attribute__((vector_size(2 * sizeof(long long))));
    constexpr double limit = TValueSummary::kSummed;
    const auto summed = [](double v) {
        return Which == TSummed::Every     ? true
               : Which == TSummed::Present ? v == v
                                           : std::fabs(v) <= limit;
    };
    TBlockScan scan;
    const double* start = first;
    for (; start < last && !summed(*start); ++start) {
        scan.Missing += *start != *start;
    }
    if (start == last) {
        return scan;
    }
    const double k = *start;
    const TPair shift{k, k};
    TPair sum[kPairs] = {}, squares[kPairs] = {};
    TMask missing[kPairs] = {}, kept[kPairs] = {};
    const std::size_t count = static_cast<std::size_t>(last - start);
    const std::size_t whole = count / kLanes * kLanes;
    for (std::size_t i = 0; i < whole; i += kLanes) {
        TPair v[kPairs];
        std::memcpy(v, start + i, sizeof v);
        for (std::size_t j = 0; j < kPairs; ++j) {
            if constexpr (Which == TSummed::Every) {
                const TPair d = v[j] - shift;
                sum[j] += d;
                squares[j] += d * d;
            } else {
                const TMask keep =
                    Which == TSummed::Present ? v[j] == v[j] : (v[j] <= limit) & (v[j] >= -limit);
                const TPair d = keep ? v[j] - shift : TPair{};
                sum[j] += d;
                squares[j] += d * d;
                kept[j] -= keep;
                missing[j] -= v[j] != v[j];
            }
        }
    }
    TCompensated differences, square;
    std::size_t n = Which == TSummed::Every ? whole : 0;
    for (std::size_t j = 0; j < kPairs; ++j) {
        for (int lane = 0; lane < 2; ++lane) {
            differences = differences + TCompensated{sum[j][lane], 0};
            square = square + TCompensated{squares[j][lane], 0};
            n += static_cast<std::size_t>(kept[j][lane]);
            scan.Missing += static_cast<std::size_t>(missing[j][lane]);
        }
    }
    for (const double* p = start + whole; p < last; ++p) {
        if (summed(*p)) {
            const double d = *p - k;
            differences = differences + TCompensated{d, 0};
            square = square + TCompensated::TwoProduct(d, d);
            ++n;
        } else {
            scan.Missing += *p != *p;
        }
    }
    // Sum = D + nK and Squares = S + 2KD + nK^2, for the differences' sum D and squares' sum S.
    const TCompensated times = TCompensated::TwoProduct(static_cast<double>(n), k);
    scan.Sums = {n, differences + times,
                 square + TCompensated{2 * k, 0} * differences + times * TCompensated{k, 0}};
    return scan;
}

// `bounded`: every present value is known to be within the sums' bounds. Most values are all
// present, and are summed without a test, then again, leaving out the missing ones, when the
// sums show one.
TBlockScan SumValues(const double* first, const double* last, bool bounded) {
    if (!bounded) {
        return ScanSums<TSummed::Bounded>(first, last);
    }
    const TBlockScan every = ScanSums<TSummed::Every>(first, last);
    return every.Sums.Squares.Hi == every.Sums.Squares.Hi ? every
                                                          : ScanSums<TSummed::Present>(first, last);
}

}  // namespace

void TValueSummary::Reserve(std::size_t count) {
    const std::size_t stretches = (count + kStretch - 1) / kStretch;
    const std::size_t blocks = (count + kBlock - 1) / kBlock;
    if (stretches > Stretches.size()) {
        Stretches.resize(stretches, TStretch{});
    }
    if (blocks > Blocks.size()) {
        Blocks.resize(blocks, kEmpty);
        Orders.resize(blocks, TBlockOrder{});
        Sums.resize(blocks, TBlockSums{});
        BlockMissing.resize(blocks, 0);
    }
}

void TValueSummary::Summarise(const double* values, std::size_t last) {
    if (last <= Count) {
        return;
    }
    Reserve(last);
    for (std::size_t block = Count / kBlock; block * kBlock < last; ++block) {
        const std::size_t start = block * kBlock;
        const std::size_t from = std::max(Count, start);
        const std::size_t end = std::min(last, start + kBlock);
        const std::size_t missingBefore = from > start ? BlockMissing[block] : 0;
        // A block that SummariseBlocks took in whole needs only joining and raising.
        if (from > start || !Orders[block].Summarised) {
            SummariseBlock(values, block, from, end);
        }
        MissingCount += BlockMissing[block] - missingBefore;
        JoinBlock(values, block, from, end);
        RaiseBlock(block, from == start, end);
    }
    Count = last;
}

void TValueSummary::SummariseBlocks(const double* values, std::size_t count, std::size_t first,
                                    std::size_t last) {
    const std::size_t b0 = (first + kBlock - 1) / kBlock;
    const std::size_t b1 = last == count ? (last + kBlock - 1) / kBlock : last / kBlock;
    for (std::size_t block = b0; block < b1; ++block) {
        SummariseBlock(values, block, block * kBlock, std::min(count, (block + 1) * kBlock));
    }
}

void TValueSummary::Rewind(std::size_t count) {
    if (count >= Count) {
        return;
    }
    // Every entry before the block of `count` stays; the last group and the column's extremes
    // are raised again from what stays.
    const std::size_t keep = count / kBlock * kBlock;
    const std::size_t blocks = keep / kBlock;
    const std::size_t complete = keep / kGroup;
    for (std::size_t block = blocks; block * kBlock < Count; ++block) {
        MissingCount -= BlockMissing[block];
    }
    Stretches.resize(keep / kStretch);
    Blocks.resize(blocks);
    Orders.resize(blocks);
    Sums.resize(blocks);
    BlockMissing.resize(blocks);
    Groups.resize(complete);
    for (std::size_t k = 1; k <= Spans.size(); ++k) {
        const std::size_t span = std::size_t{1} << k;
        Spans[k - 1].resize(complete >= span ? complete - span + 1 : 0);
    }
    while (!Spans.empty() && Spans.back().size() == 0) {
        Spans.pop_back();
    }
    Whole = complete > 0 ? GroupExtremes(0, complete) : TValueRange{};
    if (Decrease >= keep) {
        Decrease = kNone;
    }
    for (std::size_t block = complete * kBlocksPerGroup; block < blocks; ++block) {
        RaiseBlock(block, true, (block + 1) * kBlock);
    }
    Count = keep;
}

// Stretch `stretch`'s entry once the values [from, end) of it are taken in, from its first value
// or from its entry so far.
TValueSummary::TStretch TValueSummary::SummariseStretch(const double* values, std::size_t stretch,
                                                        std::size_t from, std::size_t end) const {
    const std::size_t start = stretch * kStretch;
    const double* const base = values + start;
    TStretch entry = from > start ? Stretches[stretch] : TStretch{};
    std::size_t min = entry.Min;
    std::size_t max = entry.Max;
    double low = base[min];
    double high = base[max];
    if (!(low == low)) {
        // No value of it is present yet: the first present one will be both extremes, and the
        // entry points at a missing one until then.
        low = kInfinity;
        high = -kInfinity;
    }
    bool rising = entry.Rising;
    bool falling = entry.Falling;
    std::size_t i = from;
    if (i == start) {
        // The first value is both extremes when present; it is in order with the one before it
        // in its block, and a missing one is in no order.
        if (i % kBlock != 0) {
            rising = base[0] >= base[-1];
            falling = base[0] <= base[-1];
        } else {
            rising = falling = base[0] == base[0];
        }
        if (base[0] == base[0]) {
            low = high = base[0];
        }
        ++i;
    }
    for (; i < end; ++i) {
        const double value = values[i];
        const std::size_t at = i - start;
        if (value < low) {
            low = value;
            min = at;
        }
        if (value > high) {
            high = value;
            max = at;
        }
        rising &= value >= values[i - 1];
        falling &= value <= values[i - 1];
    }
    entry.Min = static_cast<std::uint8_t>(min);
    entry.Max = static_cast<std::uint8_t>(max);
    entry.Rising = rising;
    entry.Falling = falling;
    return entry;
}

void TValueSummary::SummariseBlock(const double* values, std::size_t block, std::size_t from,
                                   std::size_t end) {
    const std::size_t start = block * kBlock;
    TValueRange range = Blocks[block];
    TBlockOrder& order = Orders[block];
    bool rising = from > start ? bool(order.Rising) : true;
    bool falling = from > start ? bool(order.Falling) : true;
    for (std::size_t s = from / kStretch; s * kStretch < end; ++s) {
        Stretches[s] = SummariseStretch(values, s, std::max(from, s * kStretch),
                                        std::min(end, (s + 1) * kStretch));
        // The first stretch holds every value of the block before it.
        const TValueRange extremes = WholeStretch(values, s);
        range = s * kStretch == start ? extremes : Combine(range, extremes);
        // A rising stretch rises from the block's value before it.
        rising = rising && Stretches[s].Rising;
        falling = falling && Stretches[s].Falling;
    }
    Blocks[block] = range;
    order.Rising = rising;
    order.Falling = falling;
    order.Summarised = 1;
    // A block taken in from its start holds its own sums; one taken in further holds those of
    // the blocks up to it already, and the new values add to them. Its extremes tell whether
    // each value must be held against the sums' bounds.
    const bool bounded = range.Empty() || (range.Min >= -kSummed && range.Max <= kSummed);
    const TBlockScan scan = SumValues(values + from, values + end, bounded);
    TBlockSums& sums = Sums[block];
    if (from == start) {
        sums = {scan.Sums.Sum, scan.Sums.Squares};
        BlockMissing[block] = static_cast<std::uint16_t>(scan.Missing);
    } else {
        sums = {sums.Sum + scan.Sums.Sum, sums.Squares + scan.Sums.Squares};
        BlockMissing[block] = static_cast<std::uint16_t>(BlockMissing[block] + scan.Missing);
    }
}

void TValueSummary::JoinBlock(const double* values, std::size_t block, std::size_t from,
                              std::size_t end) {
    const std::size_t start = block * kBlock;
    TBlockOrder& order = Orders[block];
    if (from == start && start > 0) {
        order.EntryRising = values[start] >= values[start - 1];
        order.EntryFalling = values[start] <= values[start - 1];
        TBlockSums& sums = Sums[block];
        sums = {Sums[block - 1].Sum + sums.Sum, Sums[block - 1].Squares + sums.Squares};
    }
    if (Decrease != kNone) {
        return;
    }
    if (from == 0 && !(values[0] == values[0])) {
        Decrease = 0;
    } else if (from == start && !order.EntryRising) {
        Decrease = start;
    } else if (!order.Rising) {
        // Once in a column: the block holds its first decrease or missing value.
        for (std::size_t i = std::max(from, start + 1); i < end; ++i) {
            if (!(values[i] >= values[i - 1])) {
                Decrease = i;
                break;
            }
        }
    }
}

void TValueSummary::RaiseBlock(std::size_t block, bool started, std::size_t end) {
    const TValueRange& range = Blocks[block];
    if (started && block % kBlocksPerGroup == 0) {
        Groups.push_back(range);
    } else {
        Groups.back() = Combine(Groups.back(), range);
    }
    Whole = started && block == 0 ? range : Combine(Whole, range);
    if (end % kGroup == 0) {
        AddSpans();
    }
}

// Called when group Groups.size() - 1 has just completed: adds every span that ends with it.
void TValueSummary::AddSpans() {
    const std::size_t complete = Groups.size();
    for (std::size_t k = 1; (std::size_t{1} << k) <= complete; ++k) {
        if (Spans.size() < k) {
            Spans.emplace_back();
        }
        const TColumnArray<TValueRange>& below = k == 1 ? Groups : Spans[k - 2];
        const std::size_t i = complete - (std::size_t{1} << k);
        Spans[k - 1].push_back(Combine(below[i], below[i + (std::size_t{1} << (k - 1))]));
    }
}

// The whole groups [first, last), not empty: two spans that overlap.
TValueRange TValueSummary::GroupExtremes(std::size_t first, std::size_t last) const {
    const std::size_t k = std::bit_width(last - first) - 1;
    if (k == 0) {
        return Groups[first];
    }
    const TColumnArray<TValueRange>& spans = Spans[k - 1];
    return Combine(spans[first], spans[last - (std::size_t{1} << k)]);
}

// The smallest i in [first, last), not empty, from which the values up to last are in order as
// their stretches' entries say, within the block of the value before last; last when the entry
// of that value's stretch says nothing.
std::size_t TValueSummary::OrderedFrom(std::size_t first, std::size_t last) const {
    const std::size_t top = (last - 1) / kStretch;
    const std::size_t bottom = std::max(first, (last - 1) / kBlock * kBlock) / kStretch;
    bool rising = true;
    bool falling = true;
    std::size_t s = top + 1;  // the stretches [s, top] are in order
    for (; s > bottom; --s) {
        rising = rising && Stretches[s - 1].Rising;
        falling = falling && Stretches[s - 1].Falling;
        if (!rising && !falling) {
            break;
        }
    }
    return s > top ? last : std::max(first, s * kStretch);
}

TValueSummary::TOrder TValueSummary::StretchOrder(std::size_t first, std::size_t last) const {
    TOrder order{true, true};
    for (std::size_t s = first / kStretch; s <= (last - 1) / kStretch; ++s) {
        order.Rising = order.Rising && Stretches[s].Rising;
        order.Falling = order.Falling && Stretches[s].Falling;
    }
    return order;
}

bool TValueSummary::KnownInOrder(std::size_t first, std::size_t last) const {
    const std::size_t b0 = first / kBlock;
    const std::size_t b1 = (last - 1) / kBlock;
    TOrder order = StretchOrder(first, std::min(last, (b0 + 1) * kBlock));
    for (std::size_t b = b0 + 1; b <= b1 && (order.Rising || order.Falling); ++b) {
        const TBlockOrder block = Orders[b];
        // The blocks between whole, the last one's part from its stretches.
        const TOrder part = b < b1 ? TOrder{bool(block.Rising), bool(block.Falling)}
                                   : StretchOrder(b * kBlock, last);
        order.Rising = order.Rising && block.EntryRising && part.Rising;
        order.Falling = order.Falling && block.EntryFalling && part.Falling;
    }
    return order.Rising || order.Falling;
}

// The values [first, last), not empty and within one block: their ends when they are in order,
// or from the stretches wholly inside and the values around.
TValueRange TValueSummary::StretchExtremes(const double* values, std::size_t first,
                                           std::size_t last) const {
    if (OrderedFrom(first, last) == first) {
        // The first extreme of a walk: the first value, or the last, unless an earlier zero of
        // the other sign ties with it.
        const double a = values[first];
        const double b = values[last - 1];
        if (a == b) {
            return {a, a};
        }
        if (b != 0.0) {
            return a < b ? TValueRange{a, b} : TValueRange{b, a};
        }
    }
    const std::size_t s0 = (first + kStretch - 1) / kStretch;
    const std::size_t s1 = last / kStretch;
    if (last - first <= 2 * kStretch || s0 >= s1) {
        return Scan(values + first, values + last);
    }
    TValueRange range = first < s0 * kStretch ? Scan(values + first, values + s0 * kStretch)
                                              : WholeStretch(values, s0);
    for (std::size_t s = s0; s < s1; ++s) {
        range = Combine(range, WholeStretch(values, s));
    }
    if (s1 * kStretch < last) {
        range = Combine(range, Scan(values + s1 * kStretch, values + last));
    }
    return range;
}

TValueRange TValueSummary::RangeExtremes(const double* values, std::size_t first,
                                         std::size_t last) const {
    // The whole blocks [b0, b1) and the whole groups [g0, g1) among them.
    const std::size_t b0 = (first + kBlock - 1) / kBlock;
    const std::size_t b1 = last / kBlock;
    if (b0 >= b1) {
        // At most the ends of two blocks.
        const std::size_t cut = (first / kBlock + 1) * kBlock;
        return cut < last ? Combine(StretchExtremes(values, first, cut),
                                    StretchExtremes(values, cut, last))
                          : StretchExtremes(values, first, last);
    }
    const std::size_t g0 = (b0 + kBlocksPerGroup - 1) / kBlocksPerGroup;
    const std::size_t g1 = b1 / kBlocksPerGroup;
    TValueRange range =
        first < b0 * kBlock ? StretchExtremes(values, first, b0 * kBlock) : Blocks[b0];
    const auto addBlocks = [&](std::size_t from, std::size_t to) {
        for (std::size_t b = from; b < to; ++b) {
            range = Combine(range, Blocks[b]);
        }
    };
    if (g0 < g1) {
        addBlocks(b0, g0 * kBlocksPerGroup);
        range = Combine(range, GroupExtremes(g0, g1));
        addBlocks(g1 * kBlocksPerGroup, b1);
    } else {
        addBlocks(b0, b1);
    }
    if (b1 * kBlock < last) {
        range = Combine(range, StretchExtremes(values, b1 * kBlock, last));
    }
    return range;
}

void TValueSummary::PrefetchSummary(std::size_t first, std::size_t last) const {
    last = std::min(last, Count);
    if (first >= last) {
        return;
    }
    constexpr std::size_t kLine = 64;
    // Every line from `from` to `to`, both included.
    const auto lines = [](const void* from, const void* to) {
        const auto* const start = static_cast<const char*>(from);
        const auto bytes = static_cast<std::size_t>(static_cast<const char*>(to) - start);
        for (std::size_t at = 0; at < bytes + kLine; at += kLine) {
            __builtin_prefetch(start + std::min(at, bytes));
        }
    };
    // Only the ends: a whole group between costs a few entries of the small arrays above.
    const std::size_t b0 = first / kBlock;
    const std::size_t b1 = (last - 1) / kBlock;
    const std::size_t head = std::min(b1, (b0 / kBlocksPerGroup + 1) * kBlocksPerGroup - 1);
    const std::size_t tail = std::max(head, b1 / kBlocksPerGroup * kBlocksPerGroup);
    lines(&Blocks[b0], &Blocks[head]);
    lines(&Blocks[tail], &Blocks[b1]);
    lines(&Orders[b0], &Orders[b1]);
    lines(&Stretches[first / kStretch],
          &Stretches[std::min(last - 1, (b0 + 1) * kBlock - 1) / kStretch]);
    lines(&Stretches[std::max(first, b1 * kBlock) / kStretch], &Stretches[(last - 1) / kStretch]);
}

void TValueSummary::Prefetch(const double* values, std::size_t first, std::size_t last) const {
    last = std::min(last, Count);
    if (first >= last) {
        return;
    }
    constexpr std::size_t kLine = 64 / sizeof(double);
    // Values walked one by one: those of a partial stretch.
    const auto walk = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from / kLine * kLine; i < to; i += kLine) {
            __builtin_prefetch(values + i);
        }
    };
    // Whole stretches of a partial block are read at their extremes only.
    const auto stretches = [&](std::size_t from, std::size_t to) {
        for (std::size_t s = from; s < to; ++s) {
            const double* const start = values + s * kStretch;
            __builtin_prefetch(start + Stretches[s].Min);
            __builtin_prefetch(start + Stretches[s].Max);
        }
    };
    // Part of a block: its ends when it is in order, its stretches' extremes and the values
    // around otherwise.
    const auto partialBlock = [&](std::size_t from, std::size_t to) {
        if (from >= to) {
            return;
        }
        if (OrderedFrom(from, to) == from) {
            __builtin_prefetch(values + from);
            __builtin_prefetch(values + to - 1);
            return;
        }
        const std::size_t s0 = (from + kStretch - 1) / kStretch;
        const std::size_t s1 = to / kStretch;
        if (s0 >= s1) {
            walk(from, to);
            return;
        }
        walk(from, s0 * kStretch);
        stretches(s0, s1);
        walk(s1 * kStretch, to);
    };
    // A trailing run over values in order tests their ends and the first values of the
    // stretches between; otherwise it tests the whole stretch around the last value, then walks
    // the values of that stretch and often those of the one before. A range known in order
    // needs none.
    const auto trailingRun = [&] {
        if (const std::size_t from = OrderedFrom(first, last); from < last) {
            __builtin_prefetch(values + from);
            for (std::size_t at = from / kStretch * kStretch + kStretch; at < last;
                 at += kStretch) {
                __builtin_prefetch(values + at);
            }
            __builtin_prefetch(values + last - 1);
            return;
        }
        const std::size_t end = (last - 1) / kStretch;
        stretches(end, end + 1);
        walk(std::max(first, (std::max<std::size_t>(end, 1) - 1) * kStretch), last);
    };
    if (!KnownInOrder(first, last)) {
        trailingRun();
    }
    const std::size_t b0 = (first + kBlock - 1) / kBlock;
    const std::size_t b1 = last / kBlock;
    if (b0 >= b1) {
        const std::size_t cut = (first / kBlock + 1) * kBlock;
        partialBlock(first, std::min(cut, last));
        if (cut < last) {
            partialBlock(cut, last);
        }
        return;
    }
    partialBlock(first, b0 * kBlock);
    partialBlock(b1 * kBlock, last);
}

namespace {

std::size_t CountMissing(const double* first, const double* last) {
    std::size_t missing = 0;
    for (const double* p = first; p < last; ++p) {
        missing += *p != *p;
    }
    return missing;
}

}  // namespace

std::size_t TValueSummary::RangeMissing(const double* values, std::size_t first,
                                        std::size_t last) const {
    if (MissingCount == 0) {
        return 0;
    }
    // Whole blocks from their counts; the values of a partial block only when it has some.
    std::size_t missing = 0;
    for (std::size_t at = first; at < last;) {
        const std::size_t block = at / kBlock;
        const std::size_t end = std::min(last, (block + 1) * kBlock);
        if (BlockMissing[block] > 0) {
            missing += at == block * kBlock && end == (block + 1) * kBlock
                           ? BlockMissing[block]
                           : CountMissing(values + at, values + end);
        }
        at = end;
    }
    return missing;
}

bool TValueSummary::TouchesMissing(std::size_t first, std::size_t last) const {
    if (MissingCount == 0) {
        return false;
    }
    for (std::size_t block = first / kBlock; block <= (last - 1) / kBlock; ++block) {
        if (BlockMissing[block] > 0) {
            return true;
        }
    }
    return false;
}

TValueSums TValueSummary::BlockSums(std::size_t b0, std::size_t b1) const {
    std::size_t missing = 0;
    for (std::size_t b = b0; b < b1; ++b) {
        missing += BlockMissing[b];
    }
    const TBlockSums& upTo = Sums[b1 - 1];
    if (b0 == 0) {
        return {(b1 - b0) * kBlock - missing, upTo.Sum, upTo.Squares};
    }
    const TBlockSums& before = Sums[b0 - 1];
    return {(b1 - b0) * kBlock - missing, upTo.Sum - before.Sum, upTo.Squares - before.Squares};
}

TValueSums TValueSummary::RangeSums(const double* values, std::size_t first,
                                    std::size_t last) const {
    const std::size_t b0 = (first + kBlock - 1) / kBlock;
    const std::size_t b1 = last / kBlock;
    if (b0 >= b1) {
        return SumValues(values + first, values + last, true).Sums;
    }
    const TValueSums head = SumValues(values + first, values + b0 * kBlock, true).Sums;
    const TValueSums whole = BlockSums(b0, b1);
    const TValueSums tail = SumValues(values + b1 * kBlock, values + last, true).Sums;
    return {head.Count + whole.Count + tail.Count, head.Sum + whole.Sum + tail.Sum,
            head.Squares + whole.Squares + tail.Squares};
}

std::size_t TValueSummary::FirstInBlock(const double* values, std::size_t block, double value,
                                        bool largest) const {
    for (std::size_t s = block * (kBlock / kStretch); s < (block + 1) * (kBlock / kStretch); ++s) {
        const TValueRange range = WholeStretch(values, s);
        if ((largest ? range.Max : range.Min) == value) {
            return s * kStretch + (largest ? Stretches[s].Max : Stretches[s].Min);
        }
    }
    return kNone;
}

std::size_t TValueSummary::FirstInBlocks(const double* values, std::size_t b0, std::size_t b1,
                                         double value, bool largest) const {
    const auto holds = [&](const TValueRange& range) {
        return (largest ? range.Max : range.Min) == value;
    };
    for (std::size_t b = b0; b < b1;) {
        // A whole group is passed over when its extremes leave the value out.
        if (b % kBlocksPerGroup == 0 && b + kBlocksPerGroup <= b1 &&
            !holds(Groups[b / kBlocksPerGroup])) {
            b += kBlocksPerGroup;
            continue;
        }
        if (holds(Blocks[b])) {
            return FirstInBlock(values, b, value, largest);
        }
        ++b;
    }
    return kNone;
}

std::size_t TValueSummary::FirstOf(const double* values, std::size_t first, std::size_t last,
                                   double value, bool largest) const {
    const auto find = [&](std::size_t from, std::size_t to) {
        return static_cast<std::size_t>(std::find(values + from, values + to, value) - values);
    };
    const std::size_t b0 = (first + kBlock - 1) / kBlock;
    const std::size_t b1 = last / kBlock;
    if (b0 >= b1) {
        return find(first, last);
    }
    if (const std::size_t at = find(first, b0 * kBlock); at < b0 * kBlock) {
        return at;
    }
    if (const std::size_t at = FirstInBlocks(values, b0, b1, value, largest); at != kNone) {
        return at;
    }
    return find(b1 * kBlock, last);
}

double TValueSummary::SmallestAbove(const double* values, double floor) const {
    double best = std::numeric_limits<double>::quiet_NaN();
    // Each level's extremes: wholly above the floor gives its smallest value, wholly at or
    // below it nothing, and across it the level below is asked.
    const auto take = [&](const TValueRange& range) {
        if (range.Empty() || !(range.Max > floor)) {
            return false;
        }
        if (range.Min > floor) {
            best = best <= range.Min ? best : range.Min;
            return false;
        }
        return true;
    };
    const std::size_t blocks = (Count + kBlock - 1) / kBlock;
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        if (!take(Groups[g])) {
            continue;
        }
        for (std::size_t b = g * kBlocksPerGroup; b < std::min(blocks, (g + 1) * kBlocksPerGroup);
             ++b) {
            if (!take(Blocks[b])) {
                continue;
            }
            for (std::size_t s = b * (kBlock / kStretch);
                 s < (b + 1) * (kBlock / kStretch) && s * kStretch < Count; ++s) {
                if (!take(WholeStretch(values, s))) {
                    continue;
                }
                for (std::size_t i = s * kStretch; i < std::min(Count, (s + 1) * kStretch); ++i) {
                    if (values[i] > floor && !(best <= values[i])) {
                        best = values[i];
                    }
                }
            }
        }
    }
    return best;
}

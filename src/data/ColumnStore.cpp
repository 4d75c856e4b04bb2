#include "data/ColumnStore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this, a block comes from the heap: huge pages would not pay for the mapping.
constexpr std::size_t kMapFrom = 2 * kHugePage;

std::size_t RoundUp(std::size_t n, std::size_t step) {
    return (n + step - 1) / step * step;
}

std::size_t PageSize() {
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Marks a block whose summary the parallel fill left to FinishFill: no real block has Min > Max,
// as values are never NaN.
constexpr TValueRange kUnsummarised = {std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity()};

// Ties keep the earlier value, as a walk from the first value to the last does.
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

TValueRange Scan(const double* first, const double* last) {
    const std::size_t count = static_cast<std::size_t>(last - first);
    if (count < 2 * kLanes) {
        TValueRange range{*first, *first};
        for (const double* p = first + 1; p < last; ++p) {
            Merge(range, *p);
        }
        return range;
    }
    TLanes lanes;
    std::memcpy(lanes.Min, first, sizeof lanes.Min);
    std::memcpy(lanes.Max, first, sizeof lanes.Max);
    const std::size_t whole = count / kLanes * kLanes;
    for (std::size_t i = kLanes; i < whole; i += kLanes) {
        TPair v[kPairs];
        std::memcpy(v, first + i, sizeof v);
        for (std::size_t j = 0; j < kPairs; ++j) {
            lanes.Min[j] = v[j] < lanes.Min[j] ? v[j] : lanes.Min[j];
            lanes.Max[j] = v[j] > lanes.Max[j] ? v[j] : lanes.Max[j];
        }
    }
    TValueRange range{LaneExtreme(lanes.Min, true, first, whole),
                      LaneExtreme(lanes.Max, false, first, whole)};
    for (const double* p = first + whole; p < last; ++p) {
        Merge(range, *p);
    }
    return range;
}

// The extremes of [first, last), not empty, and whether it never decreases.
TValueRange ScanSorted(const double* first, const double* last, bool& sorted) {
    TValueRange range{*first, *first};
    bool ordered = true;
    for (const double* p = first + 1; p < last; ++p) {
        Merge(range, *p);
        ordered &= p[0] >= p[-1];
    }
    sorted = sorted && ordered;
    return range;
}

}  // namespace

void* AllocateColumnMemory(std::size_t bytes) {
    if (bytes < kMapFrom) {
        return ::operator new(bytes);
    }
    if (bytes > std::numeric_limits<std::size_t>::max() - 2 * kHugePage) {
        throw std::bad_alloc();
    }
    // Mapped with a huge page's worth to spare, then trimmed to a 2-MiB aligned start.
    const std::size_t length = RoundUp(bytes, PageSize());
    const std::size_t reserved = length + kHugePage;
    void* const mapping =
        ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto base = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t start = RoundUp(base, kHugePage);
    if (start > base) {
        ::munmap(mapping, start - base);
    }
    if (base + reserved > start + length) {
        ::munmap(reinterpret_cast<void*>(start + length), base + reserved - (start + length));
    }
#ifdef MADV_HUGEPAGE
    // The whole block, as one mapping, which mremap can grow: a partly used last huge page lies
    // past the mapping's end, where no huge page can be placed, so it costs nothing more.
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(start);
}

void FreeColumnMemory(void* memory, std::size_t bytes) noexcept {
    if (bytes < kMapFrom) {
        ::operator delete(memory);
    } else {
        ::munmap(memory, RoundUp(bytes, PageSize()));
    }
}

void* GrowColumnMemory(void* memory, std::size_t bytes, std::size_t newBytes, std::size_t used) {
    if (bytes < kMapFrom) {
        void* const grown = AllocateColumnMemory(newBytes);
        if (used > 0) {
            std::memcpy(grown, memory, used);
        }
        FreeColumnMemory(memory, bytes);
        return grown;
    }
    // The pages move into a block laid out as a new one is, 2-MiB aligned and advised.
    void* const target = AllocateColumnMemory(newBytes);
    void* const grown = ::mremap(memory, RoundUp(bytes, PageSize()), RoundUp(newBytes, PageSize()),
                                 MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (grown == MAP_FAILED) {
        FreeColumnMemory(target, newBytes);
        throw std::bad_alloc();
    }
    return grown;
}

TColumnValues::TColumnValues(const TColumnValues& other) {
    if (other.Size > 0) {
        Values = static_cast<double*>(AllocateColumnMemory(other.Size * sizeof(double)));
        Capacity = other.Size;
        Size = other.Size;
        std::memcpy(Values, other.Values, Size * sizeof(double));
    }
}

void TColumnValues::Release() noexcept {
    if (Values != nullptr) {
        FreeColumnMemory(Values, Capacity * sizeof(double));
    }
}

void TColumnValues::Grow(std::size_t atLeast) {
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max() / sizeof(double) / 2;
    if (atLeast > kMost) {
        throw std::bad_array_new_length();
    }
    const std::size_t capacity = std::max({atLeast, 2 * Capacity, std::size_t{16}});
    Values = static_cast<double*>(
        Values == nullptr ? AllocateColumnMemory(capacity * sizeof(double))
                          : GrowColumnMemory(Values, Capacity * sizeof(double),
                                             capacity * sizeof(double), Size * sizeof(double)));
    Capacity = capacity;
}

void TColumnValues::resize(std::size_t count) {
    if (count > Capacity) {
        Grow(count);
    }
    Size = count;
}

void TDdoubleColl::Add(double value) {
    const std::size_t i = Items.size();
    PrefixNonDecreasing = NonDecreasing;
    PrefixKnown = true;
    Items.push_back(value);
    if (i % kStretch == 0) {
        Stretches.push_back({});
    } else {
        TStretch& stretch = Stretches.back();
        const double* const start = Items.data() + (i - i % kStretch);
        const auto at = static_cast<std::uint8_t>(i % kStretch);
        stretch.Min = value < start[stretch.Min] ? at : stretch.Min;
        stretch.Max = value > start[stretch.Max] ? at : stretch.Max;
    }
    if (i % kBlock != 0) {
        TStretch& stretch = Stretches.back();
        stretch.Rising = stretch.Rising && value >= Items[i - 1];
        stretch.Falling = stretch.Falling && value <= Items[i - 1];
    }
    if (i == 0) {
        Summary = {value, value};
    } else {
        Merge(Summary, value);
        NonDecreasing = NonDecreasing && value >= Items[i - 1];
    }
    if (i % kBlock == 0) {
        Blocks.push_back({value, value});
        TBlockOrder order;
        order.EntryRising = i == 0 || value >= Items[i - 1];
        order.EntryFalling = i == 0 || value <= Items[i - 1];
        BlockOrders.push_back(order);
    } else {
        Merge(Blocks.back(), value);
        TBlockOrder& order = BlockOrders.back();
        order.Rising = order.Rising && value >= Items[i - 1];
        order.Falling = order.Falling && value <= Items[i - 1];
    }
    if (i % kGroup == 0) {
        Groups.push_back({value, value});
    } else {
        Merge(Groups.back(), value);
    }
    if ((i + 1) % kGroup == 0) {
        AddSpans();
    }
}

// Called when group Groups.size() - 1 has just completed: adds every span that ends with it.
void TDdoubleColl::AddSpans() {
    const std::size_t complete = Groups.size();
    for (std::size_t k = 1; (std::size_t{1} << k) <= complete; ++k) {
        if (Spans.size() < k) {
            Spans.emplace_back();
        }
        const std::vector<TValueRange>& below = k == 1 ? Groups : Spans[k - 2];
        const std::size_t i = complete - (std::size_t{1} << k);
        Spans[k - 1].push_back(Combine(below[i], below[i + (std::size_t{1} << (k - 1))]));
    }
}

// The whole groups [first, last), not empty: two spans that overlap.
TValueRange TDdoubleColl::GroupExtremes(std::size_t first, std::size_t last) const {
    const std::size_t k = std::bit_width(last - first) - 1;
    if (k == 0) {
        return Groups[first];
    }
    const std::vector<TValueRange>& spans = Spans[k - 1];
    return Combine(spans[first], spans[last - (std::size_t{1} << k)]);
}

// Stretch `stretch` of the values: the positions of its extremes and its order.
TDdoubleColl::TStretch TDdoubleColl::SummariseStretch(std::size_t stretch) const {
    const std::size_t from = stretch * kStretch;
    const std::size_t count = std::min(kStretch, Items.size() - from);
    const double* const start = Items.data() + from;
    std::size_t min = 0;
    std::size_t max = 0;
    bool rising = true;
    bool falling = true;
    for (std::size_t j = 1; j < count; ++j) {
        const double value = start[j];
        min = value < start[min] ? j : min;
        max = value > start[max] ? j : max;
        rising &= value >= start[j - 1];
        falling &= value <= start[j - 1];
    }
    if (from % kBlock != 0) {
        rising &= start[0] >= start[-1];
        falling &= start[0] <= start[-1];
    }
    TStretch entry;
    entry.Min = static_cast<std::uint8_t>(min);
    entry.Max = static_cast<std::uint8_t>(max);
    entry.Rising = rising;
    entry.Falling = falling;
    return entry;
}

// The smallest i in [first, last), not empty, from which the values up to last are in order as
// their stretches' entries say, within the block of the value before last; last when the entry
// of that value's stretch says nothing.
std::size_t TDdoubleColl::OrderedFrom(std::size_t first, std::size_t last) const {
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

TDdoubleColl::TOrder TDdoubleColl::StretchOrder(std::size_t first, std::size_t last) const {
    TOrder order{true, true};
    for (std::size_t s = first / kStretch; s <= (last - 1) / kStretch; ++s) {
        order.Rising = order.Rising && Stretches[s].Rising;
        order.Falling = order.Falling && Stretches[s].Falling;
    }
    return order;
}

TDdoubleColl::TBlockOrder TDdoubleColl::SummariseOrder(std::size_t block) const {
    const std::size_t from = block * kBlock;
    const TOrder order = StretchOrder(from, std::min(Items.size(), from + kBlock));
    TBlockOrder entry;
    entry.Rising = order.Rising;
    entry.Falling = order.Falling;
    entry.EntryRising = block == 0 || Items[from] >= Items[from - 1];
    entry.EntryFalling = block == 0 || Items[from] <= Items[from - 1];
    return entry;
}

bool TDdoubleColl::KnownInOrder(std::size_t first, std::size_t last) const {
    const std::size_t b0 = first / kBlock;
    const std::size_t b1 = (last - 1) / kBlock;
    TOrder order = StretchOrder(first, std::min(last, (b0 + 1) * kBlock));
    for (std::size_t b = b0 + 1; b <= b1 && (order.Rising || order.Falling); ++b) {
        const TBlockOrder block = BlockOrders[b];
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
TValueRange TDdoubleColl::StretchExtremes(std::size_t first, std::size_t last) const {
    const double* const values = Items.data();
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
    TValueRange range =
        first < s0 * kStretch ? Scan(values + first, values + s0 * kStretch) : WholeStretch(s0);
    for (std::size_t s = s0; s < s1; ++s) {
        range = Combine(range, WholeStretch(s));
    }
    if (s1 * kStretch < last) {
        range = Combine(range, Scan(values + s1 * kStretch, values + last));
    }
    return range;
}

TValueRange TDdoubleColl::RangeExtremes(std::size_t first, std::size_t last) const {
    // The whole blocks [b0, b1) and the whole groups [g0, g1) among them.
    const std::size_t b0 = (first + kBlock - 1) / kBlock;
    const std::size_t b1 = last / kBlock;
    if (b0 >= b1) {
        // At most the ends of two blocks.
        const std::size_t cut = (first / kBlock + 1) * kBlock;
        return cut < last ? Combine(StretchExtremes(first, cut), StretchExtremes(cut, last))
                          : StretchExtremes(first, last);
    }
    constexpr std::size_t kBlocksPerGroup = kGroup / kBlock;
    const std::size_t g0 = (b0 + kBlocksPerGroup - 1) / kBlocksPerGroup;
    const std::size_t g1 = b1 / kBlocksPerGroup;
    TValueRange range = first < b0 * kBlock ? StretchExtremes(first, b0 * kBlock) : Blocks[b0];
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
        range = Combine(range, StretchExtremes(b1 * kBlock, last));
    }
    return range;
}

void TDdoubleColl::PrefetchSummary(std::size_t first, std::size_t last) const {
    last = std::min(last, Items.size());
    if (first >= last) {
        return;
    }
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kBlocksPerGroup = kGroup / kBlock;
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
    lines(&BlockOrders[b0], &BlockOrders[b1]);
    lines(&Stretches[first / kStretch],
          &Stretches[std::min(last - 1, (b0 + 1) * kBlock - 1) / kStretch]);
    lines(&Stretches[std::max(first, b1 * kBlock) / kStretch], &Stretches[(last - 1) / kStretch]);
}

void TDdoubleColl::Prefetch(std::size_t first, std::size_t last) const {
    last = std::min(last, Items.size());
    if (first >= last) {
        return;
    }
    constexpr std::size_t kLine = 64 / sizeof(double);
    const double* const values = Items.data();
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

// Block `block` of the filled values: the positions of its stretches' extremes, and its own
// extremes. Clears `sorted` when the block decreases somewhere.
TValueRange TDdoubleColl::SummariseBlock(std::size_t block, bool& sorted) {
    const std::size_t end = std::min(Items.size(), (block + 1) * kBlock);
    bool ordered = true;
    TValueRange range;
    for (std::size_t s = block * kBlock / kStretch; s * kStretch < end; ++s) {
        Stretches[s] = SummariseStretch(s);
        const TValueRange extremes = WholeStretch(s);
        range = s * kStretch == block * kBlock ? extremes : Combine(range, extremes);
        // A rising stretch rises from the block's value before it.
        ordered = ordered && Stretches[s].Rising;
    }
    sorted = sorted && ordered;
    return range;
}

std::span<double> TDdoubleColl::ResizeForFill(std::size_t count) {
    Items.resize(count);
    PrefixKnown = false;
    Stretches.resize((count + kStretch - 1) / kStretch);
    Blocks.assign((count + kBlock - 1) / kBlock, kUnsummarised);
    BlockOrders.resize(Blocks.size());
    Groups.clear();
    Spans.clear();
    return Items;
}

bool TDdoubleColl::SummariseFill(std::size_t first, std::size_t last) {
    bool sorted = true;
    if (first >= last) {
        return sorted;
    }
    const double* const values = Items.data();
    const std::size_t size = Items.size();
    // The blocks wholly inside the range, the column's short last block included.
    const std::size_t b0 = (first + kBlock - 1) / kBlock;
    const std::size_t b1 = last == size ? (last + kBlock - 1) / kBlock : last / kBlock;
    if (b0 >= b1) {
        ScanSorted(values + first, values + last, sorted);
        return sorted;
    }
    if (first < b0 * kBlock) {
        ScanSorted(values + first, values + b0 * kBlock + 1, sorted);
    }
    for (std::size_t b = b0; b < b1; ++b) {
        const std::size_t end = std::min(size, (b + 1) * kBlock);
        Blocks[b] = SummariseBlock(b, sorted);
        // The pair across the block's end.
        sorted = sorted && (end == last || values[end] >= values[end - 1]);
    }
    if (b1 * kBlock < last) {
        ScanSorted(values + b1 * kBlock, values + last, sorted);
    }
    return sorted;
}

void TDdoubleColl::FinishFill(bool rangesNonDecreasing) {
    const std::size_t size = Items.size();
    NonDecreasing = rangesNonDecreasing;
    for (std::size_t b = 0; b < Blocks.size(); ++b) {
        if (Blocks[b].Min > Blocks[b].Max) {
            Blocks[b] = SummariseBlock(b, NonDecreasing);
        }
        // Every block in order, and each one's largest at most the next one's smallest.
        NonDecreasing = NonDecreasing && (b == 0 || Blocks[b - 1].Max <= Blocks[b].Min);
        // With every value written, the step into each block can be read.
        BlockOrders[b] = SummariseOrder(b);
    }
    constexpr std::size_t kBlocksPerGroup = kGroup / kBlock;
    Groups.clear();
    Spans.clear();
    for (std::size_t b = 0; b < Blocks.size(); ++b) {
        if (b % kBlocksPerGroup == 0) {
            Groups.push_back(Blocks[b]);
        } else {
            Groups.back() = Combine(Groups.back(), Blocks[b]);
        }
        const std::size_t end = std::min(size, (b + 1) * kBlock);
        if (end % kGroup == 0) {
            AddSpans();
        }
    }
    Summary = {};
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        Summary = g == 0 ? Groups[0] : Combine(Summary, Groups[g]);
    }
}

void TDdoubleColl::ReplaceLast(double value) {
    const std::size_t n = Items.size();
    const std::size_t i = n - 1;
    if (n == 1) {
        Items.back() = value;
        Stretches.back() = {};
        BlockOrders.back() = {};
        Summary = Blocks.back() = Groups.back() = {value, value};
        NonDecreasing = PrefixNonDecreasing = PrefixKnown = true;
        return;
    }
    const double* const values = Items.data();
    if (!PrefixKnown) {
        // Only a column in order up to a last value that breaks it needs the walk, once.
        PrefixNonDecreasing =
            NonDecreasing || (values[i] < values[i - 1] && std::is_sorted(values, values + i));
        PrefixKnown = true;
    }
    Items.back() = value;
    NonDecreasing = PrefixNonDecreasing && value >= values[i - 1];

    // The last stretch from its values, the last block from its stretches, the last group from
    // its blocks; ties keep the earlier, as Add does.
    const std::size_t s = i / kStretch;
    Stretches.back() = SummariseStretch(s);
    const std::size_t firstStretch = i / kBlock * (kBlock / kStretch);
    TValueRange block = WholeStretch(firstStretch);
    for (std::size_t t = firstStretch + 1; t <= s; ++t) {
        block = Combine(block, WholeStretch(t));
    }
    Blocks.back() = block;
    BlockOrders.back() = SummariseOrder(Blocks.size() - 1);
    constexpr std::size_t kBlocksPerGroup = kGroup / kBlock;
    const std::size_t firstBlock = i / kGroup * kBlocksPerGroup;
    TValueRange group = Blocks[firstBlock];
    for (std::size_t b = firstBlock + 1; b < Blocks.size(); ++b) {
        group = Combine(group, Blocks[b]);
    }
    Groups.back() = group;
    const std::size_t complete = n / kGroup;
    if (n % kGroup == 0) {
        // The value completed its group: the spans ending with that group are made again.
        for (std::size_t k = 1; (std::size_t{1} << k) <= complete; ++k) {
            Spans[k - 1].pop_back();
        }
        AddSpans();
    }
    Summary = complete == 0 ? Groups.back() : GroupExtremes(0, complete);
    if (complete > 0 && n % kGroup != 0) {
        Summary = Combine(Summary, Groups.back());
    }
}

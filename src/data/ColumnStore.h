#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/ColumnMemory.h"
#include "data/ColumnSummary.h"

// The rows that some values of a column take under a monotone map to rows (a curve's pixel
// rows). Before: the extremes of the rows of the values before the run at the end whose rows are
// Last's, or Last when that run is all of them; they hold the first value's row, but rows
// strictly between it and Last may be left out (so values in order answer with the first
// value's row alone, without looking for that run). Broken: some of the values may be missing,
// and the rest is not given; they are then to be walked one by one.
struct TRangeRows {
    int Lo;  // the rows of all the values
    int Hi;
    int Last;  // the row of the last value
    int BeforeLo;
    int BeforeHi;
    bool Broken = false;
};

// One column: its values, and their summary, which the windows read instead of walking every
// value. Values are only ever appended, then summarised from where the summary ended: adding
// one, following a file, filling in parallel; replacing the last value is dropping it and
// appending. Where the values lie is its business: a reader gets them as a span, or asks a
// question about a range of them.
class TDdoubleColl {
  public:
    static constexpr std::size_t kStretch = TValueSummary::kStretch;
    static constexpr std::size_t kBlock = TValueSummary::kBlock;
    static constexpr std::size_t kGroup = TValueSummary::kGroup;

    TDdoubleColl() = default;
    // A column whose values and summary were kept apart, as a cache file keeps them; the
    // summary must be that of these values.
    TDdoubleColl(TColumnArray<double> values, TValueSummary summary)
        : Items(std::move(values)), Summary(std::move(summary)) {}

    void Add(double value) {
        Items.push_back(value);
        Summary.Summarise(Items.data(), Items.size());
    }
    // Appends values that are not this column's own.
    void Append(std::span<const double> values);
    // Replaces the last value, which must exist; costs at most a block's values and a group's
    // blocks of summary, whatever the column's length.
    void ReplaceLast(double value) {
        Items.pop_back();
        Summary.Rewind(Items.size());
        Add(value);
    }

    std::size_t GetItemsInContainer() const { return Items.size(); }
    // Whether some values lie in a file's pages, mapped read-only.
    bool IsMapped() const { return Items.IsMapped(); }
    const TValueSummary& ValueSummary() const { return Summary; }
    double operator[](std::size_t i) const { return Items[i]; }
    std::span<const double> Values() const { return Items; }

    // The smallest and largest value of the column, missing values left out; both 0 when no
    // value is present.
    TValueRange Extremes() const { return Summary.Extremes(); }
    // Whether every value is present and at least the one before it, so that a search may
    // halve them; true for no value and for one present value.
    bool IsNonDecreasing() const { return Summary.NonDecreasing(); }
    // How many values are missing (NaN).
    std::size_t MissingCount() const { return Summary.Missing(); }
    // The queries of TValueSummary, over this column's values.
    TValueRange RangeExtremes(std::size_t first, std::size_t last) const {
        return Summary.RangeExtremes(Items.data(), first, last);
    }
    std::size_t RangeMissing(std::size_t first, std::size_t last) const {
        return Summary.RangeMissing(Items.data(), first, last);
    }
    TValueSums RangeSums(std::size_t first, std::size_t last) const {
        return Summary.RangeSums(Items.data(), first, last);
    }
    std::size_t FirstOf(std::size_t first, std::size_t last, double value, bool largest) const {
        return Summary.FirstOf(Items.data(), first, last, value, largest);
    }
    double SmallestAbove(double floor) const { return Summary.SmallestAbove(Items.data(), floor); }
    template <class InRun>
    std::size_t TrailingRun(std::size_t first, std::size_t last, InRun inRun) const {
        return Summary.TrailingRun(Items.data(), first, last, inRun);
    }
    bool KnownInOrder(std::size_t first, std::size_t last) const {
        return Summary.KnownInOrder(first, last);
    }
    void PrefetchSummary(std::size_t first, std::size_t last) const {
        Summary.PrefetchSummary(first, last);
    }
    void Prefetch(std::size_t first, std::size_t last) const {
        Summary.Prefetch(Items.data(), first, last);
    }
    // The rows of the values [first, last), not empty, under `row`, a map from values to rows
    // that never decreases or never increases; Broken when a block they touch holds a missing
    // value.
    template <class Row>
    TRangeRows Rows(std::size_t first, std::size_t last, Row row) const;
    // The same, given the extremes of those values, one present at least: a last row strictly
    // between theirs needs no search for the run that ends on it.
    template <class Row>
    TRangeRows Rows(std::size_t first, std::size_t last, Row row, const TValueRange& range) const;

    // The parallel fill. ResizeForFill sizes the column once, to `count` values; the new values
    // are uninitialised and the callers write every one of them through the returned span. Each
    // caller may then hand the range it wrote to SummariseFill, which may run on several threads
    // at once for disjoint ranges. FinishFill summarises the rest once every value is written.
    std::span<double> ResizeForFill(std::size_t count) {
        Items.resize(count);
        Summary.Reserve(count);
        return Items;
    }
    // Gives the column, before ResizeForFill, elements to be filled in place, such as pages of
    // a file mapped writable: ResizeForFill to their count then keeps them.
    void PlaceForFill(TColumnArray<double> values) { Items = std::move(values); }
    void SummariseFill(std::size_t first, std::size_t last) {
        Summary.SummariseBlocks(Items.data(), Items.size(), first, last);
    }
    void FinishFill() { Summary.Summarise(Items.data(), Items.size()); }

  private:
    TColumnArray<double> Items;
    TValueSummary Summary;
};

template <class Row>
TRangeRows TDdoubleColl::Rows(std::size_t first, std::size_t last, Row row) const {
    if (Summary.TouchesMissing(first, last)) {
        return {0, 0, 0, 0, 0, true};
    }
    const int lastRow = row(Items[last - 1]);
    if (KnownInOrder(first, last)) {
        // The rows run from the first value's to the last's, and those before the last's run
        // lie from the first's up to short of the last's.
        const int firstRow = row(Items[first]);
        return {std::min(firstRow, lastRow), std::max(firstRow, lastRow), lastRow, firstRow,
                firstRow};
    }
    const std::size_t tail =
        TrailingRun(first, last - 1, [&](double y) { return row(y) == lastRow; });
    if (tail == first) {
        return {lastRow, lastRow, lastRow, lastRow, lastRow};
    }
    // The map is monotone: the rows of the extremes, swapped by a decreasing map.
    const TValueRange before = RangeExtremes(first, tail);
    const int a = row(before.Min);
    const int b = row(before.Max);
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    return {std::min(lo, lastRow), std::max(hi, lastRow), lastRow, lo, hi};
}

template <class Row>
TRangeRows TDdoubleColl::Rows(std::size_t first, std::size_t last, Row row,
                              const TValueRange& range) const {
    const int lastRow = row(Items[last - 1]);
    const int a = row(range.Min);
    const int b = row(range.Max);
    if (std::min(a, b) < lastRow && lastRow < std::max(a, b) &&
        !Summary.TouchesMissing(first, last)) {
        // Neither extreme's row is the last's, so values before that run reach both.
        return {std::min(a, b), std::max(a, b), lastRow, std::min(a, b), std::max(a, b)};
    }
    return Rows(first, last, row);
}

struct TColumnStore {
    std::vector<std::string> Names;  // Names[i] names Columns[i]
    std::vector<TDdoubleColl> Columns;
};

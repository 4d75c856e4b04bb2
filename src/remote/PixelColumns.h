// A view of a table drawn from per-pixel-column summaries: the first, last, lowest and highest
// sample of each pixel column (M4, Jugel et al., VLDB 2014), which the server computes next to
// the data, plus, where those four cannot tell the picture, a few more rows.
//
// A column is the logical abscissa the picture's mapping gives a time, exactly as the drawing
// truncates it, so that the curve through the samples lights the pixels of the curve through
// every row. Within a column a line lights the rows between its lowest and highest point; what
// the four samples may miss is whether the last row is lit before the column's last point, which
// only matters where no line leaves the column (the curve ends there, or its next point lies
// outside the clip box): there the earliest row on the last row and the latest row off it tell.
// A column the clip box cuts through lights what its rows inside the box do, which no summary
// tells: such a column is read whole, within a budget of rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/ColumnStore.h"
#include "framework/Geometry.h"
#include "framework/WinTypes.h"

// The most pixel columns a view may ask for: a picture 65,536 pixels wide.
inline constexpr int kMaxPixelColumns = 1 << 16;

// The most columns a query of details lists, which keeps its text well within the server's
// limit on a query's size (256 KiB by default).
inline constexpr std::size_t kMaxDetailColumns = 4096;

// What a view asks for: the columns [Clip.left, Clip.right) of a picture's mapping, drawn within
// the rows [Clip.top, Clip.bottom): the clip box in logical coordinates.
struct TViewColumns {
    TLogicalMapping Mapping;
    TRect Clip;
    // Added to every time before it is mapped: a curve drawn shifted in x.
    double XOffset = 0;
    // The column of time `t`.
    int X(double t) const { return Mapping.X(t + XOffset); }
    // Whether a server can be asked: an abscissa scale that is positive and finite, and between
    // 1 and kMaxPixelColumns columns.
    bool CanAsk() const;
    friend bool operator==(const TViewColumns& a, const TViewColumns& b) {
        const TLogicalMapping& m = a.Mapping;
        const TLogicalMapping& n = b.Mapping;
        return m.XScale == n.XScale && m.YScale == n.YScale && m.BaseX == n.BaseX &&
               m.BaseY == n.BaseY && a.Clip == b.Clip && a.XOffset == b.XOffset;
    }
};

// The smallest closed range of times certain to hold every time of the columns [left, right),
// from a little before to a little after, before `offset` is added to them to be mapped; a side
// the mapping saturates is infinite.
struct TTimeRange {
    double Low = 0;
    double High = 0;
};
TTimeRange TimesOfColumns(const TLogicalMapping& mapping, int left, int right, double offset = 0);

struct TSample {
    double T = 0;
    double V = 0;
    friend bool operator==(const TSample&, const TSample&) = default;
};

// One pixel column, as the server summarises its rows.
struct TColumnSummary {
    int X = 0;
    std::uint64_t Count = 0;
    TSample First;
    TSample Last;
    TSample Lowest;   // the smallest value
    TSample Highest;  // the largest value
};

// Orders the summaries by column and checks them against the view: each column in the view at
// most once, each sample finite and in its column, the first and last at the ends of the times,
// the lowest and highest at the ends of the values, the count at least the samples. False for
// anything else, which no server computing them could give.
bool CheckSummaries(std::vector<TColumnSummary>& columns, const TViewColumns& view);

// A column ending the curve where the summary cannot tell whether its last row is lit, with the
// row of its last sample.
struct TLastRow {
    int X = 0;
    int Row = 0;
};

// For a TLastRow: the rows on its row and the earliest of them, the rows off it and the latest.
struct TLastRowDetail {
    int X = 0;
    std::uint64_t OnRow = 0;
    TSample EarliestOnRow;
    std::uint64_t OffRow = 0;
    TSample LatestOffRow;  // meaningful when OffRow > 0
};

// What a view needs beyond the summaries.
struct TDetailPlan {
    std::vector<int> RowColumns;  // columns read whole, in order
    std::uint64_t Rows = 0;       // the rows they hold
    TTimeRange RowTimes;          // from the first time to the last of those columns
    std::vector<TLastRow> LastRows;
    TTimeRange LastRowTimes;
    // Some column the clip box cuts through holds more rows than the budget left: it is drawn
    // from its summary, which may light other pixels there than every row would.
    bool Approximate = false;
    bool Empty() const { return RowColumns.empty() && LastRows.empty(); }
};
// `columns` as CheckSummaries leaves them. Columns the clip box cuts are read whole, fewest rows
// first, while their rows fit in `rowBudget`; each list holds at most kMaxDetailColumns.
TDetailPlan PlanDetails(std::span<const TColumnSummary> columns, const TViewColumns& view,
                        std::uint64_t rowBudget);

// The rows of the plan's RowColumns, in time order: exactly the rows the summaries counted.
bool CheckRows(std::span<const TSample> rows, std::span<const TColumnSummary> columns,
               const TDetailPlan& plan, const TViewColumns& view);
// Orders the details by column; one for each of the plan's LastRows, consistent with its
// column's summary.
bool CheckLastRows(std::vector<TLastRowDetail>& details, std::span<const TColumnSummary> columns,
                   const TDetailPlan& plan, const TViewColumns& view);

// The curve to draw: column by column, its rows when read, else its samples and details, in
// time order, each point once.
void AssembleCurve(std::span<const TColumnSummary> columns, const TDetailPlan& plan,
                   std::span<const TSample> rows, std::span<const TLastRowDetail> details,
                   TDdoubleColl& times, TDdoubleColl& values);

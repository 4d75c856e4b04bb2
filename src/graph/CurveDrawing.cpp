#include "graph/CurveDrawing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "data/ColumnSweep.h"
#include "framework/Segments.h"

namespace {

bool IsFinite(const TDdoubleColl& column) {
    const TValueRange r = column.Extremes();
    return std::isfinite(r.Min) && std::isfinite(r.Max);
}

// Walks a curve whose logical abscissa never decreases one pixel column at a time.
class TSortedCurve {
  public:
    TSortedCurve(TDC& dc, const TRect& clip, const TDdoubleColl& xs, const TDdoubleColl& ys,
                 const TPictureMapping& mapping, std::size_t n)
        : Clip(clip), Xs(xs), Ys(ys), Mapping(mapping), N(n), Line(dc, true) {}

    void Draw() {
        // Points left or right of the clip box are in no drawn pair; on a logarithmic abscissa
        // neither are those at or below zero once shifted, which come first (a sum of two
        // doubles is zero only when they are opposite: those above -XOffset are placed).
        const std::span<const double> xs = Xs.Values().first(N);
        const std::size_t placed =
            Mapping.Log.X ? std::upper_bound(xs.begin(), xs.end(), -Mapping.XOffset) - xs.begin()
                          : 0;
        TColumnSweep columns(
            Xs, Ys, N, [this](double x) { return Mapping.X(x); },
            [this](double y) { return Mapping.Y(y); }, Clip.left, std::int64_t(Clip.right) - 1,
            placed);
        // On a logarithmic ordinate, values at or below zero break the curve as missing ones do.
        const bool unplaced = Mapping.Log.Y && !(Ys.Extremes().Min > 0);
        bool previousInside = false;  // whether the point before is placed and inside
        decltype(columns)::TRun column;
        while (columns.Next(column)) {
            const int x = int(column.Key);
            const TRangeRows& rows = column.Rows;
            const bool placed =
                !rows.Broken &&
                !(unplaced && !(Ys.RangeExtremes(column.First, column.Last).Min > 0));
            if (placed && rows.Lo >= Clip.top && rows.Hi < Clip.bottom) {
                Column(x, column.First, rows, previousInside);
                previousInside = true;
            } else if (placed && (rows.Hi < Clip.top || rows.Lo >= Clip.bottom)) {
                Line.End();
                previousInside = false;
            } else {
                Cut(x, column.First, column.Last, previousInside);
            }
        }
        Line.End();
    }

  private:
    // The rows [first, last) of column x, which an edge of the clip box may cut, or which may
    // hold values without a place: halved at the coarsest stretch boundary between them, each
    // half answered from its extremes where they lie wholly inside or wholly outside, so that
    // only the stretches an edge cuts, and the blocks with a missing value, are walked.
    void Cut(int x, std::size_t first, std::size_t last, bool& previousInside) {
        const std::size_t middle = Middle(first, last);
        if (middle == first) {
            Walk(x, first, last, previousInside);
            return;
        }
        Part(x, first, middle, previousInside);
        Part(x, middle, last, previousInside);
    }

    // The coarsest stretch boundary strictly between first and last, or first when there is
    // none: the highest bit where first and last - 1 differ gives it.
    static std::size_t Middle(std::size_t first, std::size_t last) {
        const std::size_t step = std::bit_floor(first ^ (last - 1));
        return step < TDdoubleColl::kStretch ? first : (last - 1) & ~(step - 1);
    }

    void Part(int x, std::size_t first, std::size_t last, bool& previousInside) {
        const TValueRange range = Ys.RangeExtremes(first, last);
        // On a logarithmic ordinate the values at or below zero have no place.
        if (range.Empty() || (Mapping.Log.Y && !(range.Max > 0))) {
            Line.End();  // no point of it is placed
            previousInside = false;
            return;
        }
        const int a = Mapping.Y(range.Min);
        const int b = Mapping.Y(range.Max);
        const bool placed = !Mapping.Log.Y || range.Min > 0;
        if (placed && (std::max(a, b) < Clip.top || std::min(a, b) >= Clip.bottom)) {
            Line.End();  // every point placed lies outside, and the rest have no place
            previousInside = false;
            return;
        }
        if (placed && std::min(a, b) >= Clip.top && std::max(a, b) < Clip.bottom) {
            const TRangeRows rows = Ys.Rows(
                first, last, [this](double y) { return Mapping.Y(y); }, range);
            if (!rows.Broken) {
                Column(x, first, rows, previousInside);
                previousInside = true;
                return;
            }
            // The missing values of a block are found by walking it.
            if (first / TDdoubleColl::kBlock == (last - 1) / TDdoubleColl::kBlock) {
                Walk(x, first, last, previousInside);
                return;
            }
        }
        Cut(x, first, last, previousInside);
    }

    // Partly inside, or with values that have no place: the pairs of placed points that stay
    // inside, one by one.
    void Walk(int x, std::size_t first, std::size_t last, bool& previousInside) {
        for (std::size_t i = first; i < last; ++i) {
            const double y = Ys[i];
            const TPoint p{x, Mapping.Y(y)};
            const bool inside = Mapping.PlacedY(y) && p.y >= Clip.top && p.y < Clip.bottom;
            if (!inside) {
                Line.End();
            } else if (previousInside) {
                Line.Next(p);
            } else {
                Line.Start(p);
            }
            previousInside = inside;
        }
    }

    int Y(std::size_t i) const { return Mapping.Y(Ys[i]); }

    // Points of column x from `first` on, `rows` their rows, all inside the clip box: every
    // pair of them is drawn, and so is the pair coming in when the point before is inside too,
    // in the column before or earlier in this one.
    void Column(int x, std::size_t first, const TRangeRows& rows, bool connected) {
        const TPoint start{x, Y(first)};
        if (connected) {
            Line.Next(start);
        } else {
            Line.Start(start);
        }
        if (rows.Lo == rows.Hi) {
            return;  // one row: its lines have no length
        }
        // The joined run needs the extremes of its points but the last, once repeats of the
        // last point (lines of no length) are left out; rows between the first and the last
        // change nothing in it.
        Line.Column(rows.BeforeLo, rows.BeforeHi, rows.Last);
    }

    const TRect& Clip;
    const TDdoubleColl& Xs;
    const TDdoubleColl& Ys;
    const TPictureMapping& Mapping;
    const std::size_t N;
    TCurvePolyline Line;
};

}  // namespace

void DrawClippedCurve(TDC& dc, const TRect& clip, const TDdoubleColl& xs, const TDdoubleColl& ys,
                      const TPictureMapping& mapping, bool points) {
    const std::size_t n = std::min(xs.GetItemsInContainer(), ys.GetItemsInContainer());
    // The mapping is monotone for finite values, which are all the loader gives; an abscissa
    // with a missing value is not in order, and is walked.
    const TLogicalMapping& linear = mapping.Logical;
    const bool sorted = n >= 2 && xs.IsNonDecreasing() && linear.XScale > 0 &&
                        std::isfinite(linear.XScale) && IsFinite(xs) && IsFinite(ys) &&
                        std::isfinite(linear.YScale);
    if (points || !sorted || !dc.CanJoinLines() || clip.IsEmpty()) {
        DrawClippedPairs(dc, clip, xs.Values(), ys.Values(), mapping, points);
        return;
    }
    TSortedCurve(dc, clip, xs, ys, mapping, n).Draw();
}

void DrawClippedPairs(TDC& dc, const TRect& clip, std::span<const double> xs,
                      std::span<const double> ys, const TPictureMapping& mapping, bool points) {
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 2) {
        return;
    }
    auto point = [&](std::size_t i) { return mapping.ToLogical(xs[i], ys[i]); };
    // A missing value is no point, nor is one at or below zero on a logarithmic axis: the pairs
    // on either side of it are left out.
    auto present = [&](std::size_t i) { return mapping.PlacedX(xs[i]) && mapping.PlacedY(ys[i]); };
    TCurvePolyline line(dc, !points && dc.CanJoinLines());
    // Pixels go out in batches, without an allocation per paint or per point.
    std::array<TPoint, 1024> pixels;
    std::size_t count = 0;
    bool chain = false;  // whether the pair before was drawn
    TPoint a = point(0);
    bool aInside = present(0) && clip.Contains(a);
    for (std::size_t i = 1; i < n; ++i) {
        const TPoint b = point(i);
        const bool bInside = present(i) && clip.Contains(b);
        if (aInside && bInside) {
            if (points) {
                pixels[count++] = a;
                if (count == pixels.size()) {
                    dc.SetPixels(TColor(0, 0, 0), pixels);
                    count = 0;
                }
            } else {
                if (!chain) {
                    line.Start(a);
                }
                line.Next(b);
            }
            chain = true;
        } else if (chain) {
            line.End();
            chain = false;
        }
        a = b;
        aInside = bInside;
    }
    line.End();
    dc.SetPixels(TColor(0, 0, 0), {pixels.data(), count});
}

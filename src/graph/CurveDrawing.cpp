#include "graph/CurveDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "framework/Segments.h"

namespace {

bool IsFinite(const TDdoubleColl& column) {
    const TValueRange r = column.Extremes();
    return std::isfinite(r.Min) && std::isfinite(r.Max);
}

// The rows lo..hi of a range of points.
struct TRows {
    int Lo;
    int Hi;
};

// A pixel column's points: the rows of them all, and rows that join as those of the points
// before the run on the last one's row at its end do (see Column).
struct TColumnRows {
    TRows All;
    TRows Before;
};

// Walks a curve whose logical abscissa never decreases one pixel column at a time.
class TSortedCurve {
  public:
    TSortedCurve(TDC& dc, const TRect& clip, const TDdoubleColl& xs, const TDdoubleColl& ys,
                 const TLogicalMapping& mapping, std::size_t n)
        : Clip(clip), Xs(xs.Values()), Ys(ys), Mapping(mapping), N(n), Line(dc, true) {}

    void Draw() {
        // Points left or right of the clip box are in no drawn pair.
        const std::size_t first = FirstAbove(0, N, std::int64_t(Clip.left) - 1);
        const std::size_t last = FirstAbove(first, N, std::int64_t(Clip.right) - 1);
        bool previousInside = false;  // whether the point before is inside the clip box
        std::size_t run = 1;          // the points of the column before
        for (std::size_t k = first; k < last;) {
            const int x = X(k);
            // Columns of many points each wait on memory far apart in the values; the next
            // column likely holds as many, so what it reads is fetched while this one is drawn.
            // Short columns read next to each other, which the processor fetches ahead itself.
            if (run >= TDdoubleColl::kStretch) {
                PrefetchColumns(k, run, last);
            }
            // Columns mostly hold as many points as the one before: the search starts there.
            const std::size_t end = NextColumn(k, last, x, run);
            run = end - k;
            const TColumnRows column = ColumnRows(k, end);
            const TRows& rows = column.All;
            if (rows.Lo >= Clip.top && rows.Hi < Clip.bottom) {
                Column(k, end, column, previousInside);
                previousInside = true;
            } else if (rows.Hi < Clip.top || rows.Lo >= Clip.bottom) {
                Line.End();
                previousInside = false;
            } else {
                // Partly inside: the pairs that stay inside, one by one.
                for (std::size_t i = k; i < end; ++i) {
                    const TPoint p{x, Y(i)};
                    const bool inside = p.y >= Clip.top && p.y < Clip.bottom;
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
            k = end;
        }
        Line.End();
    }

  private:
    int X(std::size_t i) const { return Mapping.X(Xs[i]); }
    int Y(std::size_t i) const { return Mapping.Y(Ys[i]); }

    // For the columns after the one starting at k, taken to hold `run` points each: the summary
    // entries of the one after next, and for the next one the abscissa its search probes first
    // and the ordinates that ColumnRows reads, found from its entries fetched a column ago.
    void PrefetchColumns(std::size_t k, std::size_t run, std::size_t last) const {
        const std::size_t next = k + run;
        if (next + run < last) {
            __builtin_prefetch(Xs.data() + next + run);
        }
        Ys.PrefetchSummary(next + run, next + 2 * run);
        Ys.Prefetch(next, next + run);
    }

    // The first index in [from, to) whose column lies right of x, or `to`.
    std::size_t FirstAbove(std::size_t from, std::size_t to, std::int64_t x) const {
        while (from < to) {
            const std::size_t mid = from + (to - from) / 2;
            if (X(mid) <= x) {
                from = mid + 1;
            } else {
                to = mid;
            }
        }
        return from;
    }

    // The first index after k, below `to`, whose column lies right of x, or `to`. The search
    // goes out from k + guess in doubling steps, so that it reads near the answer when the
    // guess is close, before the binary search.
    std::size_t NextColumn(std::size_t k, std::size_t to, int x, std::size_t guess) const {
        std::size_t lo = k + 1;  // the answer lies in [lo, hi]
        std::size_t hi = to;
        const std::size_t probe = k + std::max<std::size_t>(guess, 1);
        if (probe >= to) {
            return FirstAbove(lo, hi, x);
        }
        std::size_t step = 1;
        if (X(probe) <= x) {
            std::size_t known = probe;  // X(known) <= x
            while (to - known > step) {
                const std::size_t next = known + step;
                if (X(next) > x) {
                    hi = next;
                    break;
                }
                known = next;
                step *= 2;
            }
            lo = known + 1;
        } else {
            hi = probe;  // X(hi) > x
            while (hi - lo >= step) {
                const std::size_t previous = hi - step;
                if (X(previous) <= x) {
                    lo = previous + 1;
                    break;
                }
                hi = previous;
                step *= 2;
            }
        }
        return FirstAbove(lo, hi, x);
    }

    // The rows of the points [from, to): the mapping is monotone, so they are the mapped
    // extremes, swapped by a negative scale.
    TRows Rows(std::size_t from, std::size_t to) const {
        const TValueRange r = Ys.RangeExtremes(from, to);
        const int a = Mapping.Y(r.Min);
        const int b = Mapping.Y(r.Max);
        return {std::min(a, b), std::max(a, b)};
    }

    // The rows of the points [k, end), and those that the column needs, when it is inside the
    // clip box, of the points before the run at the end on the last point's row. Points in
    // order run from the first point's row to the last's, and none before that run reaches
    // the last row, so the joined line takes from them only the first row; otherwise the run
    // is found.
    TColumnRows ColumnRows(std::size_t k, std::size_t end) const {
        const int last = Y(end - 1);
        if (Ys.KnownInOrder(k, end)) {
            const int first = Y(k);
            return {{std::min(first, last), std::max(first, last)}, {first, first}};
        }
        const std::size_t tail =
            Ys.TrailingRun(k, end - 1, [&](double y) { return Mapping.Y(y) == last; });
        if (tail == k) {
            return {{last, last}, {last, last}};
        }
        const TRows before = Rows(k, tail);
        return {{std::min(before.Lo, last), std::max(before.Hi, last)}, before};
    }

    // A column whose points [k, end) all lie inside the clip box: every pair in it is drawn, and
    // so is the pair coming in when the point before is inside too.
    void Column(std::size_t k, std::size_t end, const TColumnRows& rows, bool connected) {
        const TPoint start{X(k), Y(k)};
        if (connected) {
            Line.Next(start);
        } else {
            Line.Start(start);
        }
        if (rows.All.Lo == rows.All.Hi) {
            return;  // one row: its lines have no length
        }
        // The joined run needs the extremes of its points but the last, once repeats of the
        // last point (lines of no length) are left out; of points in order, the first row
        // joins the same (ColumnRows).
        Line.Column(rows.Before.Lo, rows.Before.Hi, Y(end - 1));
    }

    const TRect& Clip;
    std::span<const double> Xs;
    const TDdoubleColl& Ys;
    const TLogicalMapping& Mapping;
    const std::size_t N;
    TCurvePolyline Line;
};

}  // namespace

void DrawClippedCurve(TDC& dc, const TRect& clip, const TDdoubleColl& xs, const TDdoubleColl& ys,
                      const TLogicalMapping& mapping, bool points) {
    const std::size_t n = std::min(xs.GetItemsInContainer(), ys.GetItemsInContainer());
    // The mapping is monotone for finite values, which are all the loader gives.
    const bool sorted = n >= 2 && xs.IsNonDecreasing() && mapping.XScale > 0 &&
                        std::isfinite(mapping.XScale) && IsFinite(xs) && IsFinite(ys) &&
                        std::isfinite(mapping.YScale);
    if (points || !sorted || !dc.CanJoinLines() || clip.IsEmpty()) {
        DrawClippedPairs(dc, clip, xs.Values(), ys.Values(), mapping, points);
        return;
    }
    TSortedCurve(dc, clip, xs, ys, mapping, n).Draw();
}

void DrawClippedPairs(TDC& dc, const TRect& clip, std::span<const double> xs,
                      std::span<const double> ys, const TLogicalMapping& mapping, bool points) {
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 2) {
        return;
    }
    auto point = [&](std::size_t i) { return mapping.ToLogical(xs[i], ys[i]); };
    TCurvePolyline line(dc, !points && dc.CanJoinLines());
    // Pixels go out in batches, without an allocation per paint or per point.
    std::array<TPoint, 1024> pixels;
    std::size_t count = 0;
    bool chain = false;  // whether the pair before was drawn
    TPoint a = point(0);
    bool aInside = clip.Contains(a);
    for (std::size_t i = 1; i < n; ++i) {
        const TPoint b = point(i);
        const bool bInside = clip.Contains(b);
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

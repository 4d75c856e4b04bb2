#include "CurveDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Segments.h"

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
        for (std::size_t k = first; k < last;) {
            const int x = X(k);
            const std::size_t end = FirstAbove(k + 1, last, x);
            const TRows rows = Rows(k, end);
            if (rows.Lo >= Clip.top && rows.Hi < Clip.bottom) {
                Column(k, end, rows, previousInside);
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

    // The rows of the points [from, to): the mapping is monotone, so they are the mapped
    // extremes, swapped by a negative scale.
    TRows Rows(std::size_t from, std::size_t to) const {
        const TValueRange r = Ys.RangeExtremes(from, to);
        const int a = Mapping.Y(r.Min);
        const int b = Mapping.Y(r.Max);
        return {std::min(a, b), std::max(a, b)};
    }

    // A column whose points [k, end) all lie inside the clip box: every pair in it is drawn, and
    // so is the pair coming in when the point before is inside too.
    void Column(std::size_t k, std::size_t end, const TRows& rows, bool connected) {
        const TPoint start{X(k), Y(k)};
        if (connected) {
            Line.Next(start);
        } else {
            Line.Start(start);
        }
        if (rows.Lo == rows.Hi) {
            return;  // one row: its lines have no length
        }
        // The joined run needs the extremes of its points but the last, once repeats of the
        // last point (lines of no length) are left out: the points before `tail`.
        const int last = Y(end - 1);
        std::size_t tail = end - 1;
        if (Y(end - 2) == last) {
            std::size_t lo = k + 1;  // a point before end - 2 lies on another row
            std::size_t hi = end - 2;
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo) / 2;
                const TRows r = Rows(mid, end);
                if (r.Lo == last && r.Hi == last) {
                    hi = mid;
                } else {
                    lo = mid + 1;
                }
            }
            tail = lo;
        }
        const TRows before = Rows(k, tail);
        Line.Column(before.Lo, before.Hi, last);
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
    bool chain = false;  // whether the pair before was drawn
    TPoint a = point(0);
    bool aInside = clip.Contains(a);
    for (std::size_t i = 1; i < n; ++i) {
        const TPoint b = point(i);
        const bool bInside = clip.Contains(b);
        if (aInside && bInside) {
            if (points) {
                dc.SetPixel(a.x, a.y, TColor(0, 0, 0));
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
}

// The polylines of a curve, with each pixel column's vertical run joined where that changes no
// pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/Dc.h"

// The joining rule of a pixel column. Lines drawn one by one through consecutive points of one
// pixel column, p0 -> p1 -> ... -> pn, each leaving out its end, light the rows lo..hi, the
// extremes of p0..p(n-1), and pn's row b too exactly when lo <= b <= hi: the rows from
// min(lo, b + 1) to max(hi, b - 1). So the run can be drawn as one line over those rows, or as at
// most four points that light the same pixels and keep its direction, from a = p0 through lo or
// hi to b (JoinedRun). Both depend only on a, b and the extremes, which a per-column summary can
// answer as well as a walk through the points; and, as lo <= a <= hi, on no row strictly between
// a and b, which may be left out of the extremes.
struct TRowSpan {
    std::int64_t First;
    std::int64_t Last;
};
inline TRowSpan LitRows(std::int64_t lo, std::int64_t hi, std::int64_t b) {
    return {std::min(lo, b + 1), std::max(hi, b - 1)};
}

// The joined run from a to b over the extremes lo..hi: a -> lo -> b when b > hi, a -> hi -> b when
// b < lo, and otherwise a -> lo -> hi -> b, or a -> hi -> lo -> b when b = hi, so that its last
// line has a length. It starts where the run starts and ends where it ends, so the next line
// starts where the joined one ended, on every back end. Repeated rows are the caller's to drop.
struct TJoinedRun {
    std::array<int, 4> Rows;
    std::size_t Count;
};
inline TJoinedRun JoinedRun(int a, int lo, int hi, int b) {
    if (b > hi) {
        return {{a, lo, b}, 3};
    }
    if (b < lo) {
        return {{a, hi, b}, 3};
    }
    if (b == hi) {
        return {{a, hi, lo, b}, 4};
    }
    return {{a, lo, hi, b}, 4};
}

// Collects the chains of a curve (points joined by drawn lines, each line leaving out its end)
// and draws each as connected polylines on a device context. Zero-length lines light nothing
// and are left out. With joining on (a device context that CanJoinLines), consecutive points of
// one pixel column become their joined run (Column).
class TCurvePolyline {
  public:
    TCurvePolyline(TDC& dc, bool join) : Dc(dc), Join(join) {}
    TCurvePolyline(const TCurvePolyline&) = delete;
    TCurvePolyline& operator=(const TCurvePolyline&) = delete;

    // Starts a chain at p, ending the one in progress.
    void Start(const TPoint& p) {
        End();
        Open = true;
        Begin(p);
    }

    // Continues the chain with a line to p; starts a chain at p when none is open.
    void Next(const TPoint& p) {
        if (!Open) {
            Start(p);
            return;
        }
        if (p.x == X && p.y == B) {
            return;  // a zero-length line
        }
        if (!Join) {
            Emit(p);
            B = p.y;
            X = p.x;
            return;
        }
        if (p.x != X) {
            FlushRun();
            Begin(p);
            return;
        }
        Extend(B, B);
        B = p.y;
    }

    // Continues the chain within the column of its last point, through points whose rows span
    // lo..hi (the last point among them), to a last point on row b, which differs from the point
    // before it; rows strictly between the column's first row and b may be left out of lo..hi,
    // as they change nothing joined. Needs joining on.
    void Column(int lo, int hi, int b) {
        Extend(lo, hi);
        B = b;
    }

    // Ends the chain in progress and draws what is left of it.
    void End() {
        if (!Open) {
            return;
        }
        if (Join) {
            FlushRun();
        }
        if (Count >= 2) {
            Dc.Polyline({Points.data(), Count});
        }
        Count = 0;
        Open = false;
    }

  private:
    void Begin(const TPoint& p) {
        X = p.x;
        A = B = p.y;
        HasSpan = false;
        if (!Join) {
            Emit(p);
        }
    }

    void Extend(int lo, int hi) {
        Lo = HasSpan ? std::min(Lo, lo) : lo;
        Hi = HasSpan ? std::max(Hi, hi) : hi;
        HasSpan = true;
    }

    // The run's joined form.
    void FlushRun() {
        if (!HasSpan) {
            Emit({X, A});
            return;
        }
        const TJoinedRun run = JoinedRun(A, Lo, Hi, B);
        for (std::size_t i = 0; i < run.Count; ++i) {
            Emit({X, run.Rows[i]});
        }
    }

    // Appends a point, dropping a repeat of the last; a full buffer is drawn and the chain goes
    // on from its last point.
    void Emit(const TPoint& p) {
        if (Count > 0 && Points[Count - 1] == p) {
            return;
        }
        if (Count == Points.size()) {
            Dc.Polyline({Points.data(), Count});
            Points[0] = Points[Count - 1];
            Count = 1;
        }
        Points[Count++] = p;
    }

    TDC& Dc;
    const bool Join;
    bool Open = false;
    // The run in progress: its column, first and last rows, and, once it has a line, the
    // extremes of its points but the last.
    int X = 0;
    int A = 0;
    int B = 0;
    int Lo = 0;
    int Hi = 0;
    bool HasSpan = false;
    std::array<TPoint, 1024> Points;
    std::size_t Count = 0;
};

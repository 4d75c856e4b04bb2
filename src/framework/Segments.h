// The polylines of a curve, with each pixel column's vertical run joined where that changes no
// pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "framework/Dc.h"

// Collects the chains of a curve (points joined by drawn lines, each line leaving out its end)
// and draws each as connected polylines on a device context. Zero-length lines light nothing
// and are left out.
//
// With joining on (a device context that CanJoinLines), consecutive points of one pixel column,
// p0 -> p1 -> ... -> pn, become at most four points that light the same pixels and keep the
// run's direction: from a = p0 through the extremes lo..hi of p0..p(n-1) to b = pn. The lines
// drawn one by one light the rows lo..hi, and b too exactly when lo <= b <= hi; so the joined
// form is a -> lo -> b when b > hi, a -> hi -> b when b < lo, and otherwise a -> lo -> hi -> b,
// or a -> hi -> lo -> b when b = hi, repeated points dropped. It starts where the run starts and
// ends where it ends, so the next line starts where the joined one ended, on every back end.
// That form depends only on a, b and the extremes, which a per-column summary can answer as
// well as a walk through the points (Column).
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
    // before it. Needs joining on.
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
        Emit({X, A});
        if (!HasSpan) {
            return;
        }
        if (B > Hi) {
            Emit({X, Lo});
        } else if (B < Lo) {
            Emit({X, Hi});
        } else if (B == Hi) {
            Emit({X, Hi});
            Emit({X, Lo});
        } else {
            Emit({X, Lo});
            Emit({X, Hi});
        }
        Emit({X, B});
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

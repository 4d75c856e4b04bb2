#include "CurveDrawing.h"

#include <algorithm>

#include "Segments.h"

void DrawClippedCurve(TDC& dc, const TRect& clip, std::span<const double> xs,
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

#include "CurveDrawing.h"

#include <algorithm>
#include <array>

void DrawClippedCurve(TDC& dc, const TRect& clip, std::span<const double> xs,
                      std::span<const double> ys, const TLogicalMapping& mapping, bool points) {
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 2) {
        return;
    }
    auto point = [&](std::size_t i) { return mapping.ToLogical(xs[i], ys[i]); };
    // Segments go out in batches, without an allocation per paint or per segment.
    std::array<TSegment, 1024> batch;
    std::size_t count = 0;
    TPoint a = point(0);
    bool aInside = clip.Contains(a);
    for (std::size_t i = 1; i < n; ++i) {
        const TPoint b = point(i);
        const bool bInside = clip.Contains(b);
        if (aInside && bInside) {
            if (points) {
                dc.SetPixel(a.x, a.y, TColor(0, 0, 0));
            } else {
                batch[count++] = {a, b};
                if (count == batch.size()) {
                    dc.DrawSegments({batch.data(), count});
                    count = 0;
                }
            }
        }
        a = b;
        aInside = bInside;
    }
    if (count > 0) {
        dc.DrawSegments({batch.data(), count});
    }
}

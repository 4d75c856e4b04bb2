// The one rule every curve follows: the pairs of consecutive points, scaled to logical
// coordinates, drawn only when both ends lie in the clip box.
#pragma once

#include <span>

#include "Dc.h"
#include "Geometry.h"

// Draws the polyline through the points (xs[i], ys[i]) mapped to logical coordinates, leaving out
// whole every pair with an end outside `clip`; the pairs stop at the shorter column. In points mode
// the first point of each kept pair is set in black instead.
void DrawClippedCurve(TDC& dc, const TRect& clip, std::span<const double> xs,
                      std::span<const double> ys, const TLogicalMapping& mapping,
                      bool points = false);

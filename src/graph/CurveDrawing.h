// The one rule every curve follows: the pairs of consecutive points, scaled to logical
// coordinates, drawn only when both ends lie in the clip box.
#pragma once

#include <span>

#include "Dc.h"

// Draws the polyline through (xs[i] * xScale, ys[i] * yScale), leaving out whole every pair with
// an end outside `clip`; the pairs stop at the shorter column. In points mode the first point of
// each kept pair is set in black instead.
void DrawClippedCurve(TDC& dc, const TRect& clip, std::span<const double> xs,
                      std::span<const double> ys, double xScale, double yScale,
                      bool points = false);

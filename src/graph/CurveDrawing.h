// The one rule every curve follows: the pairs of consecutive points, scaled to logical
// coordinates, drawn only when both ends lie in the clip box.
#pragma once

#include <span>

#include "data/ColumnStore.h"
#include "framework/Dc.h"
#include "graph/PlotMapping.h"

// Draws the polyline through the points (xs[i], ys[i]) mapped to logical coordinates, leaving out
// whole every pair with an end outside `clip` or without a place (a missing value, a NaN, or one
// at or below zero on a logarithmic axis, which so break the curve); the pairs stop at the
// shorter column. In points mode the first point of each kept pair is set in black instead.
//
// A curve whose abscissa never decreases, drawn in lines that may be joined, costs in proportion
// to the pixel columns it crosses rather than to its points: each column's run is joined from
// the ordinates' extremes, which the column summary answers. The pixels and the joined lines are
// those of walking every pair.
void DrawClippedCurve(TDC& dc, const TRect& clip, const TDdoubleColl& xs, const TDdoubleColl& ys,
                      const TPictureMapping& mapping, bool points = false);

// The same picture by walking every pair, for any curve.
void DrawClippedPairs(TDC& dc, const TRect& clip, std::span<const double> xs,
                      std::span<const double> ys, const TPictureMapping& mapping,
                      bool points = false);

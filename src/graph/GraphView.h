// The view a graph opens on: the extremes of its curves, widened outward to whole decimal steps.
// It needs no window, so that a picture can be drawn on its full view anywhere.
#pragma once

#include <span>

#include "graph/Curves.h"
#include "graph/PlotMapping.h"

// The full view of the curves: DataExtentsOf, each bound widened outward to a whole decimal step
// (beyond 1 in magnitude to the next multiple of the power of ten below it, within 1 to -1, 0 or
// 1). Missing values and columns without a value present add nothing; an axis with no value at
// all spans 0 to 0. A logarithmic axis spans its positive values instead, rounded out to whole
// decades (two decades about a single power of ten), or 1 to 10 without one. An axis of dates
// (TimeAxesOf) is rounded out to calendar steps instead (RoundOutTimeRange), a second about an
// axis without a value.
TView FullViewOf(std::span<const TCurve> curves, TLogAxes logarithmic = {});

// The smallest and the largest abscissa and ordinate over every value present in the curves, from
// the columns' summaries (for a table's curve, the extremes of its data), each abscissa shifted
// by its curve's offset; 0 to 0 on an axis with no value.
TView DataExtentsOf(std::span<const TCurve> curves);

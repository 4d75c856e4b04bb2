// The graduations of a picture's axes: on a linear axis five, at the quarters of the view; on a
// logarithmic axis powers of ten, and 2 and 5 times them where their labels have room, or every
// second, fifth, tenth... power where even the powers' labels would overlap.
#pragma once

#include <vector>

#include "graph/PlotMapping.h"

struct TGraduation {
    double Value;
    bool AtAxis;  // the graduation at the axis's start, on the other axis: the grid leaves it out
};

// Along the x axis and the y axis of `mapping`, in rising order of the view's parameter: finite
// values only.
std::vector<TGraduation> XGraduations(const TPlotMapping& mapping);
std::vector<TGraduation> YGraduations(const TPlotMapping& mapping);

// The graduations of an axis of dates as a picture draws them: placed by the plot mapping, their
// labels measured in the application's font.
#pragma once

#include "framework/Dc.h"
#include "graph/PlotMapping.h"
#include "graph/TimeAxis.h"

// The graduations of the mapping's abscissas, or of its ordinates when `vertical`, on `axis`.
// Under the plot the dates take a line of their own where the room there holds two lines, and go
// before their times where it does not.
TTimeTicks TimeGraduations(const TPlotMapping& mapping, const TTimeAxis& axis, bool vertical);

// The graduations and labels of an abscissa of dates, under the x axis at logical row `y0`: each
// label from its graduation rightwards, a date under its time or before it.
void DrawTimeAbscissas(TDC& dc, const TPlotMapping& mapping, const TTimeAxis& axis, int y0);

// The graduations and labels of an ordinate of dates, left of the y axis at logical column `x0`:
// each label ending at the graduation's mark, a date under its time.
void DrawTimeOrdinates(TDC& dc, const TPlotMapping& mapping, const TTimeAxis& axis, int x0);

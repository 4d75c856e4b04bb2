// The statistics of the view: for each curve of a graph, over its samples whose abscissa lies in
// a range, the statistics of the ordinates, and the abscissas of their extremes.
#pragma once

#include <string>
#include <vector>

#include "data/ColumnStatistics.h"
#include "graph/Curves.h"
#include "graph/GraphPicture.h"
#include "graph/PlotMapping.h"

// The abscissas the statistics cover, Low <= High.
struct TAbscissaRange {
    double Low = 0, High = 0;
    bool BetweenCursors = false;
};

// Between the cursors when both are placed, else the view's abscissas.
TAbscissaRange StatisticsRange(const TView& view, const TCursors& cursors);

struct TCurveStatistics {
    std::string Name;           // as in the legend
    TValueStatistics Values;    // of the ordinates of the samples in the range
    double MinX = 0, MaxX = 0;  // the abscissas of the first smallest and largest, when Count > 0
};

// Each curve of `graph`, in curve order, over its samples with an abscissa in the range as drawn,
// shifted by the curve's offset (a sample without an ordinate, as a short last row leaves it, is
// none). A curve whose abscissa is in order costs what its column summary does, in proportion to
// the blocks of the range; another is walked.
std::vector<TCurveStatistics> CurveStatistics(const TGraph& graph, const TAbscissaRange& range);

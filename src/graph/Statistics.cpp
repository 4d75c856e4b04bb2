#include "graph/Statistics.h"

#include <algorithm>
#include <cstddef>

namespace {

TCurveStatistics StatisticsOf(const TCurve& curve, const TAbscissaRange& range) {
    const TDdoubleColl& x = curve.XData();
    const TDdoubleColl& y = curve.YData();
    const std::size_t n = std::min(x.GetItemsInContainer(), y.GetItemsInContainer());
    // The abscissas as drawn: the column's shifted by the curve's offset.
    const double offset = curve.XOffset;
    TCurveStatistics result;
    if (x.IsNonDecreasing()) {
        // The samples in the range are one run, found by two searches.
        const std::span<const double> xs = x.Values().first(n);
        const auto first =
            std::lower_bound(xs.begin(), xs.end(), range.Low,
                             [offset](double v, double l) { return v + offset < l; });
        const auto last = std::upper_bound(first, xs.end(), range.High,
                                           [offset](double h, double v) { return h < v + offset; });
        result.Values = RangeStatistics(y, static_cast<std::size_t>(first - xs.begin()),
                                        static_cast<std::size_t>(last - xs.begin()));
    } else {
        TStatisticsWalk walk;
        for (std::size_t i = 0; i < n; ++i) {
            if (x[i] + offset >= range.Low && x[i] + offset <= range.High) {
                walk.Add(i, y[i]);
            }
        }
        result.Values = walk.Result();
    }
    if (result.Values.Count > 0) {
        result.MinX = x[result.Values.MinAt] + offset;
        result.MaxX = x[result.Values.MaxAt] + offset;
    }
    return result;
}

}  // namespace

TAbscissaRange StatisticsRange(const TView& view, const TCursors& cursors) {
    if (cursors.A && cursors.B) {
        return {std::min(*cursors.A, *cursors.B), std::max(*cursors.A, *cursors.B), true};
    }
    return {std::min(view.XMin, view.XMax), std::max(view.XMin, view.XMax), false};
}

std::vector<TCurveStatistics> CurveStatistics(const TGraph& graph, const TAbscissaRange& range) {
    const std::vector<std::string> names = CurveNames(graph);
    std::vector<TCurveStatistics> statistics;
    statistics.reserve(graph.Curves.size());
    for (std::size_t i = 0; i < graph.Curves.size(); ++i) {
        statistics.push_back(StatisticsOf(graph.Curves[i], range));
        statistics.back().Name = names[i];
    }
    return statistics;
}

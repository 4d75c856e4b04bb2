#include "graph/Curves.h"

#include <algorithm>

TGraph OneCurveGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x, std::size_t y) {
    return {file->ColumnName(x),
            file->ColumnName(y),
            {{file, x, y, TPen(TColor(0, 0, 255), 1, PS_SOLID)}}};
}

std::vector<std::string> CurveNames(const TGraph& graph) {
    const bool shared = std::ranges::all_of(graph.Curves, [&](const TCurve& curve) {
        const TCurve& first = graph.Curves.front();
        return curve.File == first.File && curve.XColumn == first.XColumn;
    });
    std::vector<std::string> names;
    names.reserve(graph.Curves.size());
    for (const TCurve& curve : graph.Curves) {
        names.push_back(curve.File->ColumnName(curve.YColumn));
        if (!shared) {
            names.back() += " / ";
            names.back() += curve.File->ColumnName(curve.XColumn);
        }
    }
    return names;
}

#include "multigraph/MultiCurves.h"

#include <algorithm>
#include <string>

const TColor CurvePalette[16] = {
    TColor(0, 0, 0),       TColor(255, 0, 0),   TColor(0, 255, 0),   TColor(48, 48, 48),
    TColor(0, 0, 255),     TColor(0, 255, 255), TColor(255, 255, 0), TColor(112, 112, 112),
    TColor(255, 0, 255),   TColor(0, 128, 128), TColor(255, 128, 0), TColor(176, 176, 176),
    TColor(192, 192, 192), TColor(0, 128, 255), TColor(128, 128, 0), TColor(240, 240, 240),
};

namespace {

// The names of the columns `columns` of `file`, joined with ", ".
std::string JoinedNames(const TDataFile& file, std::span<const std::size_t> columns) {
    std::string joined;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0) {
            joined += ", ";
        }
        joined += file.ColumnName(columns[k]);
    }
    return joined;
}

// Curve i of a multi-curve graph: width 1, solid, in its palette colour.
TPen CurvePen(std::size_t i) {
    return TPen(CurvePalette[i < 16 ? i : 0], 1, PS_SOLID);
}

}  // namespace

TGraph MultiCurveGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x,
                       std::span<const std::size_t> curves) {
    TGraph graph{file->ColumnName(x), JoinedNames(*file, curves), {}};
    graph.Curves.reserve(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        graph.Curves.push_back({file, x, curves[i], CurvePen(i)});
    }
    return graph;
}

TGraph PhaseGraph(const std::shared_ptr<const TDataFile>& file,
                  std::span<const std::size_t> xColumns, std::span<const std::size_t> yColumns) {
    TGraph graph{JoinedNames(*file, xColumns), JoinedNames(*file, yColumns), {}};
    const std::size_t count = std::min(xColumns.size(), yColumns.size());
    graph.Curves.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        graph.Curves.push_back({file, xColumns[i], yColumns[i], CurvePen(i)});
    }
    return graph;
}

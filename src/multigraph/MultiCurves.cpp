#include "multigraph/MultiCurves.h"

#include <algorithm>
#include <string>
#include <vector>

const TColor CurvePalette[16] = {
    TColor(0, 0, 0),       TColor(255, 0, 0),   TColor(0, 255, 0),   TColor(48, 48, 48),
    TColor(0, 0, 255),     TColor(0, 255, 255), TColor(255, 255, 0), TColor(112, 112, 112),
    TColor(255, 0, 255),   TColor(0, 128, 128), TColor(255, 128, 0), TColor(176, 176, 176),
    TColor(192, 192, 192), TColor(0, 128, 255), TColor(128, 128, 0), TColor(240, 240, 240),
};

namespace {

// The names nameOf(0) to nameOf(count - 1), joined with ", ".
template <class NameOf>
std::string JoinedNames(std::size_t count, NameOf nameOf) {
    std::string joined;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) {
            joined += ", ";
        }
        joined += nameOf(k);
    }
    return joined;
}

// The names of one column of each curve, joined with ", ".
std::string JoinedNames(std::span<const TCurveColumns> curves, std::size_t TCurveColumns::*column) {
    return JoinedNames(curves.size(), [&](std::size_t k) -> const std::string& {
        return curves[k].File->ColumnName(curves[k].*column);
    });
}

// The names of the columns `columns` of `file`, joined with ", ".
std::string JoinedNames(const TDataFile& file, std::span<const std::size_t> columns) {
    return JoinedNames(columns.size(), [&](std::size_t k) -> const std::string& {
        return file.ColumnName(columns[k]);
    });
}

// Curve i of a multi-curve graph: width 1, solid, in its palette colour.
TPen CurvePen(std::size_t i) {
    return TPen(CurvePalette[i < 16 ? i : 0], 1, PS_SOLID);
}

std::vector<TCurve> Curves(std::span<const TCurveColumns> curves) {
    std::vector<TCurve> drawn;
    drawn.reserve(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const TCurveColumns& c = curves[i];
        drawn.push_back({c.File, c.X, c.Y, CurvePen(i), c.XOffset});
    }
    return drawn;
}

}  // namespace

TGraph MultiCurveGraph(std::span<const TCurveColumns> curves) {
    return {curves.front().File->ColumnName(curves.front().X),
            JoinedNames(curves, &TCurveColumns::Y), Curves(curves)};
}

TGraph MultiCurveGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x,
                       std::span<const std::size_t> curves) {
    std::vector<TCurveColumns> columns;
    columns.reserve(curves.size());
    for (const std::size_t y : curves) {
        columns.push_back({file, x, y});
    }
    return {file->ColumnName(x), JoinedNames(*file, curves), Curves(columns)};
}

TGraph PhaseGraph(std::span<const TCurveColumns> curves) {
    return {JoinedNames(curves, &TCurveColumns::X), JoinedNames(curves, &TCurveColumns::Y),
            Curves(curves)};
}

TGraph PhaseGraph(const std::shared_ptr<const TDataFile>& file,
                  std::span<const std::size_t> xColumns, std::span<const std::size_t> yColumns) {
    const std::size_t count = std::min(xColumns.size(), yColumns.size());
    std::vector<TCurveColumns> columns;
    columns.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        columns.push_back({file, xColumns[i], yColumns[i]});
    }
    // Named by the whole lists, also where one is longer.
    return {JoinedNames(*file, xColumns), JoinedNames(*file, yColumns), Curves(columns)};
}

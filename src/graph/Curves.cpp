#include "graph/Curves.h"

#include <algorithm>

TGraph OneCurveGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x, std::size_t y) {
    return {file->ColumnName(x),
            file->ColumnName(y),
            {{file, x, y, TPen(TColor(0, 0, 255), 1, PS_SOLID)}}};
}

std::optional<TTimeAxis> ColumnTimeAxis(const TDataFile& file, std::size_t column) {
    const TColumnReading* reading = file.ColumnReading(column);
    if (reading == nullptr || reading->Kind != TColumnKind::Date) {
        return std::nullopt;
    }
    return TTimeAxis{reading->DisplayOffset.value_or(0), reading->FractionDigits};
}

namespace {

// The axis of the curves' columns `column` of each, when every one is a column of dates.
std::optional<TTimeAxis> TimeAxisOf(std::span<const TCurve> curves, std::size_t TCurve::*column) {
    std::optional<TTimeAxis> axis;
    for (const TCurve& curve : curves) {
        const std::optional<TTimeAxis> own = ColumnTimeAxis(*curve.File, curve.*column);
        if (!own) {
            return std::nullopt;
        }
        if (!axis) {
            axis = own;
        }
        axis->FractionDigits = std::max(axis->FractionDigits, own->FractionDigits);
    }
    return axis;
}

}  // namespace

TTimeAxes TimeAxesOf(std::span<const TCurve> curves) {
    return {TimeAxisOf(curves, &TCurve::XColumn), TimeAxisOf(curves, &TCurve::YColumn)};
}

std::vector<std::string> CurveNames(const TGraph& graph) {
    const auto allOf = [&](auto same) {
        return std::ranges::all_of(
            graph.Curves, [&](const TCurve& curve) { return same(graph.Curves.front(), curve); });
    };
    const bool shared = allOf([](const TCurve& first, const TCurve& curve) {
        return curve.File == first.File && curve.XColumn == first.XColumn;
    });
    const bool oneFile =
        allOf([](const TCurve& first, const TCurve& curve) { return curve.File == first.File; });
    std::vector<std::string> names;
    names.reserve(graph.Curves.size());
    for (const TCurve& curve : graph.Curves) {
        names.push_back(curve.File->ColumnName(curve.YColumn));
        if (!shared) {
            names.back() += " / ";
            names.back() += curve.File->ColumnName(curve.XColumn);
        }
        if (!oneFile) {
            names.back() += " (" + FileTitle(*curve.File) + ")";
        }
    }
    return names;
}

std::string FileTitle(const TDataFile& file) {
    const std::string& name = file.FileName();
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::optional<std::size_t> SameColumnIn(const TDataFile& from, std::size_t column,
                                        const TDataFile& to) {
    const std::span<const std::string> names = from.ColumnNames();
    const std::string& name = names[column];
    auto rank =
        std::count(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(column), name);
    const std::span<const std::string> others = to.ColumnNames();
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (others[i] == name && rank-- == 0) {
            return i;
        }
    }
    return std::nullopt;
}

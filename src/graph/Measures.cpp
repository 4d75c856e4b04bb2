#include "graph/Measures.h"

#include <algorithm>
#include <cmath>

#include "graph/NumberText.h"

namespace {

// The ordinate of `curve` at its sample at or before `at`, where the curve is drawn.
std::optional<double> ValueAt(const TCurve& curve, const std::optional<double>& at) {
    if (!at) {
        return std::nullopt;
    }
    const std::optional<std::size_t> sample = SampleAtOrBefore(curve.XData(), *at - curve.XOffset);
    const TDdoubleColl& y = curve.YData();
    // A column that a short last row left without this sample has no value there, nor has one
    // whose value there is missing.
    if (!sample || *sample >= y.GetItemsInContainer() || std::isnan(y[*sample])) {
        return std::nullopt;
    }
    return y[*sample];
}

}  // namespace

std::string FormatAbscissa(double x, const std::optional<TTimeAxis>& time) {
    if (std::isinf(x)) {
        return x > 0 ? "\u221E" : "-\u221E";
    }
    return time ? ReadOutDateTime(x, *time) : FormatSignificant(x, 6);
}

std::string FormatOrdinate(double y, const std::optional<TTimeAxis>& time) {
    return FormatAbscissa(y, time);
}

std::string CursorStatusText(const TCursors& cursors, const std::optional<TTimeAxis>& time) {
    std::string text;
    if (cursors.A) {
        text = "A=" + FormatAbscissa(*cursors.A, time);
    }
    if (cursors.B) {
        text += (text.empty() ? "B=" : " B=") + FormatAbscissa(*cursors.B, time);
    }
    if (cursors.A && cursors.B) {
        const double delta = *cursors.B - *cursors.A;
        text += " \u0394=" + FormatAbscissa(delta) + " 1/\u0394=" + FormatAbscissa(1 / delta);
    }
    return text;
}

std::optional<std::size_t> SampleAtOrBefore(const TDdoubleColl& x, double at) {
    const std::size_t n = x.GetItemsInContainer();
    if (n == 0 || !x.IsNonDecreasing() || !(at >= x[0] && at <= x[n - 1])) {
        return std::nullopt;
    }
    const std::span<const double> values = x.Values();
    const auto after = std::upper_bound(values.begin(), values.end(), at);
    return static_cast<std::size_t>(after - values.begin()) - 1;
}

std::optional<double> TCurveMeasure::Delta() const {
    if (!A || !B) {
        return std::nullopt;
    }
    return *B - *A;
}

std::vector<TCurveMeasure> MeasureCurves(const TGraph& graph, const TCursors& cursors) {
    const std::vector<std::string> names = CurveNames(graph);
    std::vector<TCurveMeasure> measures;
    measures.reserve(graph.Curves.size());
    for (std::size_t i = 0; i < graph.Curves.size(); ++i) {
        measures.push_back(
            {names[i], ValueAt(graph.Curves[i], cursors.A), ValueAt(graph.Curves[i], cursors.B)});
    }
    return measures;
}

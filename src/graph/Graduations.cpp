#include "graph/Graduations.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/Decades.h"
#include "graph/NumberText.h"

namespace {

// A quarter of the range low..high, also when the range is wider than the largest double.
double Quarter(double low, double high) {
    const double span = high - low;
    return std::isinf(span) ? high * 0.25 - low * 0.25 : span * 0.25;
}

// Graduation i of five: low + i * step, taken from both ends where that sum would overflow.
double Graduation(double low, double high, double step, int i) {
    if (i == 0) {
        return low;  // also when the step is not finite
    }
    const double v = low + i * step;
    if (std::isinf(v) && std::isfinite(low) && std::isfinite(high)) {
        return low * (1 - i * 0.25) + high * (i * 0.25);
    }
    return v;
}

// The five quarters of low..high that are finite, the first at the axis: a graduation whose
// value is not a finite number (a bound typed beyond the largest double) has no place, and no
// label but "nan" or "inf".
std::vector<TGraduation> Quarters(double low, double high) {
    std::vector<TGraduation> graduations;
    const double step = Quarter(low, high);
    for (int i = 0; i <= 4; ++i) {
        const double v = Graduation(low, high, step, i);
        if (std::isfinite(v)) {
            graduations.push_back({v, i == 0});
        }
    }
    return graduations;
}

// The powers of ten from low to high whose exponent is a multiple of `step`, with 2 and 5 times
// each power when `twoAndFive`, in rising order.
std::vector<double> Powers(double low, double high, int step, bool twoAndFive) {
    std::vector<double> values;
    const int first = DecadeAtOrBelow(low);
    const int last = DecadeAtOrAbove(high);
    for (int k = first; k <= last; ++k) {
        if (k % step != 0) {
            continue;
        }
        const double power = PowerOfTen(k);
        // Twice a power and half the next are the doubles nearest 2 and 5 times it.
        const double between[] = {power, 2 * power, k < kHighestDecade ? PowerOfTen(k + 1) / 2 : 0};
        for (int m = 0; m < (twoAndFive ? 3 : 1); ++m) {
            if (between[m] >= low && between[m] <= high) {
                values.push_back(between[m]);
            }
        }
    }
    return values;
}

// A logarithmic axis's graduations, from `from` to `to` (its start and its end): the densest
// that leave each label its room, `extent` pixels measured by `room`, at the places `place`
// gives; the quarters of the view when not even two powers, or 2 and 5 times them, lie in it.
template <class Place, class Room>
std::vector<TGraduation> LogGraduations(double from, double to, Place place, Room room) {
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    if (!(low > 0) || !std::isfinite(high)) {
        return {};
    }
    struct TScheme {
        int Step;
        bool TwoAndFive;
    };
    static constexpr TScheme schemes[] = {{1, true},   {1, false},   {2, false},
                                          {5, false},  {10, false},  {20, false},
                                          {50, false}, {100, false}, {200, false}};
    if (Powers(low, high, 1, true).size() < 2) {
        return Quarters(from, to);
    }
    std::vector<double> values;
    for (const TScheme& scheme : schemes) {
        values = Powers(low, high, scheme.Step, scheme.TwoAndFive);
        int gap = 0;
        for (std::size_t i = 1; i < values.size(); ++i) {
            const int apart = std::abs(place(values[i]) - place(values[i - 1]));
            gap = i == 1 ? apart : std::min(gap, apart);
        }
        if (values.size() < 2 || gap >= room(values)) {
            break;
        }
    }
    std::vector<TGraduation> graduations;
    for (const double v : values) {
        graduations.push_back({v, v == from});
    }
    return graduations;
}

// The room a label takes along an axis, with a gap: its width along x, a line's height along y.
constexpr int LabelGap = 6;

int WidestLabel(const std::vector<double>& values) {
    const QFontMetricsF metrics(QGuiApplication::font());
    double widest = 0;
    for (const double v : values) {
        const std::string label = FormatSignificant(v, 6);
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(label.c_str())));
    }
    return static_cast<int>(std::ceil(widest)) + LabelGap;
}

int LabelHeight(const std::vector<double>&) {
    return static_cast<int>(std::ceil(QFontMetricsF(QGuiApplication::font()).height())) + 2;
}

}  // namespace

std::vector<TGraduation> XGraduations(const TPlotMapping& mapping) {
    const TView& view = mapping.View();
    return mapping.Log().X ? LogGraduations(
                                 view.XMin, view.XMax,
                                 [&](double v) { return mapping.Picture().X(v); }, WidestLabel)
                           : Quarters(view.XMin, view.XMax);
}

std::vector<TGraduation> YGraduations(const TPlotMapping& mapping) {
    const TView& view = mapping.View();
    return mapping.Log().Y ? LogGraduations(
                                 view.YMin, view.YMax,
                                 [&](double v) { return mapping.Picture().Y(v); }, LabelHeight)
                           : Quarters(view.YMin, view.YMax);
}

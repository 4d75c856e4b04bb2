#include "graph/PlotMapping.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// The layout of every plot: the view's lower left corner at these shares of the client width
// from the left and of its height from the top, and the view spanning this share of each, the
// latter at full extended precision.
constexpr double LeftMargin = 0.18;
constexpr double BottomLine = 0.85;
constexpr long double Span = 2.0L / 3.0L;

// Pixels per data unit for `pixels` spanning the range low..high. A range wider than the
// largest double is halved on both sides, which changes nothing for any other range.
double ScaleFor(double pixels, double low, double high) {
    const long double length = Span * pixels;
    const double span = high - low;
    if (std::isinf(span) && std::isfinite(low) && std::isfinite(high)) {
        return static_cast<double>(length / 2 / (high / 2 - low / 2));
    }
    return static_cast<double>(span > 1e-20 ? length / span : length);
}

// The left margin of a client `width` pixels wide that must hold `room` pixels: the layout's, or
// the room where it is wider, up to half the plot's width more than the layout's.
double LeftMarginFor(int width, int room) {
    const double layout = LeftMargin * width;
    if (room <= layout) {
        return layout;
    }
    return std::min(static_cast<double>(room), layout + static_cast<double>(Span * width / 2));
}

// `scale` for a plot whose left margin is `left` instead of the layout's: the plot is narrower by
// the difference, its right edge staying where the layout puts it.
double NarrowedScale(double scale, int width, double left) {
    const double layout = LeftMargin * width;
    if (left <= layout) {
        return scale;
    }
    const long double length = Span * width;
    return static_cast<double>(scale * ((length - (left - layout)) / length));
}

// The base of one axis: 0 while the view's corner lies well inside the logical range, so that
// such a picture keeps its plain coordinates; otherwise the corner itself, so that a view far
// from zero draws as the same view shifted to zero instead of being saturated flat.
std::int64_t PictureBase(double min, double scale) {
    const std::int64_t corner = TruncToInt64(min * scale);
    return corner >= -LogicalLimit / 2 && corner <= LogicalLimit / 2 ? 0 : corner;
}

// How the view's data turn into logical coordinates at `scales`.
TLogicalMapping PictureOf(const TView& view, TPlotScales scales) {
    return {scales.X, scales.Y, PictureBase(view.XMin, scales.X), PictureBase(view.YMin, scales.Y)};
}

// One coordinate of the window origin: the corner's coordinate less the margin, truncated toward
// zero as a whole, then taken to the picture's base. Truncating after the base is taken off
// instead would round the other way once the base makes the difference change sign, and put a
// view far from zero one pixel off the place the same rule gives it.
int OriginOf(double min, double scale, std::int64_t base, double margin) {
    const std::int64_t corner = TruncToInt64(min * scale);
    return SaturateToLogical(TruncToInt64(static_cast<double>(corner) - margin) - base);
}

// The data coordinate `offset` pixels from the view's lower bound `low`, at `scale` pixels per
// data unit. Where offset / scale + low is finite it is the result, to the bit; where only the
// quotient overflows (a view spanning most of the doubles) the sum is taken in halves. False,
// with a finite stand-in, when the view gives no coordinate.
bool PixelToData(double offset, double scale, double low, double& value) {
    const bool defined = std::isfinite(low) && std::isfinite(scale) && scale != 0;
    value = offset / scale + low;
    if (std::isfinite(value)) {
        return defined;
    }
    if (defined) {
        const double half = offset * 0.5 / scale + low * 0.5;
        value = std::fabs(half) <= DBL_MAX / 2 ? half * 2 : std::copysign(DBL_MAX, half);
        return true;
    }
    if (std::isnan(value)) {
        value = std::isnan(low) ? 0.0 : low;
    }
    value = std::clamp(value, -DBL_MAX, DBL_MAX);
    return false;
}

// The view along axes linear or logarithmic.
TView AlongAxes(const TView& view, TLogAxes log) {
    return {TPlotMapping::ToAxis(view.XMin, log.X), TPlotMapping::ToAxis(view.YMin, log.Y),
            TPlotMapping::ToAxis(view.XMax, log.X), TPlotMapping::ToAxis(view.YMax, log.Y)};
}

}  // namespace

double TPlotMapping::FromAxis(double a, bool logarithmic) {
    if (!logarithmic) {
        return a;
    }
    const long double v = std::pow(10.0L, static_cast<long double>(a));
    return static_cast<double>(std::clamp<long double>(v, DBL_TRUE_MIN, DBL_MAX));
}

TPlotScales TPlotMapping::ScalesFor(const TView& view, int width, int height, TLogAxes log) {
    const TView axes = AlongAxes(view, log);
    return {ScaleFor(width, axes.XMin, axes.XMax), -ScaleFor(height, axes.YMin, axes.YMax)};
}

TPlotMapping::TPlotMapping(const TView& view, int width, int height)
    : TPlotMapping(view, width, height, ScalesFor(view, width, height, {})) {}

TPlotMapping::TPlotMapping(const TView& view, int width, int height, TPlotScales scales)
    : TPlotMapping(view, width, height, scales, {}) {}

TPlotMapping::TPlotMapping(const TView& view, int width, int height, TPlotScales scales,
                           TLogAxes log, int leftRoom)
    : ViewRange(view),
      AxisRange(AlongAxes(view, log)),
      Width(width),
      Height(height),
      Left(LeftMarginFor(width, leftRoom)),
      Map(PictureOf(AxisRange, {NarrowedScale(scales.X, width, Left), scales.Y}), log) {}

int TPlotMapping::PlotWidth() const {
    const double widened = Left - LeftMargin * Width;
    return static_cast<int>(double(Width) * 2 / 3 - (widened > 0 ? widened : 0));
}

TRect TPlotMapping::Inset(const TRect& client, int pixels) {
    const double w = client.Width();
    const double h = client.Height();
    return {static_cast<int>(client.left + LeftMargin * w + pixels),
            static_cast<int>(client.top + LeftMargin * h + pixels),
            static_cast<int>(client.right - LeftMargin * w - pixels),
            static_cast<int>(client.bottom - LeftMargin * h - pixels)};
}

int TPlotMapping::BottomRoom() const {
    return Height - static_cast<int>(BottomLine * Height);
}

TPoint TPlotMapping::Origin() const {
    const TLogicalMapping& map = Map.Logical;
    return {OriginOf(AxisRange.XMin, map.XScale, map.BaseX, Left),
            OriginOf(AxisRange.YMin, map.YScale, map.BaseY, BottomLine * Height)};
}

bool TPlotMapping::ToWorld(const TPoint& p, double& x, double& y) const {
    const TLogicalMapping& map = Map.Logical;
    const bool hasX = PixelToData(p.x - Left, map.XScale, AxisRange.XMin, x);
    const bool hasY = PixelToData(p.y - BottomLine * Height, map.YScale, AxisRange.YMin, y);
    x = FromAxis(x, Map.Log.X);
    y = FromAxis(y, Map.Log.Y);
    return hasX && hasY;
}

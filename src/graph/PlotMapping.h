// Where a view of the data lands in a client area, and back: the one place that knows the plot's
// layout. It needs no window, so that a picture can be laid out for any size.
#pragma once

#include <cmath>

#include "framework/Geometry.h"
#include "framework/WinTypes.h"

// A view range, in the order of its fields. It need not be ordered: a reversed or empty range
// is shown with the scale of a one-unit range.
struct TView {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    friend bool operator==(const TView&, const TView&) = default;
};

// Which axes are logarithmic: a value there is placed by its decimal logarithm.
struct TLogAxes {
    bool X = false;
    bool Y = false;
    friend bool operator==(const TLogAxes&, const TLogAxes&) = default;
};

// Where a value lies along a logarithmic axis: its decimal logarithm, taken in long double and
// rounded once, so that it never decreases as the value grows (the pixel-column path needs the
// mapping monotone). A value at or below zero, or missing, has no place there: it gets one below
// every positive value's.
inline double AxisLog(double v) {
    constexpr double belowPositive = -325;
    return v > 0 ? static_cast<double>(std::log10(static_cast<long double>(v))) : belowPositive;
}

// How one picture turns data into logical coordinates: a value, or on a logarithmic axis its
// logarithm, through the picture's linear mapping. An abscissa is first shifted by XOffset, a
// curve's offset: adding zero changes no value's place.
struct TPictureMapping {
    TLogicalMapping Logical;
    TLogAxes Log;
    double XOffset = 0;

    TPictureMapping(const TLogicalMapping& linear, TLogAxes log = {}) : Logical(linear), Log(log) {}

    double AxisX(double x) const { return Log.X ? AxisLog(x + XOffset) : x + XOffset; }
    double AxisY(double y) const { return Log.Y ? AxisLog(y) : y; }
    int X(double x) const { return Logical.X(AxisX(x)); }
    int Y(double y) const { return Logical.Y(AxisY(y)); }
    // The same with `pixels` added before truncating: a place a few pixels off a value.
    int X(double x, double pixels) const { return Logical.X(AxisX(x), pixels); }
    int Y(double y, double pixels) const { return Logical.Y(AxisY(y), pixels); }
    TPoint ToLogical(double x, double y) const { return {X(x), Y(y)}; }
    // Whether a value has a place on its axis: it is present, and positive on a logarithmic
    // axis.
    bool PlacedX(double x) const { return Log.X ? x + XOffset > 0 : x == x; }
    bool PlacedY(double y) const { return Log.Y ? y > 0 : y == y; }
};

// Logical pixels per data unit, or per decade on a logarithmic axis; Y is negative, since rows
// grow downwards.
struct TPlotScales {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TPlotScales&, const TPlotScales&) = default;
};

class TPlotMapping {
  public:
    // The view on a client area of `width` x `height` pixels: its lower left corner at 18 % of
    // the width from the left and 85 % of the height from the top, spanning two thirds of each.
    TPlotMapping(const TView& view, int width, int height);
    // The same place with scales fixed earlier: a scrolled view keeps the scales of the view it
    // was scrolled from. The bounds of a logarithmic axis are positive. A `leftRoom` wider than
    // the left margin widens the margin to it, up to half the plot's width, and the plot narrows
    // by as much, its right edge staying: windows that line up their plots ask for the room of
    // the widest of their labels.
    TPlotMapping(const TView& view, int width, int height, TPlotScales scales);
    TPlotMapping(const TView& view, int width, int height, TPlotScales scales, TLogAxes log,
                 int leftRoom = 0);
    // The scales that make the view span two thirds of each dimension, along axes `log`.
    static TPlotScales ScalesFor(const TView& view, int width, int height, TLogAxes log);

    // A bound along its axis, linear or logarithmic, and back: what scroll positions count in.
    // Back from beyond the doubles of a logarithmic axis gives the smallest or largest positive
    // double.
    static double ToAxis(double v, bool logarithmic) { return logarithmic ? AxisLog(v) : v; }
    static double FromAxis(double a, bool logarithmic);

    // `client` less the left margin's share of its width and height, and `pixels` more, on
    // every side.
    static TRect Inset(const TRect& client, int pixels);

    const TView& View() const { return ViewRange; }
    TLogAxes Log() const { return Picture().Log; }
    // The scales the picture is drawn at: those given, the x scale narrowed with the plot where
    // the left margin was widened.
    TPlotScales Scales() const { return {Map.Logical.XScale, Map.Logical.YScale}; }
    // How the picture turns data into logical coordinates.
    const TPictureMapping& Picture() const { return Map; }
    TPoint ToLogical(double x, double y) const { return Map.ToLogical(x, y); }
    // The window origin that puts the view's lower left corner at its place in the client area.
    TPoint Origin() const;
    // The plot's width in whole pixels.
    int PlotWidth() const;
    // The pixels under the plot, in which the abscissas' labels are written.
    int BottomRoom() const;

    // Data coordinates of a client pixel, always finite: a pixel beyond the range of doubles
    // reads as the largest double of its sign. False when the view gives the pixel no
    // coordinates (a bound that is not finite, a scale of zero).
    bool ToWorld(const TPoint& p, double& x, double& y) const;

  private:
    TView ViewRange;
    TView AxisRange;  // the view along the axes: the logarithms of a logarithmic axis's bounds
    int Width;
    int Height;
    double Left;  // the left margin: from the client's left edge to the view's lower left corner
    TPictureMapping Map;
};

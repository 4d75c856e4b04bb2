// Where a view of the data lands in a client area, and back: the one place that knows the plot's
// layout. It needs no window, so that a picture can be laid out for any size.
#pragma once

#include "framework/Geometry.h"
#include "framework/WinTypes.h"

// A view range, in the order of its fields. It need not be ordered: a reversed or empty range
// is shown with the scale of a one-unit range.
struct TView {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    friend bool operator==(const TView&, const TView&) = default;
};

// Logical pixels per data unit; Y is negative, since rows grow downwards.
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
    // was scrolled from.
    TPlotMapping(const TView& view, int width, int height, TPlotScales scales);

    // `client` less the left margin's share of its width and height, and `pixels` more, on
    // every side.
    static TRect Inset(const TRect& client, int pixels);

    const TView& View() const { return ViewRange; }
    TPlotScales Scales() const { return {Logical.XScale, Logical.YScale}; }
    // How the picture turns data into logical coordinates.
    const TLogicalMapping& Picture() const { return Logical; }
    TPoint ToLogical(double x, double y) const { return Logical.ToLogical(x, y); }
    // The window origin that puts the view's lower left corner at its place in the client area.
    TPoint Origin() const;
    // The plot's width in whole pixels.
    int PlotWidth() const { return static_cast<int>(double(Width) * 2 / 3); }
    // The pixels under the plot, in which the abscissas' labels are written.
    int BottomRoom() const;

    // Data coordinates of a client pixel, always finite: a pixel beyond the range of doubles
    // reads as the largest double of its sign. False when the view gives the pixel no
    // coordinates (a bound that is not finite, a scale of zero).
    bool ToWorld(const TPoint& p, double& x, double& y) const;

  private:
    TView ViewRange;
    int Width;
    int Height;
    TLogicalMapping Logical;
};

// GDI-like device contexts: logical coordinates with a window origin, a current position,
// pens, text alignment and raster operations, over several back ends.
#pragma once

#include <span>
#include <string_view>

#include "framework/WinTypes.h"

// LOGPEN: style, width, colour.
struct TLogPen {
    int Style = PS_SOLID;
    int Width = 1;
    TColor Color;
    friend bool operator==(const TLogPen&, const TLogPen&) = default;
};

class TPen {
  public:
    TPen(TColor color, int width = 1, int style = PS_SOLID) : Log{style, width, color} {}
    explicit TPen(const TLogPen& log) : Log(log) {}

    const TLogPen& GetObject() const { return Log; }

  private:
    TLogPen Log;
};

class TDC {
  public:
    virtual ~TDC() = default;

    // The window origin: logical point (x, y) lands on device point (0, 0).
    virtual void SetWindowOrg(const TPoint& origin) = 0;
    virtual TPoint GetWindowOrg() const = 0;

    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position to (x, y), leaving out the end pixel, and moves there.
    virtual void LineTo(int x, int y) = 0;

    // Returns the previous flags.
    virtual uint SetTextAlign(uint flags) = 0;
    // Text is the system's 8-bit text (see TextCodec.h), drawn in black.
    virtual void TextOut(int x, int y, std::string_view text) = 0;

    virtual void SetPixel(int x, int y, TColor color) = 0;
    // Sets the pixels in one colour, as SetPixel on each would; back ends that can set many at
    // once override it.
    virtual void SetPixels(TColor color, std::span<const TPoint> points) {
        for (const TPoint& p : points) {
            SetPixel(p.x, p.y, color);
        }
    }

    // The device context draws with a copy of the pen until another is selected or the default
    // (black, solid, width 1) is restored.
    virtual void SelectObject(const TPen& pen) = 0;
    virtual void RestorePen() = 0;

    // Returns the previous mode. R2_COPYPEN and R2_NOT are supported.
    virtual int SetROP2(int mode) = 0;

    // The area that drawing may reach, in logical coordinates.
    virtual TRect GetClipBox() const = 0;

    // Draws the lines p0 -> p1 -> ... in order, as MoveTo(p0) and a LineTo to each next point
    // would, and leaves the current position at the last point; back ends that can record or
    // draw a connected line faster override it.
    virtual void Polyline(std::span<const TPoint> points) {
        if (points.empty()) {
            return;
        }
        MoveTo(points[0].x, points[0].y);
        for (const TPoint& p : points.subspan(1)) {
            LineTo(p.x, p.y);
        }
    }

    // Whether lines drawn now may be joined where they light the same pixels: a solid pen of one
    // pixel drawing over the picture, so that neither a style's rhythm, a width nor an inverting
    // raster operation tells overlapping lines apart.
    virtual bool CanJoinLines() const { return false; }

    void MoveTo(const TPoint& p) { MoveTo(p.x, p.y); }
    void LineTo(const TPoint& p) { LineTo(p.x, p.y); }
};

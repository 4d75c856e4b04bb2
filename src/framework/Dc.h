// GDI-like device contexts: logical coordinates with a window origin, a current position,
// pens, text alignment and raster operations, over several back ends.
#pragma once

#include <span>
#include <string_view>

#include "WinTypes.h"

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

// One line of a batch: drawn as MoveTo(a), LineTo(b).
struct TSegment {
    TPoint a;
    TPoint b;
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

    // The device context draws with a copy of the pen until another is selected or the default
    // (black, solid, width 1) is restored.
    virtual void SelectObject(const TPen& pen) = 0;
    virtual void RestorePen() = 0;

    // Returns the previous mode. R2_COPYPEN and R2_NOT are supported.
    virtual int SetROP2(int mode) = 0;

    // The area that drawing may reach, in logical coordinates.
    virtual TRect GetClipBox() const = 0;

    // Draws the segments in order, as MoveTo(a) and LineTo(b) each would; back ends that can
    // draw a batch faster override it.
    virtual void DrawSegments(std::span<const TSegment> segments) {
        for (const TSegment& s : segments) {
            MoveTo(s.a.x, s.a.y);
            LineTo(s.b.x, s.b.y);
        }
    }

    void MoveTo(const TPoint& p) { MoveTo(p.x, p.y); }
    void LineTo(const TPoint& p) { LineTo(p.x, p.y); }
};

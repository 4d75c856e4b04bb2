// The device context over a QPainter: a window's image, any QImage, a printer page, SVG.
#pragma once

#include <QFontMetricsF>
#include <QLineF>
#include <QPen>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/Dc.h"

class QPainter;

// Draws through a painter the caller owns and keeps active while the device context lives. The
// caller may have set a world transform (a window's client area mapped onto a printer page);
// the device context draws in the painter's coordinates, called client pixels below, clipped to
// the clip box. It changes the painter's state while it lives and restores it when destroyed.
//
// Semantics are GDI's: a line leaves out its end pixel; on an untransformed raster device every
// pixel is where GDI's rule puts it (the one nearest to the line at each step of the major axis)
// whatever the coordinates, because lines are clipped and rasterised here in 64-bit integers.
//
// At a scale other than 1 the device context draws the same picture that many times larger, as
// at a higher resolution: a client pixel becomes a square of scale x scale painter units, a line
// as wide as its pen times the scale, from the first to the last pixel GDI lights for it, a pixel
// set one square, and texts in a font as many times larger; edges are smoothed.
class TPainterDC : public TDC {
  public:
    // clipBox is in client pixels, before the window origin.
    TPainterDC(QPainter& painter, const TRect& clipBox, double scale = 1);
    ~TPainterDC() override;
    TPainterDC(const TPainterDC&) = delete;
    TPainterDC& operator=(const TPainterDC&) = delete;

    using TDC::LineTo;
    using TDC::MoveTo;

    void SetWindowOrg(const TPoint& origin) override { Origin = origin; }
    TPoint GetWindowOrg() const override { return Origin; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    uint SetTextAlign(uint flags) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetPixel(int x, int y, TColor color) override;
    // On a raster device as points; elsewhere as one filled shape of pixel squares.
    void SetPixels(TColor color, std::span<const TPoint> points) override;
    void Polyline(std::span<const TPoint> points) override;
    bool CanJoinLines() const override;
    void SelectObject(const TPen& pen) override;
    void RestorePen() override;
    int SetROP2(int mode) override;
    TRect GetClipBox() const override;

  private:
    struct TDevicePoint {
        std::int64_t x;
        std::int64_t y;
    };

    TDevicePoint ToDevice(int x, int y) const;
    void ApplyPen();
    // Draws the part of the line from a (included) to b (left out) that can reach the clip box.
    void DrawLine(TDevicePoint a, TDevicePoint b);
    // Runs `draw` with ordinary composition, for what the raster operation doesn't affect.
    template <class F>
    void WithCopyComposition(F draw);

    QPainter& Painter;
    const bool Active;
    const double Scale;
    // Whether one painter unit is one device pixel (an untransformed raster device): lines are
    // then handed to Qt as the pixel runs GDI lights, otherwise as segments.
    bool PixelExact = false;
    bool RasterOps = false;
    const TRect ClipBox;
    TPoint Origin;
    TPoint Position;
    uint TextAlign = TA_LEFT | TA_TOP;
    int Rop = R2_COPYPEN;
    TLogPen LogPen;
    QPen LinePen;
    bool WidePen = false;  // wider than one pixel: drawn solid with round ends, as GDI does
    // The pen's on/off pattern in pixels (empty: solid) and the position in it where the next
    // connected line starts, so that a dashed polyline keeps its rhythm across its segments.
    std::span<const int> Style;
    std::int64_t StylePos = 0;
    std::optional<QFontMetricsF> Metrics;
    std::vector<QLineF> Lines;    // reused by every line, so that drawing doesn't allocate
    std::vector<QPointF> Pixels;  // reused by every set of pixels, in client pixels
    // The pixels of the clip box set in SeenColor since anything else was drawn: setting one again
    // in that colour changes nothing, so devices that keep shapes (a page, an SVG) get each once.
    std::vector<bool> PixelSeen;
    std::optional<TColor> SeenColor;
};

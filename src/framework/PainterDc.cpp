#include "framework/PainterDc.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "framework/DcSupport.h"
#include "framework/Segments.h"
#include "framework/TextCodec.h"

namespace {

using i64 = std::int64_t;

// Windows' one-pixel styled lines, in pixels along the line's major axis: on, off, on, off...
constexpr std::array<int, 2> DotStyle = {3, 3};
constexpr std::array<int, 2> DashStyle = {18, 6};
constexpr std::array<int, 4> DashDotStyle = {9, 6, 3, 6};
constexpr std::array<int, 6> DashDotDotStyle = {9, 3, 3, 3, 3, 3};

// A wider pen covers any clip box; the limit keeps Qt's stroker within its range.
constexpr int MaxPenWidth = 1 << 14;

std::span<const int> StyleOf(int style) {
    switch (style) {
        case PS_DOT:
            return DotStyle;
        case PS_DASH:
            return DashStyle;
        case PS_DASHDOT:
            return DashDotStyle;
        case PS_DASHDOTDOT:
            return DashDotDotStyle;
        default:
            return {};  // solid, and what GDI doesn't know draws solid
    }
}

i64 StylePeriod(std::span<const int> style) {
    i64 period = 0;
    for (const int length : style) {
        period += length;
    }
    return period;
}

// Walks a pen style pixel by pixel, or a run of pixels at a time.
class TStyleCursor {
  public:
    TStyleCursor(std::span<const int> style, i64 position) : Style(style) {
        if (Style.empty()) {
            return;
        }
        position %= StylePeriod(Style);
        while (position >= Style[Segment]) {
            position -= Style[Segment];
            ++Segment;
        }
        Left = Style[Segment] - position;
    }

    bool On() const { return Style.empty() || Segment % 2 == 0; }
    // Pixels until the state changes.
    i64 Run() const { return Style.empty() ? std::numeric_limits<i64>::max() : Left; }
    // Advances by count pixels, at most Run().
    void Advance(i64 count) {
        if (Style.empty()) {
            return;
        }
        Left -= count;
        if (Left == 0) {
            Segment = (Segment + 1) % Style.size();
            Left = Style[Segment];
        }
    }

  private:
    std::span<const int> Style;
    std::size_t Segment = 0;
    i64 Left = 0;
};

bool IsIntegral(qreal v) {
    return v == std::floor(v);
}

// A line in pixel steps: pixel k (0 <= k < N) lies at Major0 + MajorStep * k on the major axis
// and, on the minor axis, at the pixel nearest to the line, ties going to the smaller
// coordinate: Minor0 + MinorStep * floor((2 * k * MinorDelta + Bias) / (2 * N)).
struct TPixelLine {
    bool XMajor;
    i64 Major0;
    i64 Minor0;
    i64 N;
    int MajorStep;
    int MinorStep;
    i64 MinorDelta;  // |minor extent|, at most N
    i64 Bias;

    TPixelLine(i64 ax, i64 ay, i64 bx, i64 by) {
        const i64 dx = bx - ax;
        const i64 dy = by - ay;
        XMajor = std::abs(dx) >= std::abs(dy);
        const i64 dMajor = XMajor ? dx : dy;
        const i64 dMinor = XMajor ? dy : dx;
        Major0 = XMajor ? ax : ay;
        Minor0 = XMajor ? ay : ax;
        N = std::abs(dMajor);
        MajorStep = dMajor > 0 ? 1 : -1;
        MinorStep = dMinor >= 0 ? 1 : -1;
        MinorDelta = std::abs(dMinor);
        Bias = MinorStep > 0 ? N - 1 : N;
    }
};

// The indices [first, last) of the pixels that can reach the rectangle [lo, hi) (in major,
// minor order); empty when none can.
std::pair<i64, i64> VisibleRange(const TPixelLine& line, const i64 lo[2], const i64 hi[2]) {
    i64 first = 0;
    i64 last = line.N;
    // The major axis, exactly.
    if (line.MajorStep > 0) {
        first = std::max(first, lo[0] - line.Major0);
        last = std::min(last, hi[0] - line.Major0);
    } else {
        first = std::max(first, line.Major0 - hi[0] + 1);
        last = std::min(last, line.Major0 - lo[0] + 1);
    }
    if (first >= last) {
        return {0, 0};
    }
    // The minor axis: the ideal line stays within a pixel of the pixels it lights, so the
    // indices where it lies within a pixel of the rectangle hold all that can reach it.
    if (line.MinorDelta == 0) {
        if (line.Minor0 < lo[1] || line.Minor0 >= hi[1]) {
            return {0, 0};
        }
        return {first, last};
    }
    const double indexPerPixel = double(line.N) / double(line.MinorDelta) * line.MinorStep;
    double k1 = double(lo[1] - 1 - line.Minor0) * indexPerPixel;
    double k2 = double(hi[1] + 1 - line.Minor0) * indexPerPixel;
    if (k1 > k2) {
        std::swap(k1, k2);
    }
    // Clamped before the conversion: far away lines give indices beyond any integer.
    const double limit = double(line.N) + 2;
    first = std::max(first, i64(std::clamp(std::floor(k1) - 1, -1.0, limit)));
    last = std::min(last, i64(std::clamp(std::ceil(k2) + 2, -1.0, limit)));
    if (first >= last) {
        return {0, 0};
    }
    return {first, last};
}

// One pixel-exact run per row (or column) of lit pixels: a horizontal or vertical segment from
// pixel edge to pixel edge through the pixel centres, which Qt fills exactly.
void AppendRuns(const TPixelLine& line, i64 first, i64 last, TStyleCursor style,
                std::vector<QLineF>& lines) {
    const i64 twoN = 2 * line.N;
    const __int128 start = __int128(2) * first * line.MinorDelta + line.Bias;
    i64 offset = i64(start / twoN);
    i64 error = i64(start % twoN);
    bool open = false;
    i64 runMinor = 0;
    i64 runFrom = 0;
    i64 runTo = 0;
    const auto flush = [&] {
        const double a = double(std::min(runFrom, runTo));
        const double b = double(std::max(runFrom, runTo) + 1);
        const double c = double(runMinor) + 0.5;
        lines.push_back(line.XMajor ? QLineF(a, c, b, c) : QLineF(c, a, c, b));
    };
    for (i64 k = first; k < last; ++k) {
        const i64 minor = line.Minor0 + line.MinorStep * offset;
        const i64 major = line.Major0 + line.MajorStep * k;
        if (style.On()) {
            if (open && minor == runMinor) {
                runTo = major;
            } else {
                if (open) {
                    flush();
                }
                open = true;
                runMinor = minor;
                runFrom = runTo = major;
            }
        } else if (open) {
            flush();
            open = false;
        }
        style.Advance(1);
        error += 2 * line.MinorDelta;
        if (error >= twoN) {
            error -= twoN;
            ++offset;
        }
    }
    if (open) {
        flush();
    }
}

}  // namespace

TPainterDC::TPainterDC(QPainter& painter, const TRect& clipBox, double scale)
    : Painter(painter), Active(painter.isActive()), Scale(scale), ClipBox(clipBox) {
    if (!Active) {
        return;
    }
    Painter.save();
    if (Scale != 1) {
        Painter.scale(Scale, Scale);
    }
    if (!ClipBox.IsEmpty()) {
        Painter.setClipRect(
            QRect(QPoint(ClipBox.left, ClipBox.top), QPoint(ClipBox.right - 1, ClipBox.bottom - 1)),
            Qt::IntersectClip);
    }
    Painter.setRenderHint(QPainter::Antialiasing, Scale != 1);
    Painter.setBrush(Qt::NoBrush);
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPaintEngine* engine = Painter.paintEngine();
    RasterOps = engine && engine->hasFeature(QPaintEngine::RasterOpModes);
    const QTransform transform = Painter.deviceTransform();
    PixelExact = engine && engine->type() == QPaintEngine::Raster &&
                 transform.type() <= QTransform::TxTranslate && IsIntegral(transform.dx()) &&
                 IsIntegral(transform.dy());
    ApplyPen();
}

TPainterDC::~TPainterDC() {
    if (Active) {
        Painter.restore();
    }
}

TPainterDC::TDevicePoint TPainterDC::ToDevice(int x, int y) const {
    return {i64(x) - Origin.x, i64(y) - Origin.y};
}

void TPainterDC::ApplyPen() {
    const int width = std::clamp(LogPen.Width, 0, int(MaxPenWidth / std::max(Scale, 1.0)));
    WidePen = width > 1;
    if (WidePen) {
        LinePen = QPen(ToQColor(LogPen.Color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    } else if (Scale != 1) {
        // One client pixel wide, in the painter's scaled units; the square ends cover the first
        // and the last pixel whole.
        LinePen = QPen(ToQColor(LogPen.Color), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    } else {
        LinePen = QPen(ToQColor(LogPen.Color), 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    }
    // GDI draws its styles with one-pixel pens only.
    Style = WidePen ? std::span<const int>() : StyleOf(LogPen.Style);
    StylePos = 0;
    if (Active) {
        Painter.setPen(LinePen);
    }
}

void TPainterDC::MoveTo(int x, int y) {
    // A polyline drawn as MoveTo/LineTo pairs keeps its style's rhythm; a jump restarts it.
    if (x != Position.x || y != Position.y) {
        StylePos = 0;
    }
    Position = {x, y};
}

void TPainterDC::LineTo(int x, int y) {
    const TDevicePoint a = ToDevice(Position.x, Position.y);
    const TDevicePoint b = ToDevice(x, y);
    Position = {x, y};
    if (a.x == b.x && a.y == b.y) {
        return;  // GDI draws nothing for a line to the current position
    }
    if (Active && LogPen.Style != PS_NULL && !ClipBox.IsEmpty()) {
        DrawLine(a, b);
    }
    if (!Style.empty()) {
        const i64 n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        StylePos = (StylePos + n) % StylePeriod(Style);
    }
}

void TPainterDC::DrawLine(TDevicePoint a, TDevicePoint b) {
    SeenColor.reset();
    const TPixelLine line(a.x, a.y, b.x, b.y);
    // A margin around the clip box for the pen's width; what lies in it is clipped by Qt.
    const i64 margin = WidePen ? LinePen.width() / 2 + 2 : 1;
    const i64 left = i64(ClipBox.left) - margin;
    const i64 top = i64(ClipBox.top) - margin;
    const i64 right = i64(ClipBox.right) + margin;
    const i64 bottom = i64(ClipBox.bottom) + margin;
    const i64 lo[2] = {line.XMajor ? left : top, line.XMajor ? top : left};
    const i64 hi[2] = {line.XMajor ? right : bottom, line.XMajor ? bottom : right};
    const auto [first, last] = VisibleRange(line, lo, hi);
    if (first >= last) {
        return;
    }
    Lines.clear();
    TStyleCursor style(Style, StylePos + first);
    if (PixelExact && !WidePen) {
        AppendRuns(line, first, last, style, Lines);
    } else {
        // Segments between pixel centres, through the pixels the style leaves on; at a scale,
        // from the centre of a run's first pixel to that of its last, which the square ends
        // then cover.
        const double dx = double(b.x - a.x);
        const double dy = double(b.y - a.y);
        const double n = double(line.N);
        const auto at = [&](i64 k) {
            const double t = double(k) / n;
            return QPointF(double(a.x) + dx * t + 0.5, double(a.y) + dy * t + 0.5);
        };
        const bool scaledThin = Scale != 1 && !WidePen;
        for (i64 k = first; k < last;) {
            const i64 count = std::min(style.Run(), last - k);
            if (style.On() && scaledThin && count == 1) {
                // Qt strokes nothing for a line of no length: the one pixel is its square.
                Painter.fillRect(QRectF(at(k) - QPointF(0.5, 0.5), QSizeF(1, 1)), LinePen.color());
            } else if (style.On()) {
                Lines.emplace_back(at(k), at(k + count - (scaledThin ? 1 : 0)));
            }
            style.Advance(count);
            k += count;
        }
    }
    if (!Lines.empty()) {
        Painter.drawLines(Lines.data(), int(Lines.size()));
    }
}

void TPainterDC::Polyline(std::span<const TPoint> points) {
    if (!PixelExact || !CanJoinLines() || points.size() < 3) {
        TDC::Polyline(points);
        return;
    }
    // On a raster device the lines of one column light one span of rows (LitRows): they are
    // drawn as one line. Elsewhere each line is drawn, so that the shape stays connected.
    MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 0; i + 1 < points.size();) {
        std::size_t j = i;
        bool repeats = false;
        i64 lo = points[i].y;  // the extremes of the run's points but the last
        i64 hi = points[i].y;
        while (j + 1 < points.size() && points[j + 1].x == points[i].x) {
            lo = std::min<i64>(lo, points[j].y);
            hi = std::max<i64>(hi, points[j].y);
            repeats = repeats || points[j + 1].y == points[j].y;
            ++j;
        }
        if (j - i >= 2 && !repeats) {
            const TRowSpan lit = LitRows(lo, hi, points[j].y);
            if (Active && LogPen.Style != PS_NULL && !ClipBox.IsEmpty()) {
                const i64 x = i64(points[i].x) - Origin.x;
                DrawLine({x, lit.First - Origin.y}, {x, lit.Last + 1 - Origin.y});
            }
            Position = points[j];
        } else {
            for (std::size_t k = i + 1; k <= j; ++k) {
                LineTo(points[k].x, points[k].y);
            }
        }
        if (j + 1 < points.size()) {
            LineTo(points[j + 1].x, points[j + 1].y);
        }
        i = j + 1;
    }
}

bool TPainterDC::CanJoinLines() const {
    // Joined lines light the same pixels on raster devices and cover the same stretches on
    // vector ones, unless a style's rhythm or an inverting raster operation tells them apart.
    return !WidePen && Style.empty() && Rop == R2_COPYPEN && LogPen.Style != PS_NULL;
}

uint TPainterDC::SetTextAlign(uint flags) {
    const uint previous = TextAlign;
    TextAlign = flags;
    return previous;
}

template <class F>
void TPainterDC::WithCopyComposition(F draw) {
    const bool inverting = Rop == R2_NOT && RasterOps;
    if (inverting) {
        Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    draw();
    if (inverting) {
        Painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
}

void TPainterDC::TextOut(int x, int y, std::string_view text) {
    if (!Active || ClipBox.IsEmpty()) {
        return;
    }
    const QString s = DecodeText(text);
    if (s.isEmpty()) {
        return;
    }
    if (!Metrics) {
        Metrics.emplace(Painter.font(), Painter.device());
    }
    const double width = Metrics->horizontalAdvance(s);
    const double ascent = Metrics->ascent();
    const double descent = Metrics->descent();
    const TDevicePoint p = ToDevice(x, y);
    double left = double(p.x);
    if ((TextAlign & TA_CENTER) == TA_CENTER) {
        left -= width / 2;
    } else if (TextAlign & TA_RIGHT) {
        left -= width;
    }
    double baseline = double(p.y);
    const uint vertical = TextAlign & TA_BASELINE;
    if (vertical == TA_BOTTOM) {
        baseline -= descent;
    } else if (vertical != TA_BASELINE) {
        baseline += ascent;
    }
    // A text that cannot reach the clip box is not handed to Qt, so that far away anchors never
    // reach its text layout; the pad covers glyphs reaching beyond their advance.
    const double pad = ascent + descent;
    if (left + width + pad < ClipBox.left || left - pad > ClipBox.right ||
        baseline + descent + pad < ClipBox.top || baseline - ascent - pad > ClipBox.bottom) {
        return;
    }
    SeenColor.reset();
    Painter.setPen(Qt::black);
    WithCopyComposition(
        [&] { Painter.drawText(QPointF(std::round(left), std::round(baseline)), s); });
    Painter.setPen(LinePen);
}

void TPainterDC::SetPixel(int x, int y, TColor color) {
    if (!Active) {
        return;
    }
    const TDevicePoint p = ToDevice(x, y);
    if (p.x < ClipBox.left || p.x >= ClipBox.right || p.y < ClipBox.top || p.y >= ClipBox.bottom) {
        return;
    }
    SeenColor.reset();
    WithCopyComposition([&] { Painter.fillRect(QRectF(p.x, p.y, 1, 1), ToQColor(color)); });
}

void TPainterDC::SetPixels(TColor color, std::span<const TPoint> points) {
    if (!Active) {
        return;
    }
    Pixels.clear();
    for (const TPoint& point : points) {
        const TDevicePoint p = ToDevice(point.x, point.y);
        if (p.x >= ClipBox.left && p.x < ClipBox.right && p.y >= ClipBox.top &&
            p.y < ClipBox.bottom) {
            Pixels.emplace_back(double(p.x), double(p.y));
        }
    }
    if (Pixels.empty()) {
        return;
    }
    WithCopyComposition([&] {
        if (PixelExact) {
            // An aliased one-pixel pen lights exactly the pixel of each integer point.
            Painter.setPen(QPen(ToQColor(color), 0));
            Painter.drawPoints(Pixels.data(), int(Pixels.size()));
            Painter.setPen(LinePen);
            return;
        }
        // Elsewhere the pixels are squares, each drawn once and those side by side in a row one
        // rectangle: a page or an SVG of a dense points picture then holds a shape per run of
        // pixels, not one per point.
        if (SeenColor != color) {
            PixelSeen.assign(std::size_t(ClipBox.Width()) * std::size_t(ClipBox.Height()), false);
            SeenColor = color;
        }
        std::erase_if(Pixels, [&](const QPointF& p) {
            const std::size_t i = std::size_t(p.y() - ClipBox.top) * std::size_t(ClipBox.Width()) +
                                  std::size_t(p.x() - ClipBox.left);
            const bool seen = PixelSeen[i];
            PixelSeen[i] = true;
            return seen;
        });
        if (Pixels.empty()) {
            return;
        }
        std::sort(Pixels.begin(), Pixels.end(), [](const QPointF& a, const QPointF& b) {
            return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
        });
        QPainterPath squares;
        for (std::size_t i = 0; i < Pixels.size();) {
            std::size_t j = i + 1;
            while (j < Pixels.size() && Pixels[j].y() == Pixels[i].y() &&
                   Pixels[j].x() <= Pixels[j - 1].x() + 1) {
                ++j;
            }
            squares.addRect(
                QRectF(Pixels[i].x(), Pixels[i].y(), Pixels[j - 1].x() + 1 - Pixels[i].x(), 1));
            i = j;
        }
        Painter.fillPath(squares, ToQColor(color));
    });
}

void TPainterDC::SelectObject(const TPen& pen) {
    LogPen = pen.GetObject();
    ApplyPen();
}

void TPainterDC::RestorePen() {
    LogPen = TLogPen{};
    ApplyPen();
}

int TPainterDC::SetROP2(int mode) {
    if (mode != R2_COPYPEN && mode != R2_NOT) {
        return 0;  // as GDI reports a mode it can't set
    }
    const int previous = Rop;
    Rop = mode;
    if (Active && RasterOps) {
        Painter.setCompositionMode(mode == R2_NOT ? QPainter::RasterOp_NotDestination
                                                  : QPainter::CompositionMode_SourceOver);
    }
    return previous;
}

TRect TPainterDC::GetClipBox() const {
    return OffsetSaturated(ClipBox, Origin);
}

#include "graph/GraphPicture.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "framework/Geometry.h"
#include "framework/TextCodec.h"
#include "graph/CurveDrawing.h"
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

// The most characters of a name ever measured: wider than any plot, so that a huge name costs
// no more than that to elide.
constexpr qsizetype MeasuredCharacters = 4096;

// `start`, the beginning of a text that goes on when `cut`, elided with "…" to `width` pixels.
QString Elided(const QString& start, bool cut, int width) {
    const QFontMetricsF metrics(QGuiApplication::font());
    const QString ellipsis(QChar(0x2026));
    if (!cut) {
        return metrics.elidedText(start, Qt::ElideRight, width);
    }
    const QString elided =
        metrics.elidedText(start, Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis));
    return elided == start ? start + ellipsis : elided;
}

// Each curve in its pen; a pair with an end outside the clip box is left out.
void DrawCurves(TDC& dc, const TPlotMapping& mapping, const TGraph& graph, bool points) {
    const TRect clip = dc.GetClipBox();
    for (const TCurve& curve : graph.Curves) {
        dc.SelectObject(curve.Pen);
        DrawClippedCurve(dc, clip, curve.XData(), curve.YData(), mapping.Picture(), points);
    }
    dc.RestorePen();
}

// Each curve's vector from the data origin to its point at the frame's sample, whatever the clip
// box, then the time there at the top of the y axis. A time column without that sample leaves
// the axes alone.
void DrawReplayFrame(TDC& dc, const TPlotMapping& mapping, const TGraph& graph,
                     const TReplayFrame& frame) {
    const std::size_t k = frame.Sample;
    if (k >= frame.Time->GetItemsInContainer()) {
        return;
    }
    const TLogicalMapping& map = mapping.Picture();
    for (const TCurve& curve : graph.Curves) {
        const TDdoubleColl& x = curve.XData();
        const TDdoubleColl& y = curve.YData();
        // A column that a short last row left without this sample has no point here.
        if (k >= x.GetItemsInContainer() || k >= y.GetItemsInContainer()) {
            continue;
        }
        dc.SelectObject(curve.Pen);
        dc.MoveTo(map.ToLogical(0, 0));
        dc.LineTo(map.ToLogical(x[k], y[k]));
    }
    dc.RestorePen();
    const std::string text = "t(s) : " + FormatSignificant((*frame.Time)[k], 5);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(map.X(mapping.View().XMin) + 10, map.Y(mapping.View().YMax), text);
}
}  // namespace

const std::string& TDrawnNames::Drawn(TDrawnName& drawn, std::string_view name, int width) {
    // The same bytes as last time: a name is decoded and measured once, however long it is.
    if (drawn.Source.data() != name.data() || drawn.Source.size() != name.size()) {
        const QString decoded = DecodeText(name);
        qsizetype count = std::min(decoded.size(), MeasuredCharacters);
        if (count < decoded.size() && decoded[count - 1].isHighSurrogate()) {
            --count;
        }
        drawn.Source = name;
        drawn.Start = decoded.left(count);
        drawn.Cut = count < decoded.size();
        drawn.Width = -1;
    }
    if (drawn.Width != width) {
        const QString elided = Elided(drawn.Start, drawn.Cut, width);
        drawn.Width = width;
        drawn.Text =
            elided == drawn.Start && !drawn.Cut ? std::string(name) : elided.toUtf8().toStdString();
    }
    return drawn.Text;
}

void DrawAxes(TDC& dc, const TPlotMapping& mapping, std::string_view xName, std::string_view yName,
              TDrawnNames* names) {
    // Every place goes through the curves' mapping, so that the axes stay with them however far
    // the view lies from zero.
    const TLogicalMapping& map = mapping.Picture();
    const TView& view = mapping.View();
    const int x0 = map.X(view.XMin);
    const int y0 = map.Y(view.YMin);
    const int x1 = map.X(view.XMax);
    const int y1 = map.Y(view.YMax);
    dc.SetWindowOrg(mapping.Origin());

    dc.MoveTo(x1, y0);
    dc.LineTo(x0, y0);
    dc.LineTo(x0, y1);

    const double dx = Quarter(view.XMin, view.XMax);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // A graduation whose value is not a finite number (a bound typed beyond the largest double)
    // is left out: it has no place, and no label but "nan" or "inf".
    for (int i = 0; i <= 4; ++i) {
        const double v = Graduation(view.XMin, view.XMax, dx, i);
        if (!std::isfinite(v)) {
            continue;
        }
        const int x = map.X(v);
        dc.TextOut(x, y0 + 8, FormatSignificant(v, 6));
        dc.MoveTo(x, y0 + 6);
        dc.LineTo(x, y0);
    }

    const double dy = Quarter(view.YMin, view.YMax);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    const int tickLeft = map.X(view.XMin, -6);
    for (int i = 0; i <= 4; ++i) {
        const double v = Graduation(view.YMin, view.YMax, dy, i);
        if (!std::isfinite(v)) {
            continue;
        }
        dc.TextOut(tickLeft, map.Y(v, -8), FormatSignificant(v, 6));
        const int y = map.Y(v);
        dc.MoveTo(tickLeft, y);
        dc.LineTo(x0, y);
    }

    // A name is at most as wide as the plot: a long one is elided rather than drawn across the
    // picture. The whole name stays in the caption and the dialogs.
    TDrawnNames once;
    TDrawnNames& drawn = names ? *names : once;
    const int nameWidth = mapping.PlotWidth();
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(x1 + 1, y0 - 8, drawn.X(xName, nameWidth));
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    dc.TextOut(x0, y1 - 8, drawn.Y(yName, nameWidth));
}

void DrawGraph(TDC& dc, const TPlotMapping& mapping, const TGraph& graph,
               const TGraphOptions& options, TDrawnNames* names) {
    DrawAxes(dc, mapping, graph.XName, graph.YName, names);
    if (options.Replay) {
        DrawReplayFrame(dc, mapping, graph, *options.Replay);
    } else {
        DrawCurves(dc, mapping, graph, options.Points);
    }
}

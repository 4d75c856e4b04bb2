#include "graph/GraphPicture.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "framework/Geometry.h"
#include "framework/TextCodec.h"
#include "graph/CurveDrawing.h"
#include "graph/Graduations.h"
#include "graph/NumberText.h"
#include "graph/TimeAxisDrawing.h"

namespace {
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

// The corners of the plot in logical coordinates: (X0, Y0) the view's lower left, (X1, Y1) its
// upper right, wherever a reversed range puts them.
struct TPlotCorners {
    int X0, Y0, X1, Y1;

    explicit TPlotCorners(const TPlotMapping& mapping)
        : X0(mapping.Picture().X(mapping.View().XMin)),
          Y0(mapping.Picture().Y(mapping.View().YMin)),
          X1(mapping.Picture().X(mapping.View().XMax)),
          Y1(mapping.Picture().Y(mapping.View().YMax)) {}
    // One pixel from X0 towards X1, or from Y0 towards Y1: where a line along the plot starts
    // so as to leave the axis's pixels alone.
    int InwardX() const { return X1 < X0 ? -1 : 1; }
    int InwardY() const { return Y1 < Y0 ? -1 : 1; }
};

// The y graduation labels end this many pixels left of the y axis, where their ticks start.
constexpr int YLabelGap = 6;

// The light grey of the grid.
const TColor GridColor(192, 192, 192);

// A grey line across the plot at each graduation but those on the axes, the vertical ones from
// the x axis to the top, the horizontal ones from the y axis to the right.
void DrawGrid(TDC& dc, const TPlotMapping& mapping, const TTimeAxes& times) {
    const TPictureMapping& map = mapping.Picture();
    const TPlotCorners plot(mapping);
    dc.SelectObject(TPen(GridColor));
    if (times.X) {
        for (const TTimeTick& tick : TimeGraduations(mapping, *times.X, false).Ticks) {
            const int x = map.X(tick.Value);
            if (x != plot.X0 && plot.Y1 != plot.Y0) {
                dc.MoveTo(x, plot.Y0 + plot.InwardY());
                dc.LineTo(x, plot.Y1 + plot.InwardY());
            }
        }
    } else {
        for (const TGraduation& g : XGraduations(mapping)) {
            if (!g.AtAxis && plot.Y1 != plot.Y0) {
                dc.MoveTo(map.X(g.Value), plot.Y0 + plot.InwardY());
                dc.LineTo(map.X(g.Value), plot.Y1 + plot.InwardY());
            }
        }
    }
    if (times.Y) {
        for (const TTimeTick& tick : TimeGraduations(mapping, *times.Y, true).Ticks) {
            const int y = map.Y(tick.Value);
            if (y != plot.Y0 && plot.X1 != plot.X0) {
                dc.MoveTo(plot.X0 + plot.InwardX(), y);
                dc.LineTo(plot.X1 + plot.InwardX(), y);
            }
        }
    } else {
        for (const TGraduation& g : YGraduations(mapping)) {
            if (!g.AtAxis && plot.X1 != plot.X0) {
                dc.MoveTo(plot.X0 + plot.InwardX(), map.Y(g.Value));
                dc.LineTo(plot.X1 + plot.InwardX(), map.Y(g.Value));
            }
        }
    }
    dc.RestorePen();
}

// Each cursor within the view's abscissas: a dashed line from the x axis to the top of the plot,
// and its letter just above.
void DrawCursors(TDC& dc, const TPlotMapping& mapping, const TCursors& cursors) {
    const TView& view = mapping.View();
    const TPlotCorners plot(mapping);
    const double low = std::min(view.XMin, view.XMax);
    const double high = std::max(view.XMin, view.XMax);
    const int top = std::min(plot.Y0, plot.Y1);
    const std::pair<const std::optional<double>&, const char*> named[] = {{cursors.A, "A"},
                                                                          {cursors.B, "B"}};
    for (const auto& [at, letter] : named) {
        if (!at || !(*at >= low && *at <= high)) {
            continue;
        }
        const int x = mapping.Picture().X(*at);
        dc.SelectObject(TPen(TColor(0, 0, 0), 1, PS_DASH));
        dc.MoveTo(x, plot.Y0 + plot.InwardY());
        dc.LineTo(x, plot.Y1 + plot.InwardY());
        dc.RestorePen();
        dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
        dc.TextOut(x, top - 1, letter);
    }
}

// The legend's layout, in pixels.
constexpr int LegendMargin = 6;   // from the plot's upper right corner to the box
constexpr int LegendPadding = 4;  // inside the box, around the rows
constexpr int LegendSample = 30;  // the stretch of each curve's pen
constexpr int LegendGap = 4;      // between the stretch and the name

// A box at the upper right inside the plot: a row per curve, a stretch of its pen then its name,
// as many rows as the plot's height holds, the last of them "…" when some are left out. A name
// is at most half as wide as the plot. Nothing when not even a row fits.
void DrawLegend(TDC& dc, const TPlotMapping& mapping, const TGraph& graph) {
    if (graph.Curves.empty()) {
        return;
    }
    const TPlotCorners plot(mapping);
    const int right = std::max(plot.X0, plot.X1) - LegendMargin;
    const int top = std::min(plot.Y0, plot.Y1) + LegendMargin;
    const int plotHeight = std::abs(plot.Y0 - plot.Y1);
    const QFontMetricsF metrics(QGuiApplication::font());
    const int rowHeight = static_cast<int>(std::ceil(metrics.height()));
    const int room = (plotHeight - 2 * LegendMargin - 2 * LegendPadding) / rowHeight;
    if (room < 1) {
        return;
    }
    const std::vector<std::string> names = CurveNames(graph);
    const std::size_t rows = std::min(names.size(), static_cast<std::size_t>(room));
    const bool cut = rows < names.size();
    std::vector<std::string> texts;
    texts.reserve(rows);
    int textWidth = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        texts.push_back(cut && i + 1 == rows
                            ? std::string("\u2026")
                            : TDrawnNames::Fitted(names[i], mapping.PlotWidth() / 2));
        textWidth = std::max(
            textWidth,
            static_cast<int>(std::ceil(metrics.horizontalAdvance(DecodeText(texts.back())))));
    }
    const int left = right - (2 * LegendPadding + LegendSample + LegendGap + textWidth);
    if (left <= std::min(plot.X0, plot.X1)) {
        return;
    }
    const int bottom = top + 2 * LegendPadding + static_cast<int>(rows) * rowHeight;
    dc.MoveTo(left, top);
    dc.LineTo(right, top);
    dc.LineTo(right, bottom);
    dc.LineTo(left, bottom);
    dc.LineTo(left, top);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (std::size_t i = 0; i < rows; ++i) {
        const int y = top + LegendPadding + static_cast<int>(i) * rowHeight;
        if (!(cut && i + 1 == rows)) {
            dc.SelectObject(graph.Curves[i].Pen);
            dc.MoveTo(left + LegendPadding, y + rowHeight / 2);
            dc.LineTo(left + LegendPadding + LegendSample, y + rowHeight / 2);
            dc.RestorePen();
        }
        dc.TextOut(left + LegendPadding + LegendSample + LegendGap, y, texts[i]);
    }
}

// Each curve in its pen, shifted by its offset; a pair with an end outside the clip box is left
// out.
void DrawCurves(TDC& dc, const TPlotMapping& mapping, const TGraph& graph, bool points) {
    const TRect clip = dc.GetClipBox();
    TPictureMapping shifted = mapping.Picture();
    for (const TCurve& curve : graph.Curves) {
        dc.SelectObject(curve.Pen);
        shifted.XOffset = curve.XOffset;
        DrawClippedCurve(dc, clip, curve.XData(), curve.YData(), shifted, points);
    }
    dc.RestorePen();
}

// Each curve's vector from the data origin to its point at the frame's sample, whatever the clip
// box, none where a value of that point is missing; then the time there at the top of the y
// axis. A time column without that sample leaves
// the axes alone.
void DrawReplayFrame(TDC& dc, const TPlotMapping& mapping, const TGraph& graph,
                     const TReplayFrame& frame) {
    const std::size_t k = frame.Sample;
    if (k >= frame.Time->GetItemsInContainer()) {
        return;
    }
    const TPictureMapping& map = mapping.Picture();
    // The data origin has no place on a logarithmic axis: the vectors start at its view's lower
    // bound there.
    const TPoint origin =
        map.ToLogical(map.Log.X ? mapping.View().XMin : 0, map.Log.Y ? mapping.View().YMin : 0);
    for (const TCurve& curve : graph.Curves) {
        const TDdoubleColl& x = curve.XData();
        const TDdoubleColl& y = curve.YData();
        // A column that a short last row left without this sample has no point here, nor has
        // a sample with a missing value, or one at or below zero on a logarithmic axis.
        if (k >= x.GetItemsInContainer() || k >= y.GetItemsInContainer() || !map.PlacedX(x[k]) ||
            !map.PlacedY(y[k])) {
            continue;
        }
        dc.SelectObject(curve.Pen);
        dc.MoveTo(origin);
        dc.LineTo(map.ToLogical(x[k], y[k]));
    }
    dc.RestorePen();
    // A missing time is left blank; a time of dates is one.
    const double time = (*frame.Time)[k];
    const std::string text = std::isnan(time) ? std::string(frame.TimeAxis ? "t : " : "t(s) : ")
                             : frame.TimeAxis ? "t : " + ReadOutDateTime(time, *frame.TimeAxis)
                                              : "t(s) : " + FormatSignificant(time, 5);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(map.X(mapping.View().XMin) + 10, map.Y(mapping.View().YMax), text);
}
}  // namespace

std::string TDrawnNames::Fitted(std::string_view name, int width) {
    TDrawnName once;
    return Drawn(once, name, width);
}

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
              TDrawnNames* names, const TTimeAxes& times) {
    // Every place goes through the curves' mapping, so that the axes stay with them however far
    // the view lies from zero.
    const TPictureMapping& map = mapping.Picture();
    const TView& view = mapping.View();
    const auto [x0, y0, x1, y1] = TPlotCorners(mapping);
    dc.SetWindowOrg(mapping.Origin());

    dc.MoveTo(x1, y0);
    dc.LineTo(x0, y0);
    dc.LineTo(x0, y1);

    if (times.X) {
        DrawTimeAbscissas(dc, mapping, *times.X, y0);
    } else {
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        for (const TGraduation& g : XGraduations(mapping)) {
            const int x = map.X(g.Value);
            dc.TextOut(x, y0 + 8, FormatSignificant(g.Value, 6));
            dc.MoveTo(x, y0 + 6);
            dc.LineTo(x, y0);
        }
    }

    if (times.Y) {
        DrawTimeOrdinates(dc, mapping, *times.Y, x0);
    } else {
        dc.SetTextAlign(TA_RIGHT | TA_TOP);
        const int tickLeft = map.X(view.XMin, -YLabelGap);
        for (const TGraduation& g : YGraduations(mapping)) {
            dc.TextOut(tickLeft, map.Y(g.Value, -8), FormatSignificant(g.Value, 6));
            const int y = map.Y(g.Value);
            dc.MoveTo(tickLeft, y);
            dc.LineTo(x0, y);
        }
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

int YLabelRoom(const TPlotMapping& mapping) {
    const QFontMetricsF metrics(QGuiApplication::font());
    double widest = 0;
    for (const TGraduation& g : YGraduations(mapping)) {
        widest = std::max(widest, metrics.horizontalAdvance(
                                      QString::fromStdString(FormatSignificant(g.Value, 6))));
    }
    return YLabelGap + static_cast<int>(std::ceil(widest)) + 2;
}

void DrawGraph(TDC& dc, const TPlotMapping& mapping, const TGraph& graph,
               const TGraphOptions& options, TDrawnNames* names) {
    const TTimeAxes times = TimeAxesOf(graph.Curves);
    DrawAxes(dc, mapping, graph.XName, graph.YName, names, times);
    if (options.Grid) {
        DrawGrid(dc, mapping, times);
    }
    if (options.Replay) {
        DrawReplayFrame(dc, mapping, graph, *options.Replay);
    } else {
        DrawCurves(dc, mapping, graph, options.Points);
    }
    if (options.Cursors.Any()) {
        DrawCursors(dc, mapping, options.Cursors);
    }
    if (options.Legend) {
        DrawLegend(dc, mapping, graph);
    }
}

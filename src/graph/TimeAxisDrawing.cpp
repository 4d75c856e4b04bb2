#include "graph/TimeAxisDrawing.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>
#include <string_view>

#include "framework/TextCodec.h"

namespace {

// The height of a label's line, in the application's font.
int LabelLineHeight() {
    return static_cast<int>(std::ceil(QFontMetricsF(QGuiApplication::font()).height()));
}

// Whether the room under the plot holds a line of dates under the line of times.
bool DatesBelow(const TPlotMapping& mapping) {
    return mapping.BottomRoom() >= 8 + 2 * LabelLineHeight();
}

}  // namespace

TTimeTicks TimeGraduations(const TPlotMapping& mapping, const TTimeAxis& axis, bool vertical) {
    const QFontMetricsF metrics(QGuiApplication::font());
    using TLayout = TLabelRoom::TLayout;
    const TLayout layout = vertical              ? TLayout::Upwards
                           : DatesBelow(mapping) ? TLayout::DatesBelow
                                                 : TLayout::Across;
    const TLabelRoom room{
        [&](std::string_view text) { return metrics.horizontalAdvance(DecodeText(text)); },
        static_cast<double>(LabelLineHeight()), layout};
    const TView& view = mapping.View();
    return vertical ? TimeTicks(view.YMin, view.YMax, -mapping.Scales().Y, axis, room)
                    : TimeTicks(view.XMin, view.XMax, mapping.Scales().X, axis, room);
}

void DrawTimeAbscissas(TDC& dc, const TPlotMapping& mapping, const TTimeAxis& axis, int y0) {
    const TTimeTicks ticks = TimeGraduations(mapping, axis, false);
    const int lineHeight = LabelLineHeight();
    const bool below = DatesBelow(mapping);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (const TTimeTick& tick : ticks.Ticks) {
        const int x = mapping.Picture().X(tick.Value);
        dc.TextOut(x, y0 + 8, below ? tick.Text : LabelLine(tick));
        if (below && !tick.Date.empty()) {
            dc.TextOut(x, y0 + 8 + lineHeight, tick.Date);
        }
        dc.MoveTo(x, y0 + 6);
        dc.LineTo(x, y0);
    }
}

void DrawTimeOrdinates(TDC& dc, const TPlotMapping& mapping, const TTimeAxis& axis, int x0) {
    const TTimeTicks ticks = TimeGraduations(mapping, axis, true);
    const int lineHeight = LabelLineHeight();
    const TPictureMapping& map = mapping.Picture();
    const int tickLeft = map.X(mapping.View().XMin, -6);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    for (const TTimeTick& tick : ticks.Ticks) {
        dc.TextOut(tickLeft, map.Y(tick.Value, -8), tick.Text);
        if (!tick.Date.empty()) {
            dc.TextOut(tickLeft, map.Y(tick.Value, -8) + lineHeight, tick.Date);
        }
        const int y = map.Y(tick.Value);
        dc.MoveTo(tickLeft, y);
        dc.LineTo(x0, y);
    }
}

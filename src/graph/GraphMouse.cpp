// Mouse read-out, zoom by rectangle and unzoom.
#include <QLatin1StringView>
#include <algorithm>
#include <string>

#include "framework/ClientDc.h"
#include "graph/GraphWindow.h"
#include "graph/NumberText.h"
#include "graph/TimeAxis.h"

namespace {
// A coordinate in the read-out: six decimals, or on a logarithmic axis, whose values may be far
// below one, six significant digits.
std::string ReadOutText(double v, bool logarithmic) {
    return logarithmic ? FormatSignificant(v, 6) : FormatFixed(v, 6);
}
}  // namespace

void TChildGraphWindow::EvMouseMove(uint, const TPoint& point) {
    double x = 0, y = 0;
    Mapping().ToWorld(point, x, y);
    const TTimeAxes times = TimeAxes();
    const std::string readOut =
        "   x=" + (times.X ? ReadOutDateTime(x, *times.X) : ReadOutText(x, Logarithmic.X)) +
        " / y=" + (times.Y ? ReadOutDateTime(y, *times.Y) : ReadOutText(y, Logarithmic.Y));
    SetCaption(ShownCaption + QLatin1StringView(readOut.data(), qsizetype(readOut.size())));
    if (Dragging) {
        DrawDragOutline();
        DragEnd = point;
        DrawDragOutline();
    }
    if (CursorDrag != TCursorDrag::None && MoveDraggedCursor(point)) {
        CursorsChanged();
    }
}

void TChildGraphWindow::DrawDragOutline() {
    DragDC->MoveTo(DragStart);
    DragDC->LineTo(DragStart.x, DragEnd.y);
    DragDC->LineTo(DragEnd);
    DragDC->LineTo(DragEnd.x, DragStart.y);
    DragDC->LineTo(DragStart);
}

void TChildGraphWindow::EvLButtonDown(uint, const TPoint& point) {
    if (Dragging || CursorDrag != TCursorDrag::None) {
        return;
    }
    Dragging = true;
    SetCapture();
    DragDC = std::make_unique<TClientDC>(*this);
    DragStart = DragEnd = point;
    DragDC->SetROP2(R2_NOT);
}

void TChildGraphWindow::EvLButtonUp(uint, const TPoint&) {
    if (!Dragging) {
        return;
    }
    ReleaseCapture();
    DragDC.reset();
    Dragging = false;
    if (DragEnd == DragStart) {
        return;
    }
    const int left = std::min(DragStart.x, DragEnd.x);
    const int right = std::max(DragStart.x, DragEnd.x);
    const int top = std::min(DragStart.y, DragEnd.y);
    const int bottom = std::max(DragStart.y, DragEnd.y);
    // The corners' data coordinates, the upper pixel row giving the upper bound.
    const TPlotMapping mapping = Mapping();
    TView zoomed;
    if (!mapping.ToWorld({left, top}, zoomed.XMin, zoomed.YMax) ||
        !mapping.ToWorld({right, bottom}, zoomed.XMax, zoomed.YMin)) {
        // The view has no data coordinates to zoom to: it stays, and the repaint takes the
        // rectangle away.
        Invalidate(true);
        return;
    }
    ZoomUndone = false;
    PrevView = View;
    View = zoomed;
    const TRect client = GetClientRect();
    SyncScrollBars();
    UpdateScales(client.Width(), client.Height());
    Invalidate(true);
    ViewChanged();
    TellLink(TAbscissaChange::Zoom);
}

void TChildGraphWindow::EvRButtonDown(uint, const TPoint&) {
    if (Dragging) {
        return;
    }
    if (!ZoomUndone) {
        ZoomUndone = true;
        View = PrevView;
    } else {
        View = FullView;
    }
    SyncScrollBars();
    const TRect client = GetClientRect();
    UpdateScales(client.Width(), client.Height());
    Invalidate(true);
    ViewChanged();
    TellLink(TAbscissaChange::Unzoom);
}

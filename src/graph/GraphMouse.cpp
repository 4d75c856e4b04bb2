// Mouse read-out, zoom by rectangle and unzoom.
#include "ClientDc.h"
#include "GraphWindow.h"
#include "NumberText.h"
#include "TextCodec.h"

void TChildGraphWindow::EvMouseMove(uint, const TPoint& point) {
    double x = 0, y = 0;
    ClientToWorld(point, x, y);
    SetCaption(DecodeText(Caption + "   x=" + FormatFixed(x, 6) + " / y=" + FormatFixed(y, 6)));
    if (Dragging) {
        DrawDragOutline();
        DragEnd = point;
        DrawDragOutline();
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
    if (Dragging) {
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
    ZoomUndone = false;
    PrevView = CurrentView();
    const int left = std::min(DragStart.x, DragEnd.x);
    const int right = std::max(DragStart.x, DragEnd.x);
    const int top = std::min(DragStart.y, DragEnd.y);
    const int bottom = std::max(DragStart.y, DragEnd.y);
    const TRect client = GetClientRect();
    const double w = client.Width();
    const double h = client.Height();
    const TView old = CurrentView();
    XMin = (left - 0.18 * w) / XScale + old.XMin;
    XMax = (right - 0.18 * w) / XScale + old.XMin;
    YMax = (top - 0.85 * h) / YScale + old.YMin;
    YMin = (bottom - 0.85 * h) / YScale + old.YMin;
    SyncScrollBars();
    UpdateScales(client.Width(), client.Height());
    Invalidate(true);
}

void TChildGraphWindow::EvRButtonDown(uint, const TPoint&) {
    if (Dragging) {
        return;
    }
    if (!ZoomUndone) {
        ZoomUndone = true;
        SetView(PrevView);
    } else {
        SetView(FullView);
    }
    SyncScrollBars();
    const TRect client = GetClientRect();
    UpdateScales(client.Width(), client.Height());
    Invalidate(true);
}

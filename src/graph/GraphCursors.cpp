// The measurement cursors: placed and dragged with the middle button, taken away with Échap,
// read out in the status bar and the "Mesures" window; and the "Statistiques" window, which
// reads between them.
#include <cstdlib>
#include <limits>
#include <optional>

#include "graph/GraphWindow.h"
#include "graph/MeasuresWindow.h"
#include "graph/StatisticsWindow.h"

namespace {
// How near a press must come to a cursor's line, in pixels, to take that cursor.
constexpr int GrabDistance = 3;
}  // namespace

void TChildGraphWindow::EvMButtonDown(uint, const TPoint& point) {
    if (Dragging || CursorDrag != TCursorDrag::None) {
        return;
    }
    TCursors& cursors = Options.Cursors;
    const TPlotMapping mapping = Mapping();
    // Pixel distances to the cursors placed; the farthest possible for one that is not.
    const auto distance = [&](const std::optional<double>& at) {
        return at ? std::abs(mapping.ToLogical(*at, 0).x - mapping.Origin().x - point.x)
                  : std::numeric_limits<int>::max();
    };
    const int toA = distance(cursors.A);
    const int toB = distance(cursors.B);
    if (cursors.A && toA <= GrabDistance && toA <= toB) {
        CursorDrag = TCursorDrag::A;
    } else if (cursors.B && toB <= GrabDistance) {
        CursorDrag = TCursorDrag::B;
    } else if (!cursors.A) {
        CursorDrag = TCursorDrag::A;
    } else if (!cursors.B) {
        CursorDrag = TCursorDrag::B;
    } else {
        CursorDrag = toA <= toB ? TCursorDrag::A : TCursorDrag::B;
    }
    if (!MoveDraggedCursor(point)) {
        CursorDrag = TCursorDrag::None;
        return;
    }
    SetCapture();
    CursorsChanged();
}

void TChildGraphWindow::EvMButtonUp(uint, const TPoint&) {
    if (CursorDrag == TCursorDrag::None) {
        return;
    }
    CursorDrag = TCursorDrag::None;
    ReleaseCapture();
}

void TChildGraphWindow::EvKeyDown(uint key, uint, uint) {
    if (key != VK_ESCAPE || !Options.Cursors.Any()) {
        return;
    }
    if (CursorDrag != TCursorDrag::None) {
        CursorDrag = TCursorDrag::None;
        ReleaseCapture();
    }
    Options.Cursors = {};
    CursorsChanged();
}

bool TChildGraphWindow::MoveDraggedCursor(const TPoint& point) {
    double x = 0, y = 0;
    if (!Mapping().ToWorld(point, x, y)) {
        return false;
    }
    (CursorDrag == TCursorDrag::A ? Options.Cursors.A : Options.Cursors.B) = x;
    return true;
}

void TChildGraphWindow::CursorsChanged() {
    if (!Dragging) {
        Invalidate(true);
    }
    MeasureFeedsAt();
    TMeasuresWindow::GraphChanged(*this);
    ViewChanged();
}

void TChildGraphWindow::CmMeasures() {
    TMeasuresWindow::Open(*this);
}

void TChildGraphWindow::CmStatistics() {
    TStatisticsWindow::Open(*this);
}

// The graph window's side of the linked time axes: what it shows the link, and how it follows
// the others of its file.
#include <algorithm>

#include "framework/Geometry.h"
#include "graph/GraphWindow.h"

const TDataFile* TChildGraphWindow::TimeFile() const {
    const TDataFile* file = Graph.Curves.empty() ? nullptr : Graph.Curves.front().File.get();
    const bool againstTime = std::ranges::all_of(Graph.Curves, [file](const TCurve& curve) {
        return curve.XColumn == 0 && curve.File.get() == file;
    });
    return againstTime ? file : nullptr;
}

void TChildGraphWindow::FollowAbscissa(const TView& leader, TAbscissaChange change) {
    if (change == TAbscissaChange::Zoom) {
        ZoomUndone = false;
        PrevView = View;
    } else if (change == TAbscissaChange::Unzoom) {
        View = ZoomUndone ? FullView : PrevView;
        ZoomUndone = true;
    }
    View.XMin = leader.XMin;
    View.XMax = leader.XMax;
    SyncScrollBars();
    // A scrolled view keeps the scales of the view it was scrolled from, as the leader's does.
    if (change != TAbscissaChange::Scroll) {
        const TRect client = GetClientRect();
        UpdateScales(client.Width(), client.Height());
    }
    RepaintLinked();
}

void TChildGraphWindow::RepaintLinked() {
    if (!Dragging) {
        Invalidate(true);
    }
}

TTimeAxisLink* TChildGraphWindow::Link() const {
    return TTimeAxisLink::Of(*GetParent());
}

void TChildGraphWindow::TellLink(TAbscissaChange change) {
    if (TTimeAxisLink* link = Link()) {
        link->ViewChanged(*this, change);
    }
}

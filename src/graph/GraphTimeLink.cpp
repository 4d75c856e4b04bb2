// The graph window's side of the linked time axes: what it shows the link, and how it follows
// the others of its file.
#include <algorithm>

#include "framework/Geometry.h"
#include "graph/GraphWindow.h"

const TDataFile* TChildGraphWindow::TimeFile() const {
    // A logarithmic time axis shows no range of a linear one, which may start at zero.
    if (Graph.Curves.empty() || !AgainstTime() || Logarithmic.X) {
        return nullptr;
    }
    // One file, its curves shifted alike: their abscissas are one time.
    const TCurve& front = Graph.Curves.front();
    const bool oneTime = std::ranges::all_of(Graph.Curves, [&front](const TCurve& curve) {
        return curve.File == front.File && curve.XOffset == front.XOffset;
    });
    return oneTime ? front.File.get() : nullptr;
}

double TChildGraphWindow::TimeOffset() const {
    return Graph.Curves.empty() ? 0 : Graph.Curves.front().XOffset;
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
    ViewChanged();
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

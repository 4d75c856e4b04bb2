#include "multigraph/MultiPhaseGraphWindow.h"

#include <utility>

#include "framework/Module.h"
#include "graph/CurveDrawing.h"
#include "multigraph/CurveExtents.h"

TChildMultiPhaseGraphWindow::TChildMultiPhaseGraphWindow(TMDIClient& parent,
                                                         std::shared_ptr<const TDataFile> file,
                                                         std::vector<std::size_t> xColumns,
                                                         std::vector<std::size_t> yColumns)
    : TChildMultiGraphWindow(parent, std::move(file), false), XColumns(std::move(xColumns)) {
    YColumns = std::move(yColumns);
    OwnXName = JoinNames(XColumns);
    OwnYName = JoinNames(YColumns);
    XName = OwnXName;
    YName = OwnYName;
    View = TChildMultiPhaseGraphWindow::DataExtents();
    AutoScale();
    MakePens();
}

TView TChildMultiPhaseGraphWindow::DataExtents() const {
    const TValueRange x = ListExtents(*File, XColumns);
    const TValueRange y = ListExtents(*File, YColumns);
    return {x.Min, y.Min, x.Max, y.Max};
}

TChildMultiPhaseGraphWindow::~TChildMultiPhaseGraphWindow() = default;

void TChildMultiPhaseGraphWindow::SetupWindow() {
    TChildMultiGraphWindow::SetupWindow();
    SetIcon(GetModule(), "ICON_POLAR");
}

void TChildMultiPhaseGraphWindow::Paint(TDC& dc, bool, const TRect&) {
    DrawAxes(dc);
    const TRect clip = dc.GetClipBox();
    const TLogicalMapping mapping = Mapping().Picture();
    for (std::size_t i = 0; i < YColumns.size(); ++i) {
        dc.SelectObject(Pens[i]);
        DrawClippedCurve(dc, clip, File->Column(XColumns[i]), File->Column(YColumns[i]), mapping);
    }
    dc.RestorePen();
}

const TResponseEntry* TChildMultiPhaseGraphWindow::Find(const TEventKey& key) const {
    if (key.Kind == TEventKey::TKind::Notify &&
        (key.Id == HScrollBarId || key.Id == VScrollBarId)) {
        return nullptr;
    }
    return TChildMultiGraphWindow::Find(key);
}

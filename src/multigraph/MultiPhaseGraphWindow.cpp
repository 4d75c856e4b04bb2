#include "multigraph/MultiPhaseGraphWindow.h"

#include <utility>

#include "framework/Module.h"

TChildMultiPhaseGraphWindow::TChildMultiPhaseGraphWindow(TMDIClient& parent,
                                                         std::shared_ptr<const TDataFile> file,
                                                         const std::vector<std::size_t>& xColumns,
                                                         const std::vector<std::size_t>& yColumns)
    : TChildMultiPhaseGraphWindow(parent, PhaseGraph(file, xColumns, yColumns)) {}

TChildMultiPhaseGraphWindow::TChildMultiPhaseGraphWindow(TMDIClient& parent,
                                                         const std::vector<TCurveColumns>& curves)
    : TChildMultiPhaseGraphWindow(parent, PhaseGraph(curves)) {}

TChildMultiPhaseGraphWindow::TChildMultiPhaseGraphWindow(TMDIClient& parent, TGraph graph)
    : TChildMultiGraphWindow(parent, std::move(graph), false) {}

TChildMultiPhaseGraphWindow::~TChildMultiPhaseGraphWindow() = default;

void TChildMultiPhaseGraphWindow::SetupWindow() {
    TChildMultiGraphWindow::SetupWindow();
    SetIcon(GetModule(), "ICON_POLAR");
}

const TResponseEntry* TChildMultiPhaseGraphWindow::Find(const TEventKey& key) const {
    if (key.Kind == TEventKey::TKind::Notify &&
        (key.Id == HScrollBarId || key.Id == VScrollBarId)) {
        return nullptr;
    }
    return TChildMultiGraphWindow::Find(key);
}

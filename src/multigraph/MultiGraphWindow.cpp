#include "multigraph/MultiGraphWindow.h"

#include <string>
#include <utility>

#include "dialogs/ProprietesDialog.h"
#include "resources/commands/GraphCommandIds.h"

TChildMultiGraphWindow::TChildMultiGraphWindow(TMDIClient& parent,
                                               std::shared_ptr<const TDataFile> file, std::size_t x,
                                               const std::vector<std::size_t>& curves,
                                               bool scrollBars)
    : TChildMultiGraphWindow(parent, MultiCurveGraph(file, x, curves), scrollBars) {}

TChildMultiGraphWindow::TChildMultiGraphWindow(TMDIClient& parent,
                                               const std::vector<TCurveColumns>& curves,
                                               bool scrollBars)
    : TChildMultiGraphWindow(parent, MultiCurveGraph(curves), scrollBars) {}

TChildMultiGraphWindow::TChildMultiGraphWindow(TMDIClient& parent, TGraph graph, bool scrollBars)
    : TChildGraphWindow(parent, "Multi__", std::move(graph), scrollBars) {}

TChildMultiGraphWindow::~TChildMultiGraphWindow() = default;

void TChildMultiGraphWindow::CmMultiLineOptions() {
    std::vector<std::string> names;
    std::vector<TPen*> pens;
    names.reserve(Graph.Curves.size());
    pens.reserve(Graph.Curves.size());
    for (TCurve& curve : Graph.Curves) {
        names.push_back(curve.File->ColumnName(curve.YColumn));
        pens.push_back(&curve.Pen);
    }
    TProprietesDialog dialog(this, "DIALOG_PROPRIETES", std::move(names), std::move(pens));
    if (dialog.Execute() == IDOK) {
        Invalidate(true);
    }
}

const TResponseEntry* TChildMultiGraphWindow::Find(const TEventKey& key) const {
    // Only what differs from the one-curve window: its own line options on the same command.
    static const TResponseTable table{
        EvCommand(CM_LINEOPTIONS, &TChildMultiGraphWindow::CmMultiLineOptions),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TChildGraphWindow::Find(key);
}

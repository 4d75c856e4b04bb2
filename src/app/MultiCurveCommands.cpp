// CM_MULTIGRAPH, CM_MULTIGRAPHSCROLL and CM_MULTIPHASEGRAPH: several curves against time, with or
// without scroll bars, and several phase-plane curves.
#include "MultiCurveCommands.h"

#include <new>

#include "Module.h"
#include "MultiDialog.h"
#include "MultiGraphWindow.h"
#include "MultiPhaseDialog.h"
#include "MultiPhaseGraphWindow.h"
#include "TextCodec.h"

namespace {

void OpenMultiGraph(TMDIGraphWindow& client, bool scrollBars) {
    // Room for N + 1 entries: a replacement removes before it appends, so that is enough.
    TIntArray selection(client.ColumnCount, 0);
    auto* dialog = new TMultiDialog(&client, "DIALOG_MULTI", &client.ColumnNames,
                                    client.ColumnCount, &selection);
    if (client.GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    const int n = selection.GetItemsInContainer();
    if (n == 0) {
        return;
    }
    CreateMultiCurveChild(client, client.ColumnNames[selection[0].Value], [&]() -> TMDIChild* {
        auto names = std::make_unique<TNameList>(n, 0, 0);
        auto columns = std::make_unique<TColumnList>(n, 0, 0);
        for (int i = 0; i < n; ++i) {
            names->Add(client.ColumnNames[selection[i].Value]);
            columns->Add(client.Columns[selection[i].Value]);
        }
        // The allocation comes before the arguments: if it fails, the lists are still ours.
        return new TChildMultiGraphWindow(client, client.ColumnNames[0], names.release(),
                                          client.Columns[0], columns.release(), scrollBars);
    });
}

}  // namespace

TPhaseCurveLists MakePhaseCurveLists(const TMDIGraphWindow& client, const TIntArray& abscissae,
                                     const TIntArray& ordinates) {
    const int n = abscissae.GetItemsInContainer();
    TPhaseCurveLists lists{
        std::make_unique<TNameList>(n, 0, 0), std::make_unique<TNameList>(n, 0, 0),
        std::make_unique<TColumnList>(n, 0, 0), std::make_unique<TColumnList>(n, 0, 0)};
    for (int i = 0; i < n; ++i) {
        const int x = abscissae[i].Value;
        const int y = ordinates[i].Value;
        lists.XNames->Add(client.ColumnNames[x]);
        lists.YNames->Add(client.ColumnNames[y]);
        lists.XColumns->Add(client.Columns[x]);
        lists.YColumns->Add(client.Columns[y]);
    }
    return lists;
}

bool SelectPhasePairs(TMDIGraphWindow& client, TIntArray& abscissae, TIntArray& ordinates,
                      const char* caption) {
    auto* dialog = new TMultiPhaseDialog(&client, "DIALOG_MULTIPHASE", &client.ColumnNames,
                                         client.ColumnCount, &abscissae, &ordinates);
    if (caption) {
        dialog->SetCaption(DecodeText(caption));
    }
    if (client.GetModule()->ExecDialog(dialog) != IDOK) {
        return false;
    }
    const int n = abscissae.GetItemsInContainer();
    if (n == 0) {
        return false;
    }
    if (ordinates.GetItemsInContainer() != n) {
        client.MessageBox(QStringLiteral("Les deux listes doivent avoir la même longueur"),
                          QStringLiteral("Erreur de selection"), MB_OK | MB_ICONHAND);
        return false;
    }
    return true;
}

void CreateMultiCurveChild(TMDIGraphWindow& client, const char* name,
                           const std::function<TMDIChild*()>& build) {
    TMDIChild* window = nullptr;
    try {
        window = build();
    } catch (const std::bad_alloc&) {
        client.MessageBox(QStringLiteral("Impossible de creer le child ") + DecodeText(name),
                          QStringLiteral("Erreur d'allocation"), MB_OK | MB_ICONHAND);
        return;
    }
    window->Create();
}

void TMDIGraphWindow::CmMultiGraph() {
    OpenMultiGraph(*this, false);
}

void TMDIGraphWindow::CmMultiGraphScroll() {
    OpenMultiGraph(*this, true);
}

void TMDIGraphWindow::CmMultiPhaseGraph() {
    TIntArray abscissae(ColumnCount, 0);
    TIntArray ordinates(ColumnCount, 0);
    if (!SelectPhasePairs(*this, abscissae, ordinates, nullptr)) {
        return;
    }
    CreateMultiCurveChild(*this, ColumnNames[ordinates[0].Value], [&]() -> TMDIChild* {
        TPhaseCurveLists lists = MakePhaseCurveLists(*this, abscissae, ordinates);
        // The allocation comes before the arguments: if it fails, the lists are still ours.
        return new TChildMultiPhaseGraphWindow(*this, lists.XNames.release(),
                                               lists.YNames.release(), lists.XColumns.release(),
                                               lists.YColumns.release());
    });
}

// CM_MULTIGRAPH, CM_MULTIGRAPHSCROLL and CM_MULTIPHASEGRAPH: several curves against time, with or
// without scroll bars, and several phase-plane curves.
#include "app/MultiCurveCommands.h"

#include <memory>
#include <new>
#include <utility>

#include "dialogs/MultiDialog.h"
#include "dialogs/MultiPhaseDialog.h"
#include "framework/Module.h"
#include "framework/TextCodec.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"
#include "resources/Messages.h"

namespace {

// The column indices of a selection, in its order.
std::vector<std::size_t> Columns(const TIntArray& selection) {
    std::vector<std::size_t> columns;
    columns.reserve(static_cast<std::size_t>(selection.GetItemsInContainer()));
    for (int i = 0; i < selection.GetItemsInContainer(); ++i) {
        columns.push_back(static_cast<std::size_t>(selection[i].Value));
    }
    return columns;
}

void OpenMultiGraph(TMDIGraphWindow& client, bool scrollBars) {
    const std::shared_ptr<const TDataFile> file = client.CurrentFile();
    const std::span<const std::string> names = ColumnNamesOf(file);
    const auto count = static_cast<int>(names.size());
    // Room for N + 1 entries: a replacement removes before it appends, so that is enough.
    TIntArray selection(count, 0);
    auto* dialog = new TMultiDialog(&client, "DIALOG_MULTI", names, count, &selection);
    if (client.GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    const int n = selection.GetItemsInContainer();
    if (n == 0) {
        return;
    }
    const std::string& first = names[static_cast<std::size_t>(selection[0].Value)];
    CreateMultiCurveChild(client, first, [&]() -> TMDIChild* {
        return new TChildMultiGraphWindow(client, client.ChosenFile(file), 0, Columns(selection),
                                          scrollBars);
    });
}

}  // namespace

TPhaseColumns PhaseColumns(const TIntArray& abscissae, const TIntArray& ordinates) {
    return {Columns(abscissae), Columns(ordinates)};
}

bool SelectPhasePairs(TMDIGraphWindow& client, std::span<const std::string> names,
                      TIntArray& abscissae, TIntArray& ordinates, const char* caption) {
    auto* dialog = new TMultiPhaseDialog(&client, "DIALOG_MULTIPHASE", names,
                                         static_cast<int>(names.size()), &abscissae, &ordinates);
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
                          SelectionErrorCaption(), MB_OK | MB_ICONHAND);
        return false;
    }
    return true;
}

void CreateMultiCurveChild(TMDIGraphWindow& client, const std::string& name,
                           const std::function<TMDIChild*()>& build) {
    TMDIChild* window = nullptr;
    try {
        window = build();
    } catch (const std::bad_alloc&) {
        client.MessageBox(WindowNotCreatedText(DecodeText(name)), AllocationErrorCaption(),
                          MB_OK | MB_ICONHAND);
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
    const std::shared_ptr<const TDataFile> file = CurrentFile();
    const std::span<const std::string> names = ColumnNamesOf(file);
    TIntArray abscissae(static_cast<int>(names.size()), 0);
    TIntArray ordinates(static_cast<int>(names.size()), 0);
    if (!SelectPhasePairs(*this, names, abscissae, ordinates, nullptr)) {
        return;
    }
    const std::string& first = names[static_cast<std::size_t>(ordinates[0].Value)];
    CreateMultiCurveChild(*this, first, [&]() -> TMDIChild* {
        TPhaseColumns pairs = PhaseColumns(abscissae, ordinates);
        return new TChildMultiPhaseGraphWindow(*this, ChosenFile(file), std::move(pairs.X),
                                               std::move(pairs.Y));
    });
}

// CM_MULTIGRAPH, CM_MULTIGRAPHSCROLL and CM_MULTIPHASEGRAPH: several curves against time, with or
// without scroll bars, and several phase-plane curves.
#include "app/MultiCurveCommands.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "dialogs/MultiDialog.h"
#include "dialogs/MultiPhaseDialog.h"
#include "framework/Module.h"
#include "framework/TextCodec.h"
#include "graph/Curves.h"
#include "graph/NumberText.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"
#include "resources/Messages.h"

namespace {

// The time offsets typed, one per file; false, with a message, when one is no finite number.
bool ReadOffsets(TMDIGraphWindow& client, std::span<const std::string> texts,
                 std::vector<double>& offsets) {
    for (const std::string& text : texts) {
        offsets.push_back(ReadDecimalPrefix(text));
        if (!std::isfinite(offsets.back())) {
            client.MessageBox(QStringLiteral("Le décalage en temps doit être un nombre fini"),
                              SelectionErrorCaption(), MB_OK | MB_ICONHAND);
            return false;
        }
    }
    return true;
}

void OpenMultiGraph(TMDIGraphWindow& client, bool scrollBars) {
    const TOfferedColumns offered = OfferedColumns(client);
    const int count = offered.Count();
    // Room for N + 1 entries: a replacement removes before it appends, so that is enough.
    TIntArray selection(count, 0);
    std::vector<std::string> offsetTexts(offered.Files.size(), "0");
    auto* dialog = offered.Several() ? new TMultiDialog(&client, "DIALOG_MULTIFICHIERS",
                                                        offered.Choice, &selection, &offsetTexts)
                                     : new TMultiDialog(&client, "DIALOG_MULTI", offered.Names(),
                                                        count, &selection);
    if (client.GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    const int n = selection.GetItemsInContainer();
    if (n == 0) {
        return;
    }
    std::vector<double> offsets;
    if (!ReadOffsets(client, offsetTexts, offsets)) {
        return;
    }
    const std::string& first = offered.Names()[static_cast<std::size_t>(selection[0].Value)];
    CreateMultiCurveChild(client, first, [&]() -> TMDIChild* {
        std::vector<TCurveColumns> curves;
        curves.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int column = selection[i].Value;
            const std::size_t file = offered.FileOf(column);
            curves.push_back({client.ChosenFile(offered.Files[file]), 0, offered.ColumnOf(column),
                              offsets[file]});
        }
        return new TChildMultiGraphWindow(client, curves, scrollBars);
    });
}

}  // namespace

std::size_t TOfferedColumns::FileOf(int column) const {
    std::size_t file = 0;
    for (std::size_t f = 0; f < Choice.Files.size(); ++f) {
        if (column >= Choice.Files[f].First) {
            file = f;
        }
    }
    return file;
}

std::size_t TOfferedColumns::ColumnOf(int column) const {
    const int first = Choice.Files.empty() ? 0 : Choice.Files[FileOf(column)].First;
    return static_cast<std::size_t>(column - first);
}

TOfferedColumns OfferedColumns(const TMDIGraphWindow& client) {
    TOfferedColumns offered;
    const std::shared_ptr<const TDataFile> file = client.OfferedFile();
    std::vector<std::shared_ptr<const TDataFile>> open = client.OpenFiles();
    if (open.size() <= 1 || std::ranges::find(open, file) == open.end()) {
        if (file) {
            offered.Files.push_back(file);
            const std::span<const std::string> names = file->ColumnNames();
            offered.Choice.Names.assign(names.begin(), names.end());
        }
        return offered;
    }
    offered.Files = std::move(open);
    TColumnChoice& choice = offered.Choice;
    for (std::size_t f = 0; f < offered.Files.size(); ++f) {
        const TDataFile& shown = *offered.Files[f];
        const std::string title = FileTitle(shown);
        choice.Files.push_back(
            {title, static_cast<int>(choice.Names.size()), static_cast<int>(shown.ColumnCount())});
        if (offered.Files[f] == file) {
            choice.ShownFile = static_cast<int>(f);
        }
        for (const std::string& name : shown.ColumnNames()) {
            choice.Names.push_back(name);
            choice.Entries.push_back(name + " (" + title + ")");
        }
    }
    return offered;
}

bool SelectPhasePairs(TMDIGraphWindow& client, const TOfferedColumns& offered, TIntArray& abscissae,
                      TIntArray& ordinates, const char* caption) {
    auto* dialog = offered.Several()
                       ? new TMultiPhaseDialog(&client, "DIALOG_MULTIPHASEFICHIERS", offered.Choice,
                                               &abscissae, &ordinates)
                       : new TMultiPhaseDialog(&client, "DIALOG_MULTIPHASE", offered.Names(),
                                               offered.Count(), &abscissae, &ordinates);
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
    for (int i = 0; i < n; ++i) {
        if (offered.FileOf(abscissae[i].Value) != offered.FileOf(ordinates[i].Value)) {
            client.MessageBox(
                QStringLiteral("Les deux colonnes d'une paire doivent venir du même fichier"),
                SelectionErrorCaption(), MB_OK | MB_ICONHAND);
            return false;
        }
    }
    return true;
}

std::vector<TCurveColumns> PhaseCurves(const TMDIGraphWindow& client,
                                       const TOfferedColumns& offered, const TIntArray& abscissae,
                                       const TIntArray& ordinates) {
    std::vector<TCurveColumns> curves;
    const int n = abscissae.GetItemsInContainer();
    curves.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int x = abscissae[i].Value;
        const int y = ordinates[i].Value;
        curves.push_back({client.ChosenFile(offered.Files[offered.FileOf(x)]), offered.ColumnOf(x),
                          offered.ColumnOf(y)});
    }
    return curves;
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
    client.FilesShownChanged();
}

void TMDIGraphWindow::CmMultiGraph() {
    OpenMultiGraph(*this, false);
}

void TMDIGraphWindow::CmMultiGraphScroll() {
    OpenMultiGraph(*this, true);
}

void TMDIGraphWindow::CmMultiPhaseGraph() {
    const TOfferedColumns offered = OfferedColumns(*this);
    TIntArray abscissae(offered.Count(), 0);
    TIntArray ordinates(offered.Count(), 0);
    if (!SelectPhasePairs(*this, offered, abscissae, ordinates, nullptr)) {
        return;
    }
    const std::string& first = offered.Names()[static_cast<std::size_t>(ordinates[0].Value)];
    CreateMultiCurveChild(*this, first, [&]() -> TMDIChild* {
        return new TChildMultiPhaseGraphWindow(*this,
                                               PhaseCurves(*this, offered, abscissae, ordinates));
    });
}

#include "app/MDIGraphWindow.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "app/LoadMessages.h"
#include "app/LoadProgress.h"
#include "data/Loader.h"
#include "framework/Application.h"
#include "framework/CommandIds.h"
#include "framework/TextCodec.h"
#include "graph/GraphWindow.h"
#include "resources/Messages.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// A count as French writes it, its digits in groups of three: "1 200".
QString FrenchCount(std::size_t n) {
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, QLatin1Char(' '));
    }
    return digits;
}

// What the start-up left out: "1 000 graphes ouverts sur 1 200 colonnes ; les autres par le
// menu Graphes".
QString LeftOutText(std::size_t opened, std::size_t columns) {
    return FrenchCount(opened) +
           (opened > 1 ? QStringLiteral(" graphes ouverts sur ")
                       : QStringLiteral(" graphe ouvert sur ")) +
           FrenchCount(columns) +
           (columns > 1 ? QStringLiteral(" colonnes") : QStringLiteral(" colonne")) +
           QStringLiteral(" ; les autres par le menu Graphes");
}

}  // namespace

TMDIGraphWindow::TMDIGraphWindow() = default;

const TResponseEntry* TMDIGraphWindow::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvCommand(CM_FILEOPEN, &TMDIGraphWindow::CmFileOpen),
        EvCommand(CM_HELPINDEX, &TMDIGraphWindow::CmHelpIndex),
        EvCommand(CM_HELPKEYBOARD, &TMDIGraphWindow::CmHelpKeyboard),
        EvCommand(CM_HELPCOMMANDS, &TMDIGraphWindow::CmHelpCommands),
        EvCommand(CM_HELPPROCEDURES, &TMDIGraphWindow::CmHelpProcedures),
        EvCommand(CM_HELPUSING, &TMDIGraphWindow::CmHelpUsing),
        EvCommand(CM_HELPABOUT, &TMDIGraphWindow::CmAbout),
        EvCommand(CM_TIMEGRAPH, &TMDIGraphWindow::CmTimeGraph),
        EvCommand(CM_TIMEGRAPHSCROLL, &TMDIGraphWindow::CmTimeGraphScroll),
        EvCommand(CM_PHASEGRAPH, &TMDIGraphWindow::CmPhaseGraph),
        EvCommand(CM_MULTIGRAPH, &TMDIGraphWindow::CmMultiGraph),
        EvCommand(CM_MULTIGRAPHSCROLL, &TMDIGraphWindow::CmMultiGraphScroll),
        EvCommand(CM_MULTIPHASEGRAPH, &TMDIGraphWindow::CmMultiPhaseGraph),
        EvCommand(CM_MULTISTEPGRAPH, &TMDIGraphWindow::CmMultiStepGraph),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TMDIClient::Find(key);
}

void TMDIGraphWindow::SetupWindow() {
    TMDIClient::SetupWindow();
    AcceptDroppedFiles();
    const std::vector<std::string>& commandLine = TApplication::CommandLine();
    if (commandLine.size() != 2) {
        MessageBox(QStringLiteral("Pas assez d'arguments en ligne de commande"), CallErrorCaption(),
                   MB_OK | MB_ICONHAND);
        EndStartup();
        return;
    }
    DataFileName = commandLine[1];
    GetParent()->SetCaption(MainWindowCaption(DecodeText(DataFileName)));
    // The frame shows once the start-up graphs are in place.
    if (TApplication* app = TApplication::Current()) {
        app->HoldStartup();
    }
    LoadDataFile();
}

void TMDIGraphWindow::LoadDataFile() {
    Loading = std::make_unique<TLoadTask>(DataFileName, DecodeText(DataFileName),
                                          [this](TLoadReport& report) { OnStartupLoaded(report); });
}

void TMDIGraphWindow::OnStartupLoaded(TLoadReport& report) {
    if (!AcceptLoad(report, DataFileName)) {
        return;
    }
    OpenStartupGraphs();
    if (TApplication* app = TApplication::Current()) {
        app->ReleaseStartup();
    }
}

bool TMDIGraphWindow::AcceptLoad(TLoadReport& report, const std::string& path) {
    const QString fileName = DecodeText(path);
    TLoadResult result;
    try {
        result = report.Take();
    } catch (const std::bad_alloc&) {
        MessageBox(OutOfMemoryReadingText(fileName), AllocationErrorCaption(), MB_OK | MB_ICONHAND);
        EndStartup();
        return false;
    }
    if (result.Status == TLoadStatus::Cancelled) {
        // The user stopped the load: nothing to report, the program ends as after any
        // start-up error.
        EndStartup();
        return false;
    }
    if (result.Status != TLoadStatus::Ok) {
        if (result.Status == TLoadStatus::BadFormat) {
            ReportBadFormat(fileName);
        } else {
            MessageBox(LoadFailureText(result.Status, fileName), ReadErrorCaption(),
                       MB_OK | MB_ICONHAND);
            EndStartup();
        }
        // Why the file was refused, for the user who started the program from a terminal.
        if (!result.Detail.empty()) {
            std::fprintf(stderr, "%s\n", result.Detail.c_str());
        }
        return false;
    }
    DataFileName = path;
    InstallDataFile(std::move(result.Store));
    Follow(File, report.TakeFollowState());
    return true;
}

void TMDIGraphWindow::InstallDataFile(TColumnStore store) {
    File = std::make_shared<TDataFile>(DataFileName, std::move(store));
}

void TMDIGraphWindow::ReportBadFormat(const QString& fileName) {
    MessageBox(LoadFailureText(TLoadStatus::BadFormat, fileName), ReadErrorCaption(),
               MB_OK | MB_ICONHAND);
    EndStartup();
}

void TMDIGraphWindow::OpenStartupGraphs() {
    const int count = std::min(ColumnCount() - 1, MaxStartupGraphs);
    if (count <= 0) {
        return;
    }
    std::vector<TMDIChild*> windows;
    windows.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
        try {
            windows.push_back(new TChildGraphWindow(*this, File, 0, i, false));
        } catch (const std::bad_alloc&) {
            MessageBox(WindowNotCreatedText(DecodeText(File->ColumnName(i))),
                       AllocationErrorCaption(), MB_OK | MB_ICONHAND);
            break;
        }
    }
    // Created as one batch: adding and activating them one by one costs time in proportion to
    // the number of windows already open, for each new one.
    TStepProgress progress(QStringLiteral("Ouverture des graphes"),
                           static_cast<int>(windows.size()));
    const std::size_t created = CreateChildren(
        windows, [&progress](std::size_t done) { return progress.Step(static_cast<int>(done)); });
    // Those the user chose not to open.
    for (std::size_t i = created; i < windows.size(); ++i) {
        delete windows[i];
    }
    // The columns past the cap, or past a cancelled or failed opening, are still in the file.
    const auto columns = static_cast<std::size_t>(ColumnCount() - 1);
    if (created < columns) {
        ShowStatus(LeftOutText(created, columns));
    }
}

bool TMDIGraphWindow::OpenGraph(std::size_t x, std::size_t y, bool scrollBars,
                                const QString& name) {
    TChildGraphWindow* window = nullptr;
    try {
        window = new TChildGraphWindow(*this, File, x, y, scrollBars);
    } catch (const std::bad_alloc&) {
        MessageBox(WindowNotCreatedText(name), AllocationErrorCaption(), MB_OK | MB_ICONHAND);
        return false;
    }
    window->Create();
    return true;
}

void TMDIGraphWindow::EndStartup() {
    if (TApplication* app = TApplication::Current()) {
        app->EndStartup(1);
    }
}

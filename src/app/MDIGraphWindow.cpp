#include "app/MDIGraphWindow.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "app/LoadMessages.h"
#include "app/LoadProgress.h"
#include "app/ReadArguments.h"
#include "data/Loader.h"
#include "framework/Application.h"
#include "framework/CommandIds.h"
#include "framework/TextCodec.h"
#include "graph/GraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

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
    std::vector<std::string> commandLine = TApplication::CommandLine();
    std::string error;
    if (!TakeReadOptions(commandLine, StartupDialect, error)) {
        MessageBox(QString::fromStdString(error), QStringLiteral("Erreur d'appel"),
                   MB_OK | MB_ICONHAND);
        EndStartup();
        return;
    }
    if (commandLine.size() != 2) {
        MessageBox(QStringLiteral("Pas assez d'arguments en ligne de commande"),
                   QStringLiteral("Erreur d'appel"), MB_OK | MB_ICONHAND);
        EndStartup();
        return;
    }
    DataFileName = commandLine[1];
    GetParent()->SetCaption(QStringLiteral("Tracé des courbes de ") + DecodeText(DataFileName));
    // The frame shows once the start-up graphs are in place.
    if (TApplication* app = TApplication::Current()) {
        app->HoldStartup();
    }
    LoadDataFile();
}

void TMDIGraphWindow::LoadDataFile() {
    Loading = std::make_unique<TLoadTask>(
        DataFileName, DecodeText(DataFileName),
        [this](TLoadReport& report) { OnStartupLoaded(report); }, std::chrono::milliseconds(500),
        StartupDialect);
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
        MessageBox(QStringLiteral("Mémoire insuffisante pour lire le fichier ") + fileName,
                   QStringLiteral("Erreur d'allocation"), MB_OK | MB_ICONHAND);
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
            ReportBadFormat(LoadFailureText(result, fileName));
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
    InstallDataFile(std::move(result.Store), std::move(result.Reading));
    Follow(File, report.TakeFollowState());
    if (const QString ignored = IgnoredColumnsText(File->Reading()); !ignored.isEmpty()) {
        ShowStatus(ignored);
    }
    return true;
}

void TMDIGraphWindow::InstallDataFile(TColumnStore store, TFileReading reading) {
    File = std::make_shared<TDataFile>(DataFileName, std::move(store), std::move(reading));
}

void TMDIGraphWindow::ReportBadFormat(const QString& text) {
    MessageBox(text, ReadErrorCaption(), MB_OK | MB_ICONHAND);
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
            MessageBox(
                QStringLiteral("Impossible de creer le child ") + DecodeText(File->ColumnName(i)),
                QStringLiteral("Erreur d'allocation"), MB_OK | MB_ICONHAND);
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
}

bool TMDIGraphWindow::OpenGraph(std::size_t x, std::size_t y, bool scrollBars,
                                const QString& name) {
    TChildGraphWindow* window = nullptr;
    try {
        window = new TChildGraphWindow(*this, File, x, y, scrollBars);
    } catch (const std::bad_alloc&) {
        MessageBox(QStringLiteral("Impossible de creer le child ") + name,
                   QStringLiteral("Erreur d'allocation"), MB_OK | MB_ICONHAND);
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

#include "app/MDIGraphWindow.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/LoadMessages.h"
#include "app/LoadProgress.h"
#include "app/ReadArguments.h"
#include "framework/Application.h"
#include "framework/CommandIds.h"
#include "framework/TextCodec.h"
#include "graph/GraphWindow.h"
#include "graph/NumberText.h"
#include "resources/Messages.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

QString FrenchCount(std::size_t n) {
    return QString::fromStdString(FormatCount(n));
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

TMDIGraphWindow::TMDIGraphWindow(TOpenFiles& files) : Files(files) {}

TMDIGraphWindow::~TMDIGraphWindow() {
    // What the set would tell of the files asked for, or of a followed file, has nobody to go
    // to any more; nor has the going of the windows.
    QObject::disconnect(ActivationWatch);
    Files.StopOpening();
    Files.SetStatusSink({});
    Files.SetProgressBar({});
}

const TResponseEntry* TMDIGraphWindow::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvCommand(CM_FILEOPEN, &TMDIGraphWindow::CmFileOpen),
        EvCommand(CM_FILEINFO, &TMDIGraphWindow::CmFileInfo),
        EvCommand(CM_FILEOPENTABLE, &TMDIGraphWindow::CmFileOpenTable),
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
        EvCommand(CM_LINKTIMEAXES, &TMDIGraphWindow::CmLinkTimeAxes),
        EvCommandEnable(CM_LINKTIMEAXES, &TMDIGraphWindow::CeLinkTimeAxes),
    };
    // The file information is of the active graph window's file: without one, nobody handles it.
    if (key.Kind == TEventKey::TKind::Command && key.Id == CM_FILEINFO && !FileGraphActive()) {
        return TMDIClient::Find(key);
    }
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TMDIClient::Find(key);
}

void TMDIGraphWindow::SetupWindow() {
    TMDIClient::SetupWindow();
    AcceptDroppedFiles();
    Files.SetStatusSink([this](const QString& text) { ShowStatus(text); });
    Files.SetProgressBar([this] { return StatusBar(); });
    // A window that comes, goes or becomes active may change which files are shown.
    if (QMdiArea* area = GetArea()) {
        ActivationWatch = QObject::connect(area, &QMdiArea::subWindowActivated, area,
                                           [this] { FilesShownChanged(); });
    }
    std::vector<std::string> commandLine = TApplication::CommandLine();
    if (const std::optional<std::vector<std::string>> files = FilesToOpen(commandLine)) {
        SetFrameCaption(EmptyMainWindowCaption());
        for (const std::string& argument : *files) {
            OpenArgument(argument);
        }
        return;
    }
    TDialectChoice dialect;
    std::string error;
    if (!TakeReadOptions(commandLine, dialect, error)) {
        MessageBox(QString::fromStdString(error), CallErrorCaption(), MB_OK | MB_ICONHAND);
        EndStartup();
        return;
    }
    if (commandLine.size() != 2) {
        MessageBox(QStringLiteral("Pas assez d'arguments en ligne de commande"), CallErrorCaption(),
                   MB_OK | MB_ICONHAND);
        EndStartup();
        return;
    }
    const std::string& path = commandLine[1];
    SetFrameCaption(MainWindowCaption(DecodeText(path)));
    // The frame shows once the start-up graphs are in place.
    if (TApplication* app = TApplication::Current()) {
        app->HoldStartup();
    }
    Files.Open(
        path, [this, path](const TOpenFiles::TOpened& opened) { OnStartupOpened(opened, path); },
        dialect);
}

void TMDIGraphWindow::OnStartupOpened(const TOpenFiles::TOpened& opened, const std::string& path) {
    TApplication* app = TApplication::Current();
    if (opened.Loading) {
        OpenStartupGraphs(opened.File);
        if (app) {
            app->ShowStartupEarly();
        }
        return;
    }
    if (!opened.File) {
        // A cancelled load ends the program as any start-up error does, with nothing to say.
        CloseWindowsOf(opened.ShownWhileLoading);
        ReportOpenFailure(opened, path);
        EndStartup();
        return;
    }
    ShowIgnoredColumns(*opened.File);
    if (!opened.ShownWhileLoading) {
        OpenStartupGraphs(opened.File);
    }
    if (app) {
        app->ReleaseStartup();
    }
}

void TMDIGraphWindow::CloseWindowsOf(const std::shared_ptr<const TDataFile>& file) {
    if (!file) {
        return;
    }
    for (TChildGraphWindow* graph : GraphWindows()) {
        if (graph->Shows(*file)) {
            graph->Destroy();
        }
    }
}

void TMDIGraphWindow::ReportOpenFailure(const TOpenFiles::TOpened& opened,
                                        const std::string& path) {
    const QString fileName = DecodeText(path);
    if (opened.Status == TLoadStatus::Cancelled) {
        return;
    }
    if (opened.OutOfMemory) {
        MessageBox(OutOfMemoryReadingText(fileName), AllocationErrorCaption(), MB_OK | MB_ICONHAND);
        return;
    }
    MessageBox(LoadFailureText(opened.Status, opened.Refused, fileName), ReadErrorCaption(),
               MB_OK | MB_ICONHAND);
    // Why the file was refused, for the user who started the program from a terminal.
    if (!opened.Detail.empty()) {
        std::fprintf(stderr, "%s\n", opened.Detail.c_str());
    }
}

std::shared_ptr<const TDataFile> TMDIGraphWindow::ChosenFile(
    const std::shared_ptr<const TDataFile>& offered) const {
    const std::shared_ptr<const TDataFile> current = offered ? Files.CurrentOf(*offered) : nullptr;
    if (current && std::ranges::equal(current->ColumnNames(), offered->ColumnNames())) {
        return current;
    }
    return offered;
}

std::vector<TChildGraphWindow*> TMDIGraphWindow::GraphWindows() const {
    std::vector<TChildGraphWindow*> graphs;
    for (TMDIChild* child : GetMDIChildren()) {
        if (auto* graph = dynamic_cast<TChildGraphWindow*>(child)) {
            graphs.push_back(graph);
        }
    }
    return graphs;
}

std::shared_ptr<const TDataFile> TMDIGraphWindow::OfferedFile() const {
    if (const auto* graph = dynamic_cast<const TChildGraphWindow*>(GetActiveMDIChild())) {
        const std::vector<std::shared_ptr<const TDataFile>> shown = graph->ShownFiles();
        if (!shown.empty()) {
            const std::shared_ptr<const TDataFile> current = Files.CurrentOf(*shown.front());
            return current ? current : shown.front();
        }
    }
    return CurrentFile();
}

std::vector<std::shared_ptr<const TDataFile>> TMDIGraphWindow::OpenFiles() const {
    std::vector<const TDataFile*> shown;
    for (const TChildGraphWindow* graph : GraphWindows()) {
        for (const std::shared_ptr<const TDataFile>& file : graph->ShownFiles()) {
            const std::shared_ptr<const TDataFile> current = Files.CurrentOf(*file);
            shown.push_back(current ? current.get() : file.get());
        }
    }
    std::vector<std::shared_ptr<const TDataFile>> open;
    for (std::shared_ptr<const TDataFile>& file : Files.Files()) {
        if (file == CurrentFile() || std::ranges::find(shown, file.get()) != shown.end()) {
            open.push_back(std::move(file));
        }
    }
    return open;
}

void TMDIGraphWindow::FilesShownChanged() {
    const bool several = OpenFiles().size() > 1;
    for (TChildGraphWindow* graph : GraphWindows()) {
        graph->ShowFileNames(several);
    }
    // The active window's file, as it was given; the current file's when none is active.
    std::shared_ptr<const TDataFile> named = CurrentFile();
    if (const auto* graph = dynamic_cast<const TChildGraphWindow*>(GetActiveMDIChild())) {
        named = graph->ShownFiles().front();
    }
    if (!named) {
        return;
    }
    if (const auto table = std::dynamic_pointer_cast<TTableSource>(CurveSourceOf(*named))) {
        SetFrameCaption(MainWindowCaption(table->ShownName()));
    } else {
        SetFrameCaption(MainWindowCaption(DecodeText(named->FileName())));
    }
}

void TMDIGraphWindow::SetFrameCaption(const QString& caption) {
    if (caption != FrameCaption) {
        FrameCaption = caption;
        GetParent()->SetCaption(caption);
    }
}

void TMDIGraphWindow::BringForward(const std::shared_ptr<const TDataFile>& file) {
    std::vector<TChildGraphWindow*> showing;
    for (TChildGraphWindow* graph : GraphWindows()) {
        for (const std::shared_ptr<const TDataFile>& shown : graph->ShownFiles()) {
            if (shown == file || Files.CurrentOf(*shown) == file) {
                showing.push_back(graph);
                break;
            }
        }
    }
    if (showing.empty()) {
        OpenStartupGraphs(file);
        return;
    }
    for (TChildGraphWindow* graph : showing) {
        graph->GetFrame()->raise();
    }
    ActivateChild(showing.back());
    FilesShownChanged();
}

void TMDIGraphWindow::OpenStartupGraphs(std::shared_ptr<const TDataFile> file) {
    // Held to the end: the progress window lets events run, a newer file may come meanwhile.
    const int count = std::min(static_cast<int>(ColumnNamesOf(file).size()) - 1, MaxStartupGraphs);
    if (count <= 0) {
        return;
    }
    std::vector<TMDIChild*> windows;
    windows.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
        try {
            windows.push_back(new TChildGraphWindow(*this, file, 0, i, false));
        } catch (const std::bad_alloc&) {
            MessageBox(WindowNotCreatedText(DecodeText(file->ColumnName(i))),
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
    const std::size_t columns = ColumnNamesOf(file).size() - 1;
    if (created < columns) {
        ShowStatus(LeftOutText(created, columns));
    }
    FilesShownChanged();
}

bool TMDIGraphWindow::OpenGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x,
                                std::size_t y, bool scrollBars, const QString& name) {
    TChildGraphWindow* window = nullptr;
    try {
        window = new TChildGraphWindow(*this, file, x, y, scrollBars);
    } catch (const std::bad_alloc&) {
        MessageBox(WindowNotCreatedText(name), AllocationErrorCaption(), MB_OK | MB_ICONHAND);
        return false;
    }
    window->Create();
    FilesShownChanged();
    return true;
}

void TMDIGraphWindow::CmLinkTimeAxes() {
    TimeAxes.SetOn(!TimeAxes.IsOn());
}

void TMDIGraphWindow::CeLinkTimeAxes(TCommandEnabler& enabler) {
    enabler.SetCheck(TimeAxes.IsOn());
}

void TMDIGraphWindow::EndStartup() {
    if (TApplication* app = TApplication::Current()) {
        app->EndStartup(1);
    }
}

void TMDIGraphWindow::ShowIgnoredColumns(const TDataFile& file) {
    if (const QString ignored = IgnoredColumnsText(file.Reading()); !ignored.isEmpty()) {
        ShowStatus(ignored);
    }
}

QStatusBar* TMDIGraphWindow::StatusBar() const {
    QWidget* frame = GetHandle() ? GetHandle()->window() : nullptr;
    auto* window = qobject_cast<QMainWindow*>(frame);
    return window ? window->statusBar() : nullptr;
}

void TMDIGraphWindow::ShowStatus(const QString& text) {
    QStatusBar* bar = StatusBar();
    if (!bar) {
        return;
    }
    if (text.isEmpty()) {
        bar->clearMessage();
    } else {
        bar->showMessage(text);
    }
}

// TMDIGraphWindow: the MDI client of the main window. It loads the data file at start-up and the
// files opened or dropped later, keeps the newest as the current file, follows each shown file as
// it changes on disk, opens the start-up graphs, and handles the commands that open graph
// windows, the help commands and the About box.
#pragma once

#include <QString>
#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/FileFollower.h"
#include "app/LoadProgress.h"
#include "data/ColumnStore.h"
#include "data/DataFile.h"
#include "framework/Mdi.h"

class TMDIGraphWindow : public TMDIClient {
  public:
    TMDIGraphWindow();

    // Start-up: checks the command line, sets the frame's caption and starts loading the data
    // file; once it is loaded, opens one graph per column after the first and lets the frame
    // show. Errors end the start-up with status 1.
    void SetupWindow() override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // Starts loading DataFileName on a worker; the report comes back to OnStartupLoaded.
    void LoadDataFile();
    void OnStartupLoaded(TLoadReport& report);
    // Takes a finished load of `path`: installs the file it read as DataFileName and follows
    // it, or shows why there is none and ends the start-up (false; once the main window has
    // shown, the program goes on).
    bool AcceptLoad(TLoadReport& report, const std::string& path);
    // Makes `store`, read from DataFileName as `reading` says, the current file. The windows
    // showing the file it replaces keep that one for as long as they show it.
    void InstallDataFile(TColumnStore store, TFileReading reading = {});
    // Shows `text`, the bad-format message, and ends the start-up.
    void ReportBadFormat(const QString& text);

    // Opens `path` as the start-up opens its file, once the files asked for before it are
    // open: one load at a time. A file that cannot be loaded changes nothing.
    void OpenFile(std::string path);
    // Whether a file asked for is still loading or waiting to.
    bool Opening() const { return OpenLoading || !PendingOpens.empty(); }
    // The followed files, oldest first: each file that some window shows or that is current.
    const std::vector<std::unique_ptr<TFileFollower>>& Followers() const { return Following; }
    // One graph per column after the first, in column order, the last one active; with a
    // progress window whose button stops the opening, leaving the windows opened so far.
    void OpenStartupGraphs();

    // Start-up opens the graphs of the first columns only: each window keeps its picture in
    // memory, and a file of many thousand columns would take gigabytes for windows nobody can
    // look at. The other columns are opened through the Graphes commands.
    static constexpr int MaxStartupGraphs = 1000;

    // Commands.
    void CmFileOpen();
    void CmTimeGraph();
    void CmTimeGraphScroll();
    void CmPhaseGraph();
    void CmMultiGraph();
    void CmMultiGraphScroll();
    void CmMultiPhaseGraph();
    void CmMultiStepGraph();
    void CmHelpIndex();
    void CmHelpKeyboard();
    void CmHelpCommands();
    void CmHelpProcedures();
    void CmHelpUsing();
    void CmAbout();

    // The current file, none until one is loaded, shared read-only, as the windows that show it
    // share it.
    std::shared_ptr<const TDataFile> CurrentFile() const { return File; }
    // The current file's columns, which the Graphes commands offer; none without a file.
    int ColumnCount() const { return File ? static_cast<int>(File->ColumnCount()) : 0; }
    std::span<const std::string> ColumnNames() const {
        return File ? File->ColumnNames() : std::span<const std::string>();
    }

  private:
    friend struct TMDIGraphWindowProbe;

    std::string DataFileName;
    // How the command line forces the start-up file to be read.
    TDialectChoice StartupDialect;
    // The current file, none until one is loaded. The client's handle is the owner's; the
    // windows that show the file share it read-only.
    std::shared_ptr<TDataFile> File;

    // Opens a one-curve window of column `y` against column `x`; when memory runs out, says so
    // with `name` and opens nothing. False when the window could not be made.
    bool OpenGraph(std::size_t x, std::size_t y, bool scrollBars, const QString& name);
    void OpenTimeGraph(bool scrollBars);
    void EndStartup();
    // Files dropped anywhere on the main window open in turn.
    void AcceptDroppedFiles();
    void StartNextOpen();
    void OnOpenLoaded(TLoadReport& report, const std::string& path);
    // Starts following `file`, loaded with `state`; forgets the files nothing shows any more.
    void Follow(const std::shared_ptr<TDataFile>& file, TFollowState state);
    void ShowGrowth(const std::shared_ptr<TDataFile>& file);
    void ShowReloaded(const std::shared_ptr<TDataFile>& previous,
                      const std::shared_ptr<TDataFile>& reloaded);
    void ShowStatus(const QString& text);

    std::deque<std::string> PendingOpens;
    bool OpenLoading = false;
    std::vector<std::unique_ptr<TFileFollower>> Following;

    // The load under way or last done. Last: it goes first, so that no report comes to a
    // client half destroyed.
    std::unique_ptr<TLoadTask> Loading;
};

// TMDIGraphWindow: the MDI client of the main window. It opens windows and handles commands: at
// start-up it asks the set of open files for the data file and, once the file is open, opens the
// start-up graphs; a file chosen through "Ouvrir..." or dropped later opens the same way, beside
// the windows already open; and it handles the commands that open graph windows, the help
// commands and the About box. The files, their loads and their followers belong to the set of
// open files; the windows learn of their files' changes through their subscriptions.
//
// With several files open, the graph commands offer the columns of the active window's file,
// the windows' captions name the files they show, and the frame's caption names the active
// window's file.
#pragma once

#include <QMetaObject>
#include <QString>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/OpenFileSet.h"
#include "app/TableSource.h"
#include "data/DataFile.h"
#include "framework/Mdi.h"
#include "graph/TimeAxisLink.h"
#include "remote/Credentials.h"
#include "remote/TableAddress.h"

class QStatusBar;
class TChildGraphWindow;

// The column names of `file`, none without a file.
inline std::span<const std::string> ColumnNamesOf(const std::shared_ptr<const TDataFile>& file) {
    return file ? file->ColumnNames() : std::span<const std::string>();
}

class TMDIGraphWindow : public TMDIClient {
  public:
    // Opens its files in `files`, which must outlive it.
    explicit TMDIGraphWindow(TOpenFiles& files);
    ~TMDIGraphWindow() override;

    // Start-up: checks the command line, sets the frame's caption and has the data file opened,
    // read as the command line's reading options say; once it is, opens one graph per column
    // after the first and lets the frame show (a file that takes a while shows them at its
    // first rows, filling in as it loads; a load that fails then still ends the start-up). Errors
    // end the start-up with status 1. Started with --open, the frame shows at once, empty, and each
    // file given opens in turn as "Ouvrir..." opens it.
    void SetupWindow() override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // Opens `path` as the start-up opens its file, once the files asked for before it are open.
    // A file that cannot be loaded shows why and changes nothing.
    void OpenFile(std::string path);
    // One graph per column of `file` after the first, in column order, the last one active;
    // with a progress window whose button stops the opening, leaving the windows opened so far.
    void OpenStartupGraphs(std::shared_ptr<const TDataFile> file);
    // Opens the table at `address` as a file is opened: once its server has described it, one
    // graph per column after the time, beside the windows already open, and the Graphes
    // commands offer its columns. A table that cannot be opened shows why and changes nothing.
    void OpenTable(TTableAddress address, TCredentials credentials, TTableSettings settings = {});
    // Opens an argument of --open: a table's address (clickhouse://... or https://..., the user
    // and password from the environment), or a file.
    void OpenArgument(const std::string& argument);

    // Start-up opens the graphs of the first columns only: each window keeps its picture in
    // memory, and a file of many thousand columns would take gigabytes for windows nobody can
    // look at. The other columns are opened through the Graphes commands.
    static constexpr int MaxStartupGraphs = 1000;

    // Commands.
    void CmFileOpen();
    // How the active graph window's file was read, in a dialog that may read it again with other
    // options: handled only while a graph window of a file is active.
    void CmFileInfo();
    void CmFileOpenTable();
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
    void CmLinkTimeAxes();
    void CeLinkTimeAxes(TCommandEnabler& enabler);

    // The current file, the newest opened, none until one is loaded, shared read-only, as the
    // windows that show it share it.
    std::shared_ptr<const TDataFile> CurrentFile() const { return Files.Newest(); }
    int ColumnCount() const { return static_cast<int>(ColumnNames().size()); }
    std::span<const std::string> ColumnNames() const { return ColumnNamesOf(CurrentFile()); }
    // The file whose columns the Graphes commands offer: the active graph window's (its first
    // curve's, as read last), or the current file when no graph window is active.
    std::shared_ptr<const TDataFile> OfferedFile() const;
    // The files open, oldest first, each as read last: those a window shows, and the current
    // file. With more than one, the windows name the files they show.
    std::vector<std::shared_ptr<const TDataFile>> OpenFiles() const;
    // The file to show the columns the user chose among those of `offered`: `offered` as read
    // last when its columns are still those offered (it was read again while the user chose),
    // else `offered`. A command keeps the file it offered until then.
    std::shared_ptr<const TDataFile> ChosenFile(
        const std::shared_ptr<const TDataFile>& offered) const;
    // The windows name their files when more than one is open, and the frame's caption names
    // the active window's file: after a window or a file comes or goes.
    void FilesShownChanged();

  private:
    TOpenFiles& Files;
    // The frame's caption as last set, so that it is set only when it changes.
    QString FrameCaption;
    QMetaObject::Connection ActivationWatch;
    // "Lier les axes du temps", over this client's windows.
    TTimeAxisLink TimeAxes{*this};

    // A graph window of a file, not of a table, is active.
    bool FileGraphActive() const;
    void OnStartupOpened(const TOpenFiles::TOpened& opened, const std::string& path);
    void OnOpened(const TOpenFiles::TOpened& opened, const std::string& path);
    // Says why `path` could not be opened; nothing when the user stopped the load.
    void ReportOpenFailure(const TOpenFiles::TOpened& opened, const std::string& path);
    // Opens a one-curve window of column `y` of `file` against its column `x`; when memory runs
    // out, says so with `name` and opens nothing. False when the window could not be made.
    bool OpenGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x, std::size_t y,
                   bool scrollBars, const QString& name);
    void OpenTimeGraph(bool scrollBars);
    void EndStartup();
    // The graph windows open, in creation order.
    std::vector<TChildGraphWindow*> GraphWindows() const;
    // Brings the windows that show `file` forward, the last of them active; opens its start-up
    // graphs when none does.
    void BringForward(const std::shared_ptr<const TDataFile>& file);
    void SetFrameCaption(const QString& caption);
    // Names in the status bar the columns of words `file` was read without, if any.
    void ShowIgnoredColumns(const TDataFile& file);
    // Files dropped anywhere on the main window open in turn.
    void AcceptDroppedFiles();
    // Closes the windows that show `file`, if any: a file whose load failed after they opened.
    void CloseWindowsOf(const std::shared_ptr<const TDataFile>& file);
    void ShowStatus(const QString& text);
    // The frame's status bar, none before the frame is made.
    QStatusBar* StatusBar() const;
};

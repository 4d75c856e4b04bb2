// TMDIGraphWindow: the MDI client of the main window. It opens windows and handles commands: at
// start-up it asks the set of open files for the data file and, once the file is open, opens the
// start-up graphs; a file chosen through "Ouvrir..." or dropped later opens the same way, beside
// the windows already open; and it handles the commands that open graph windows, the help
// commands and the About box. The files, their loads and their followers belong to the set of
// open files; the windows learn of their files' changes through their subscriptions.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "app/OpenFileSet.h"
#include "app/TableSource.h"
#include "data/DataFile.h"
#include "framework/Mdi.h"
#include "remote/Credentials.h"
#include "remote/TableAddress.h"

// The column names of `file`, none without a file.
inline std::span<const std::string> ColumnNamesOf(const std::shared_ptr<const TDataFile>& file) {
    return file ? file->ColumnNames() : std::span<const std::string>();
}

class TMDIGraphWindow : public TMDIClient {
  public:
    // Opens its files in `files`, which must outlive it.
    explicit TMDIGraphWindow(TOpenFiles& files);
    ~TMDIGraphWindow() override;

    // Start-up: checks the command line, sets the frame's caption and has the data file opened;
    // once it is, opens one graph per column after the first and lets the frame show. Errors end
    // the start-up with status 1.
    void SetupWindow() override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // Opens `path` as the start-up opens its file, once the files asked for before it are open.
    // A file that cannot be loaded shows why and changes nothing.
    void OpenFile(std::string path);
    // One graph per column after the first, in column order, the last one active; with a
    // progress window whose button stops the opening, leaving the windows opened so far.
    void OpenStartupGraphs();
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

    // The current file, the newest opened, none until one is loaded, shared read-only, as the
    // windows that show it share it. The Graphes commands offer its columns.
    std::shared_ptr<const TDataFile> CurrentFile() const { return Files.Newest(); }
    int ColumnCount() const { return static_cast<int>(ColumnNames().size()); }
    std::span<const std::string> ColumnNames() const { return ColumnNamesOf(CurrentFile()); }
    // The file to show the columns the user chose among those of `offered`: the current file
    // when its columns are those offered (it is `offered`, or `offered` read again while the user
    // chose), else `offered`. A command keeps the file it offered until then.
    std::shared_ptr<const TDataFile> ChosenFile(
        const std::shared_ptr<const TDataFile>& offered) const;

  private:
    TOpenFiles& Files;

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
    // Files dropped anywhere on the main window open in turn.
    void AcceptDroppedFiles();
    void ShowStatus(const QString& text);
};

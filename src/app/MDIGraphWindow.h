// TMDIGraphWindow: the MDI client of the main window. It owns the column store, loads it at
// start-up, opens the start-up graphs, and handles the commands that open graph windows, the
// help commands and the About box.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "ColumnStore.h"
#include "Containers.h"
#include "LoadProgress.h"
#include "Mdi.h"

using TColumnList = TIArrayAsVector<TDdoubleColl>;

class TMDIGraphWindow : public TMDIClient {
  public:
    TMDIGraphWindow();
    ~TMDIGraphWindow() override;

    // Start-up: checks the command line, sets the frame's caption and starts loading the data
    // file; once it is loaded, opens one graph per column after the first and lets the frame
    // show. Errors end the start-up with status 1.
    void SetupWindow() override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // Starts loading DataFileName on a worker; the report comes back to OnStartupLoaded.
    void LoadDataFile();
    void OnStartupLoaded(TLoadReport& report);
    // Fills the column store from a finished load; false, with the message shown and the
    // start-up ended, when the file could not be read.
    bool InstallDataFile(TLoadReport& report);
    void ReportBadFormat();
    // One graph per column after the first, in column order, the last one active; with a
    // progress window whose button stops the opening, leaving the windows opened so far.
    void OpenStartupGraphs();

    // Start-up opens the graphs of the first columns only: each window keeps its picture in
    // memory, and a file of many thousand columns would take gigabytes for windows nobody can
    // look at. The other columns are opened through the Graphes commands.
    static constexpr int MaxStartupGraphs = 1000;

    // Commands.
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

    // The column store, read-only once loaded. The lists point into Store: entry i of
    // ColumnNames names entry i of Columns.
    std::string DataFileName;
    int ColumnCount = 0;
    TNameList ColumnNames{10, 0, 5};
    TColumnList Columns{0, 0, 0};

  private:
    // Opens a one-curve window of column `y` against column `x`; when memory runs out, says so
    // with `name` and opens nothing. False when the window could not be made.
    bool OpenGraph(int x, int y, bool scrollBars, const QString& name);
    void OpenTimeGraph(bool scrollBars);
    void EndStartup();

    TColumnStore Store;
    // The load under way or last done. Last: it goes first, so that no report comes to a
    // client half destroyed.
    std::unique_ptr<TLoadTask> Loading;
};

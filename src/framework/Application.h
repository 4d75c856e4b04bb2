// The application object: builds the main window, runs the message loop, and carries the
// command line and the exit status of a failed start-up.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

class TDecoratedMDIFrame;
class TModule;

class TApplication {
  public:
    // With no name, the application's name is the program file's full path. Qt's own texts
    // are French from then on.
    explicit TApplication(const char* name = nullptr, TModule* module = nullptr);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication* Current() { return Instance; }

    // The command line the program works on: the program's name, then the arguments left once
    // Qt has taken out its own options, each as the bytes given.
    static void SetCommandLine(int argc, const char* const* argv);
    static const std::vector<std::string>& CommandLine();

    // Runs InitInstance, then the message loop; returns the exit status.
    int Run();

    void SetMainWindow(TDecoratedMDIFrame* window);
    TDecoratedMDIFrame* GetMainWindow() const { return MainWindow; }
    QString GetName() const;
    TModule* GetModule() const;

    // A start-up step that failed ends the process with `status` instead of showing the main
    // window and running the message loop; once the loop runs, it quits the loop with `status`.
    // Once the main window has shown, the start-up is over and this does nothing.
    void EndStartup(int status);
    bool StartupEnded() const { return StartupStatus.has_value(); }

    // A start-up that goes on once the message loop runs (a data file loading on a worker)
    // holds the main window's first show until ReleaseStartup. Meanwhile, closing the only
    // window on screen (a progress or message window) does not end the program.
    void HoldStartup();
    // The held start-up is done: the main window shows, unless the start-up has ended.
    void ReleaseStartup();
    // The held start-up shows its main window before it is done (its windows fill in as the
    // data file loads); until ReleaseStartup, EndStartup still ends the program.
    void ShowStartupEarly();
    bool StartupHeld() const { return Held; }

  protected:
    // Calls InitMainWindow, creates the main window and shows it, unless its start-up is held
    // or has ended.
    virtual void InitInstance();
    virtual void InitMainWindow() = 0;

  private:
    void Unhold();
    // Shows the main window of a held start-up that has not ended, setting `shown`.
    void ShowHeld(bool& shown);

    static TApplication* Instance;
    QString Name;
    TModule* Module;
    TDecoratedMDIFrame* MainWindow = nullptr;  // owned
    std::optional<int> StartupStatus;
    bool Held = false;
    bool QuitOnLastWindowClosed = true;  // as it was before the hold
    bool Shown = false;                  // the main window has shown: the start-up is over
    bool ShownEarly = false;             // shown by ShowStartupEarly, the start-up not over
    bool Running = false;                // in the message loop
};

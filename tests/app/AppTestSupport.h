// plotix started in-process over a data file, as Run() starts it but without the message loop,
// and a modal hook that records message boxes and works the dialogs in turn.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EventWaits.h"
#include "MultiWindowProbe.h"
#include "ScopedModalHook.h"
#include "app/GraphApp.h"
#include "app/MDIGraphWindow.h"
#include "app/OpenFileSet.h"
#include "framework/Frame.h"
#include "framework/MetaFile.h"
#include "framework/Module.h"
#include "graph/GraphWindow.h"

class QComboBox;
class QDialog;
class QMenu;
class QPushButton;

// Data files in a directory of their own, removed with it.
class TDataDir {
  public:
    TDataDir();
    ~TDataDir();
    // Writes `bytes` to `name` in the directory and returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes);
    std::string PathOf(const std::string& name) const;

  private:
    QTemporaryDir Dir;
    std::vector<std::string> Written;
};

// TGraphApp with its start-up open to the tests.
class TTestGraphApp : public TGraphApp {
  public:
    using TGraphApp::InitInstance;
};

// Runs the event loop until the start-up of `app` has ended or its windows are in place.
void WaitForStartup(TApplication& app);

// The application started with `arguments` after the program's name, its start-up over (its
// data file loaded and installed, or the start-up ended); unless `wait` is false, when no event
// has been handled since InitInstance. `prepare`, when given, sets up its open files first.
class TStartedApp {
  public:
    explicit TStartedApp(const std::vector<std::string>& arguments, bool wait = true,
                         const std::function<void(TOpenFiles&)>& prepare = {});
    ~TStartedApp();

    TTestGraphApp& App() { return *Application; }
    TDecoratedMDIFrame& Frame();
    TMDIGraphWindow& Client();
    TOpenFiles& Files() { return Application->Files(); }
    QMainWindow& Window();
    // The graph windows, in creation order.
    std::vector<TChildGraphWindow*> Graphs();
    TChildGraphWindow* ActiveGraph();
    // Sends a command as the menu does.
    void Command(uint id);

  private:
    TModule Module;
    std::unique_ptr<TTestGraphApp> Application;
};

// The state of the set of open files that tests reach.
struct TOpenFilesProbe {
    explicit TOpenFilesProbe(TOpenFiles& files) : Files(files) {}

    // The follower of the file installed last.
    TFileFollower& NewestFollower() { return *Files.Entries.back()->Follower; }
    // The follower of the file installed from `path`, the last one of that path.
    // Loads with `loader` from now on, the progress shown once `delay` has passed.
    void LoadWith(TLoadTask::TLoader loader, std::chrono::milliseconds delay) {
        Files.GivenLoader = std::move(loader);
        Files.ProgressDelay = delay;
    }
    TFileFollower& FollowerOf(const std::string& path) {
        for (auto entry = Files.Entries.rbegin(); entry != Files.Entries.rend(); ++entry) {
            if ((*entry)->Path == path) {
                return *(*entry)->Follower;
            }
        }
        throw std::logic_error("no file installed from " + path);
    }

    TOpenFiles& Files;
};

inline TOpenFilesProbe Probe(TOpenFiles& files) {
    return TOpenFilesProbe(files);
}

// Sets the command line: the program's name, then `arguments`.
void SetArguments(const std::vector<std::string>& arguments);

struct TShownBox {
    QString Text;
    QString Caption;
    QMessageBox::Icon Icon;
    Qt::TextFormat Format;
};

// Installs the modal hook for its lifetime: message boxes are recorded and closed; every other
// dialog goes to the next step, or is left open (cancelled) when no step is left.
class TModalScript {
  public:
    using TStep = std::function<void(QDialog&)>;
    explicit TModalScript(std::vector<TStep> steps = {});

    std::vector<TShownBox> Boxes;
    int DialogsRun = 0;

  private:
    std::vector<TStep> Steps;
    TScopedModalHook Hook;  // last: the hook reads the steps
};

// Controls of a running dialog, as a user finds them.
QComboBox* ComboOf(QDialog& dialog, int id);
QPushButton* ButtonOf(QDialog& dialog, int id);
// The user picks entry `index` of a drop-down list.
void Pick(QComboBox& combo, int index);
// The entries of a list, in order.
QStringList EntriesOf(const QComboBox& combo);

// Activates the main window and puts the focus in its active graph window, as a user clicking
// into it does; returns the graph's widget, or null (with a test failure) when there is none.
QWidget* FocusActiveGraph(TStartedApp& plotix);

// The window menu, filled as when it opens; null when missing.
QMenu* WindowMenu(TStartedApp& plotix);
// The entries after the menu's own commands: the windows, and "Autres fenêtres..." past nine.
QStringList WindowEntries(QMenu& menu);

// The windows' captions, in order.
QStringList Captions(const std::vector<TChildGraphWindow*>& graphs);
// The window's whole picture, as a copy records it.
std::vector<TGdiRecord> RecordPaint(TWindow& window);

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "framework/Dialog.h"
#include "framework/Modal.h"
#include "resources/Resources.h"

TDataDir::TDataDir() {
    EXPECT_TRUE(Dir.isValid());
}

TDataDir::~TDataDir() {
    // By their bytes: Qt cannot name a file whose name is not in the locale's encoding.
    for (const std::string& path : Written) {
        std::remove(path.c_str());
    }
}

std::string TDataDir::PathOf(const std::string& name) const {
    return Dir.path().toStdString() + "/" + name;
}

std::string TDataDir::Write(const std::string& name, const std::string& bytes) {
    // The name's bytes as given: a test may use a name that is not UTF-8.
    const std::string path = PathOf(name);
    Written.push_back(path);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file) {
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }
    return path;
}

void SetArguments(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"plotix"};
    for (const std::string& a : arguments) {
        argv.push_back(a.c_str());
    }
    TApplication::SetCommandLine(static_cast<int>(argv.size()), argv.data());
}

void WaitForStartup(TApplication& app) {
    RunEventsUntil([&app] { return app.StartupEnded() || !app.StartupHeld(); });
}

TStartedApp::TStartedApp(const std::vector<std::string>& arguments, bool wait,
                         const std::function<void(TOpenFiles&)>& prepare)
    : Module(ProgramResources()) {
    // The pointer is the process's, left wherever an earlier test put it: kept off the new
    // frame, it shows no tool button's hint in the status bar that the test would read.
    QCursor::setPos(-10000, -10000);
    TModule::SetDefault(&Module);
    SetArguments(arguments);
    Application = std::make_unique<TTestGraphApp>();
    if (prepare) {
        prepare(Application->Files());
    }
    Application->InitInstance();
    if (wait) {
        WaitForStartup(*Application);
        QCoreApplication::processEvents();
    }
}

TStartedApp::~TStartedApp() {
    Application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    TModule::SetDefault(nullptr);
}

TDecoratedMDIFrame& TStartedApp::Frame() {
    return *Application->GetMainWindow();
}

TMDIGraphWindow& TStartedApp::Client() {
    return static_cast<TMDIGraphWindow&>(*Frame().GetClientWindow());
}

QMainWindow& TStartedApp::Window() {
    return *Frame().GetMainWindow();
}

std::vector<TChildGraphWindow*> TStartedApp::Graphs() {
    // Closed windows go once the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    std::vector<TChildGraphWindow*> graphs;
    for (TMDIChild* child : Client().GetMDIChildren()) {
        if (auto* graph = dynamic_cast<TChildGraphWindow*>(child)) {
            graphs.push_back(graph);
        }
    }
    return graphs;
}

TChildGraphWindow* TStartedApp::ActiveGraph() {
    return dynamic_cast<TChildGraphWindow*>(Client().GetActiveMDIChild());
}

void TStartedApp::Command(uint id) {
    Frame().ExecuteCommand(id);
}

TModalScript::TModalScript(std::vector<TStep> steps)
    : Steps(std::move(steps)), Hook([this](QDialog& dialog) {
          if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
              // The text as read: the zero-width marks where a long name may wrap are not in it.
              const QString text = box->text().remove(QChar(0x200B));
              Boxes.push_back({text, box->windowTitle(), box->icon(), box->textFormat()});
              box->accept();
              return;
          }
          const std::size_t step = static_cast<std::size_t>(DialogsRun++);
          if (step < Steps.size()) {
              Steps[step](dialog);
          }
      }) {}

QComboBox* ComboOf(QDialog& dialog, int id) {
    auto* owner = static_cast<TDialog*>(TWindow::FromHandle(&dialog));
    return owner ? qobject_cast<QComboBox*>(owner->GetTemplateControl(id)) : nullptr;
}

QPushButton* ButtonOf(QDialog& dialog, int id) {
    auto* owner = static_cast<TDialog*>(TWindow::FromHandle(&dialog));
    return owner ? qobject_cast<QPushButton*>(owner->GetTemplateControl(id)) : nullptr;
}

void Pick(QComboBox& combo, int index) {
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

QStringList EntriesOf(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i) {
        entries << combo.itemText(i);
    }
    return entries;
}

QWidget* FocusActiveGraph(TStartedApp& plotix) {
    QMainWindow& window = plotix.Window();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    TChildGraphWindow* graph = plotix.ActiveGraph();
    EXPECT_NE(graph, nullptr);
    if (!graph) {
        return nullptr;
    }
    graph->GetHandle()->setFocus();
    return graph->GetHandle();
}

QMenu* WindowMenu(TStartedApp& plotix) {
    for (QAction* a : plotix.Window().menuBar()->actions()) {
        if (a->text() == QString::fromUtf8("Fenê&tres")) {
            emit a->menu()->aboutToShow();
            return a->menu();
        }
    }
    return nullptr;
}

QStringList WindowEntries(QMenu& menu) {
    QStringList entries;
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = actions.size() - 1; i >= 0 && !actions[i]->isSeparator(); --i) {
        entries.prepend(actions[i]->text());
    }
    return entries;
}

QStringList Captions(const std::vector<TChildGraphWindow*>& graphs) {
    QStringList captions;
    for (const TChildGraphWindow* g : graphs) {
        captions << g->GetCaption();
    }
    return captions;
}

std::vector<TGdiRecord> RecordPaint(TWindow& window) {
    TMetaFileDC dc(window.GetClientRect());
    window.Paint(dc, true, TRect());
    return dc.Records();
}

// The client's side of following the shown files: each change read from disk reaches the
// windows that show the file.
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>
#include <utility>

#include "app/MDIGraphWindow.h"
#include "graph/GraphWindow.h"

void TMDIGraphWindow::Follow(const std::shared_ptr<TDataFile>& file, TFollowState state) {
    // The files nobody shows any more are no longer followed.
    std::erase_if(Following, [](const std::unique_ptr<TFileFollower>& follower) {
        return follower->Idle() && !follower->File();
    });
    TFileFollower::TListener listener;
    listener.Grew = [this](const std::shared_ptr<TDataFile>& grown) { ShowGrowth(grown); };
    listener.Reloaded = [this](const std::shared_ptr<TDataFile>& previous,
                               const std::shared_ptr<TDataFile>& reloaded) {
        ShowReloaded(previous, reloaded);
    };
    listener.Refused = [this](const QString& text) { ShowStatus(text); };
    Following.push_back(std::make_unique<TFileFollower>(file, std::move(state), listener));
}

void TMDIGraphWindow::ShowGrowth(const std::shared_ptr<TDataFile>& file) {
    for (TMDIChild* child : GetMDIChildren()) {
        auto* graph = dynamic_cast<TChildGraphWindow*>(child);
        if (graph && graph->Shows(*file)) {
            graph->FileGrew();
        }
    }
}

void TMDIGraphWindow::ShowReloaded(const std::shared_ptr<TDataFile>& previous,
                                   const std::shared_ptr<TDataFile>& reloaded) {
    if (File == previous) {
        File = reloaded;
    }
    // A window's columns are those of the same names; under other names they are other data,
    // and the window keeps what it showed.
    const auto names = reloaded->ColumnNames();
    const auto before = previous->ColumnNames();
    if (!std::ranges::equal(names, before)) {
        return;
    }
    for (TMDIChild* child : GetMDIChildren()) {
        auto* graph = dynamic_cast<TChildGraphWindow*>(child);
        if (graph && graph->Shows(*previous)) {
            graph->SwitchFile(reloaded);
        }
    }
}

void TMDIGraphWindow::ShowStatus(const QString& text) {
    QWidget* frame = GetHandle() ? GetHandle()->window() : nullptr;
    auto* window = qobject_cast<QMainWindow*>(frame);
    if (!window || !window->statusBar()) {
        return;
    }
    if (text.isEmpty()) {
        window->statusBar()->clearMessage();
    } else {
        window->statusBar()->showMessage(text);
    }
}

// Windows while the file loads: a load that lasts opens its file's windows at its first rows,
// which fill in as the rest is read, its progress and its "Annuler" in the status bar; a load
// that ends before the progress would show takes the path it always took. The loads are held
// between two blocks on a latch, never timed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "app/GraphApp.h"
#include "app/LoadProgress.h"
#include "data/Follow.h"
#include "resources/Resources.h"

namespace {

constexpr int kRows = 80'000;  // about 1.4 MB: read in parallel, in several blocks

// "t a b" over kRows rows; `last`, when given, in place of the last row's last value.
std::string LargeText(const std::string& last = {}) {
    std::string text = "t a b\n";
    char row[64];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(row, sizeof row, "%d %d.25 ", i, (i * 37) % 1000 - 500);
        text += row;
        text += i + 1 < kRows || last.empty() ? std::to_string(i % 7) : last;
        text += '\n';
    }
    return text;
}

// Loads the file as the program does, on one thread, and holds the load between two blocks once
// the task wants its rows early and some were handed, until released or cancelled.
class TRowsHeldLoader {
  public:
    TLoadTask::TLoader Loader() {
        return [this](const std::string& path, const TLoadOptions& given, std::stop_token stop) {
            TLoadOptions options = given;
            options.Threads = 1;
            options.Rows.Take = [this, take = given.Rows.Take](TLoadedRows&& rows) {
                {
                    const std::lock_guard lock(Lock);
                    ++Handed;
                }
                take(std::move(rows));
            };
            options.Progress = [this, given, stop](std::uint64_t done, std::uint64_t total) {
                // The task wants rows at its first look past its delay: the load waits for it.
                while (!given.Rows.Wanted() && !stop.stop_requested()) {
                    std::this_thread::yield();
                }
                std::unique_lock lock(Lock);
                if (Handed > 0) {
                    Changed.wait(lock, stop, [this] { return Released; });
                }
                return given.Progress(done, total);
            };
            return LoadFollowedFile(path, options);
        };
    }
    void Release() {
        const std::lock_guard lock(Lock);
        Released = true;
        Changed.notify_all();
    }

  private:
    std::mutex Lock;
    std::condition_variable_any Changed;
    int Handed = 0;
    bool Released = false;
};

// The status bar's "Annuler", while a load shows its progress there.
QPushButton* CancelInStatusBar(QMainWindow& window) {
    for (QPushButton* button : window.statusBar()->findChildren<QPushButton*>()) {
        if (button->text() == "Annuler" && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

std::vector<std::vector<TGdiRecord>> Pictures(TStartedApp& plotix) {
    std::vector<std::vector<TGdiRecord>> pictures;
    for (TChildGraphWindow* graph : plotix.Graphs()) {
        pictures.push_back(RecordPaint(*graph));
    }
    return pictures;
}

std::size_t RowsOf(TStartedApp& plotix) {
    return plotix.Client().CurrentFile()->Column(0).GetItemsInContainer();
}

}  // namespace

// The windows open and show at the first rows, the frame with them, the load still held; once it
// ends, the same windows show what a whole load shows.
TEST(LoadingWindows, OpenAtTheFirstRowsAndEndAsAWholeLoad) {
    TDataDir dir;
    const std::string path = dir.Write("data.txt", LargeText());
    TModalScript script;
    std::vector<std::vector<TGdiRecord>> grown;
    {
        TRowsHeldLoader held;
        TStartedApp plotix({path}, false, [&](TOpenFiles& files) {
            Probe(files).LoadWith(held.Loader(), std::chrono::milliseconds(0));
        });
        RunEventsUntil([&] { return plotix.Window().isVisible(); });
        ASSERT_FALSE(plotix.App().StartupEnded());
        EXPECT_TRUE(plotix.Files().Opening());
        const std::vector<TChildGraphWindow*> early = plotix.Graphs();
        ASSERT_EQ(early.size(), 2u);
        EXPECT_GT(RowsOf(plotix), 0u);
        EXPECT_LT(RowsOf(plotix), std::size_t{kRows});
        QPushButton* cancel = CancelInStatusBar(plotix.Window());
        ASSERT_NE(cancel, nullptr);
        const QLabel* label = cancel->parentWidget()->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().startsWith("Lecture de " + QString::fromStdString(path) + " : "))
            << label->text().toStdString();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);

        held.Release();
        RunEventsUntil([&] { return !plotix.Files().Opening(); });
        EXPECT_FALSE(plotix.App().StartupEnded());
        EXPECT_EQ(plotix.Graphs(), early);
        EXPECT_EQ(RowsOf(plotix), std::size_t{kRows});
        EXPECT_EQ(CancelInStatusBar(plotix.Window()), nullptr);
        grown = Pictures(plotix);
    }
    TStartedApp whole({path}, true,
                      [](TOpenFiles& files) { Probe(files).LoadWith({}, std::chrono::hours(1)); });
    EXPECT_EQ(RowsOf(whole), std::size_t{kRows});
    EXPECT_TRUE(Pictures(whole) == grown);
    EXPECT_TRUE(script.Boxes.empty());
}

// A load that ends before its progress would show: no rows early, the frame shows once, with the
// whole file.
TEST(LoadingWindows, ALoadEndedBeforeTheDelayShowsTheWholeFileAtOnce) {
    TDataDir dir;
    const std::string path = dir.Write("data.txt", LargeText());
    TStartedApp plotix({path}, false,
                       [](TOpenFiles& files) { Probe(files).LoadWith({}, std::chrono::hours(1)); });
    std::size_t rowsAtShow = 0;
    RunEventsUntil([&] {
        if (plotix.Window().isVisible() && rowsAtShow == 0) {
            rowsAtShow = RowsOf(plotix);
        }
        return plotix.Window().isVisible();
    });
    EXPECT_EQ(rowsAtShow, std::size_t{kRows});
    EXPECT_FALSE(plotix.Files().Opening());
    EXPECT_EQ(CancelInStatusBar(plotix.Window()), nullptr);
}

// A bad token near the end, found once the windows show: the message, and status 1.
TEST(LoadingWindows, ALateBodyErrorAtStartUpEndsWithTheMessageAndStatusOne) {
    TDataDir dir;
    const std::string path = dir.Write("late.txt", LargeText("1.5.1"));
    TModalScript script;
    TModule module(ProgramResources());
    TModule::SetDefault(&module);
    SetArguments({path});
    TRowsHeldLoader held;
    bool windowsShown = false;
    int status = 0;
    {
        TGraphApp app;
        Probe(app.Files()).LoadWith(held.Loader(), std::chrono::milliseconds(0));
        QObject guard;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &guard, [&] {
            TDecoratedMDIFrame* frame = app.GetMainWindow();
            if (!windowsShown && frame && frame->GetMainWindow()->isVisible() &&
                !frame->GetClientWindow()->GetMDIChildren().empty()) {
                windowsShown = true;
                held.Release();
            }
        });
        watch.start(1);
        QTimer::singleShot(kWaitDeadlineMs, &guard, [] { QCoreApplication::exit(99); });
        status = app.Run();
    }
    TModule::SetDefault(nullptr);
    EXPECT_TRUE(windowsShown);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(script.Boxes.size(), 1u);
    EXPECT_EQ(script.Boxes[0].Text, "Mauvais format du fichier " + QString::fromStdString(path));
    EXPECT_EQ(script.Boxes[0].Caption, "Erreur de lecture");
}

// "Annuler" in the status bar stops the load: at start-up the program ends, as a cancelled load
// ends it, with nothing to say.
TEST(LoadingWindows, AnnulerAtStartUpEndsTheProgram) {
    TDataDir dir;
    const std::string path = dir.Write("data.txt", LargeText());
    TModalScript script;
    TRowsHeldLoader held;
    TStartedApp plotix({path}, false, [&](TOpenFiles& files) {
        Probe(files).LoadWith(held.Loader(), std::chrono::milliseconds(0));
    });
    RunEventsUntil([&] { return CancelInStatusBar(plotix.Window()) != nullptr; });
    CancelInStatusBar(plotix.Window())->click();
    RunEventsUntil([&] { return plotix.App().StartupEnded(); });
    EXPECT_TRUE(script.Boxes.empty());
}

// A file opened later whose load is cancelled or fails once its windows show: they close, with
// the message of a failure; the windows and the file open before are as they were.
TEST(LoadingWindows, AnOpeningThatEndsWithoutItsFileClosesItsWindowsAlone) {
    struct TCase {
        const char* What;
        std::string Last;  // the last value of the file opened
        bool Cancel;
        std::size_t Boxes;
    };
    const TCase cases[] = {
        {"cancelled", "", true, 0},
        {"a late bad token", "1.5.1", false, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TDataDir dir;
        const std::string first = dir.Write("first.txt", "t x\n0 1\n1 2\n");
        const std::string large = dir.Write("large.txt", LargeText(c.Last));
        TModalScript script;
        TStartedApp plotix({first});
        const std::vector<TChildGraphWindow*> before = plotix.Graphs();
        ASSERT_EQ(before.size(), 1u);
        const std::shared_ptr<const TDataFile> firstFile = plotix.Client().CurrentFile();
        TRowsHeldLoader held;
        Probe(plotix.Files()).LoadWith(held.Loader(), std::chrono::milliseconds(0));
        plotix.Client().OpenFile(large);
        RunEventsUntil([&] {
            return plotix.Client().GetMDIChildren().size() == 3 &&
                   CancelInStatusBar(plotix.Window()) != nullptr;
        });
        EXPECT_NE(plotix.Client().CurrentFile(), firstFile);
        if (c.Cancel) {
            CancelInStatusBar(plotix.Window())->click();
        } else {
            held.Release();
        }
        RunEventsUntil([&] { return !plotix.Files().Opening(); });
        EXPECT_EQ(plotix.Graphs(), before);
        EXPECT_EQ(plotix.Client().CurrentFile(), firstFile);
        EXPECT_EQ(plotix.Files().Files().size(), 1u);
        EXPECT_EQ(script.Boxes.size(), c.Boxes);
        EXPECT_EQ(CancelInStatusBar(plotix.Window()), nullptr);
    }
}

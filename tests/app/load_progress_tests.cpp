// Loading on a worker with the progress window: the task reports once to the user-interface
// thread, its window shows the file's name and what has been read, its button cancels, and the
// task may go while its worker runs. The loaders the tests give it wait on the test where a case
// needs the worker held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "app/LoadProgress.h"

namespace {

// A file large enough that loading it takes a moment even on many cores; written once.
const std::string& LargeFile() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string p = dir.filePath("large.txt").toStdString();
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fputs("t a b c\n", f);
        for (int i = 0; i < 1'500'000; ++i) {
            std::fprintf(f, "%d.125 %d.5 -%d.25e-3 %d\n", i, i * 3, i, i % 97);
        }
        std::fclose(f);
        return p;
    }();
    return path;
}

QProgressDialog* ShownProgressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
            return progress;
        }
    }
    return nullptr;
}

// Reports of one task, as they come.
struct TReports {
    std::vector<TLoadReport> Results;
    TLoadTask::TOnLoaded Sink() {
        return [this](TLoadReport& report) { Results.push_back(std::move(report)); };
    }
};

// Lets every event already queued, and those it queues, be handled.
void DrainEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A loader that tells of 3 MiB read out of 8, then waits until the test lets it go on or the load
// is cancelled; then loads the file, or reports Cancelled.
class THeldLoader {
  public:
    TLoadTask::TLoader Loader() {
        return [this](const std::string& path, const TLoadOptions& options, std::stop_token stop) {
            options.Progress(3 << 20, 8 << 20);
            {
                std::unique_lock lock(Lock);
                Entered = true;
                Changed.notify_all();
                Changed.wait(lock, stop, [this] { return Released; });
            }
            if (!options.Progress(8 << 20, 8 << 20)) {
                return TFollowedLoad{{TLoadStatus::Cancelled, {}, {}}, {}};
            }
            return LoadFollowedFile(path, options);
        };
    }
    bool Waiting() {
        std::lock_guard lock(Lock);
        return Entered;
    }
    void Release() {
        std::lock_guard lock(Lock);
        Released = true;
        Changed.notify_all();
    }

  private:
    std::mutex Lock;
    std::condition_variable_any Changed;
    bool Entered = false;
    bool Released = false;
};

TEST(LoadTask, ShowsTheFileAndItsButtonCancels) {
    THeldLoader held;
    TReports reports;
    TLoadTask task("large.txt", "<b>large</b>.txt", reports.Sink(), std::chrono::milliseconds(0),
                   held.Loader());
    QProgressDialog* progress = nullptr;
    RunEventsUntil([&] {
        progress = ShownProgressWindow();
        return progress && held.Waiting() && progress->value() > 0;
    });
    ASSERT_NE(progress, nullptr);
    const QLabel* label = progress->findChild<QLabel*>();
    EXPECT_EQ(label->text(), "Lecture de <b>large</b>.txt\n3.0 Mo sur 8.0 Mo");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(progress->value(), 375);
    QPushButton* button = progress->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Annuler");
    button->click();
    RunEventsUntil([&] { return task.Reported(); });
    DrainEvents();
    ASSERT_EQ(reports.Results.size(), 1u);
    EXPECT_EQ(reports.Results[0].Result.Status, TLoadStatus::Cancelled);
    EXPECT_TRUE(reports.Results[0].Result.Store.Columns.empty());
    // The window goes with the report.
    EXPECT_EQ(ShownProgressWindow(), nullptr);
}

// A quick load shows no window; several tasks at once, over files that load, fail and get
// cancelled: each reports exactly once, with its own result.
TEST(LoadTask, EachOfSeveralTasksReportsOnceWithItsOwnResult) {
    TDataDir dir;
    const std::string small = dir.Write("small.txt", "t x\n0 1\n1 2\n");
    const std::string bad = dir.Write("bad.txt", "t x\n0 1.5.1\n");
    TReports quick, failing, missing, cancelled, large;
    auto quickTask = std::make_unique<TLoadTask>(small, "small.txt", quick.Sink());
    RunEventsUntil([&] { return quickTask->Reported(); });
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    THeldLoader held;
    auto failingTask = std::make_unique<TLoadTask>(bad, "bad.txt", failing.Sink());
    auto missingTask =
        std::make_unique<TLoadTask>(dir.PathOf("absent.txt"), "absent.txt", missing.Sink());
    auto cancelledTask = std::make_unique<TLoadTask>(small, "small.txt", cancelled.Sink(),
                                                     std::chrono::milliseconds(500), held.Loader());
    cancelledTask->Cancel();
    auto largeTask = std::make_unique<TLoadTask>(LargeFile(), "large.txt", large.Sink());
    RunEventsUntil([&] {
        return failingTask->Reported() && missingTask->Reported() && cancelledTask->Reported() &&
               largeTask->Reported();
    });
    DrainEvents();
    ASSERT_EQ(quick.Results.size(), 1u);
    ASSERT_EQ(quick.Results[0].Result.Status, TLoadStatus::Ok);
    EXPECT_EQ(quick.Results[0].Result.Store.Columns[1].GetItemsInContainer(), 2u);
    EXPECT_EQ(quick.Results[0].State.Consumed, 12u) << "following goes on from the bytes loaded";
    ASSERT_EQ(failing.Results.size(), 1u);
    EXPECT_EQ(failing.Results[0].Result.Status, TLoadStatus::BadFormat);
    ASSERT_EQ(missing.Results.size(), 1u);
    EXPECT_EQ(missing.Results[0].Result.Status, TLoadStatus::NotFound);
    ASSERT_EQ(cancelled.Results.size(), 1u);
    EXPECT_EQ(cancelled.Results[0].Result.Status, TLoadStatus::Cancelled);
    ASSERT_EQ(large.Results.size(), 1u);
    ASSERT_EQ(large.Results[0].Result.Status, TLoadStatus::Ok);
    EXPECT_EQ(large.Results[0].Result.Store.Columns[0].GetItemsInContainer(), 1'500'000u);
}

// What a loader throws comes back as the report of a load that failed, never out of its thread.
TEST(LoadTask, ALoaderThatThrowsReportsTheFailure) {
    struct TCase {
        const char* What;
        std::function<void()> Throw;
        bool OutOfMemory;
        std::string Detail;
    };
    const TCase cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, true, ""},
        {"an error", [] { throw std::runtime_error("the disk went away"); }, false,
         "the disk went away"},
        {"anything else", [] { throw 42; }, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TReports reports;
        TLoadTask task("data.txt", "data.txt", reports.Sink(), std::chrono::milliseconds(500),
                       [&c](const std::string&, const TLoadOptions&, std::stop_token) {
                           c.Throw();
                           return TFollowedLoad{};
                       });
        RunEventsUntil([&] { return task.Reported(); });
        ASSERT_EQ(reports.Results.size(), 1u);
        EXPECT_EQ(reports.Results[0].Result.Status, TLoadStatus::Unreadable);
        EXPECT_EQ(reports.Results[0].OutOfMemory, c.OutOfMemory);
        EXPECT_EQ(reports.Results[0].Result.Detail, c.Detail);
    }
}

// A task destroyed while its worker reads, or once the worker is done but before its report
// has come, reports nothing; the next load on the same path works as the first would have.
TEST(LoadTask, DestroyedBeforeItsReportItReportsNothing) {
    TDataDir dir;
    const std::string small = dir.Write("small.txt", "t x\n0 1\n");
    TReports reports;
    {
        THeldLoader held;
        TLoadTask reading(small, "small.txt", reports.Sink(), std::chrono::milliseconds(0),
                          held.Loader());
        // The worker in the middle of the load, and its window shown.
        RunEventsUntil([&] { return held.Waiting() && ShownProgressWindow(); });
    }
    {
        std::latch returning(1);
        TLoadTask queued(
            small, "small.txt", reports.Sink(), std::chrono::milliseconds(500),
            [&](const std::string& path, const TLoadOptions& options, std::stop_token) {
                TFollowedLoad loaded = LoadFollowedFile(path, options);
                returning.count_down();
                return loaded;
            });
        // No event handled meanwhile: once the worker has ended, its report waits in the queue
        // when the task goes.
        returning.wait();
    }
    DrainEvents();
    EXPECT_TRUE(reports.Results.empty());
    EXPECT_EQ(ShownProgressWindow(), nullptr);

    TLoadTask again(small, "small.txt", reports.Sink());
    RunEventsUntil([&] { return again.Reported(); });
    ASSERT_EQ(reports.Results.size(), 1u);
    EXPECT_EQ(reports.Results[0].Result.Status, TLoadStatus::Ok);
}

// The progress of the start-up windows: the load's window, showing the count done, plain text,
// and "Annuler" stopping the work.
TEST(StepProgress, ShowsTheCountAndItsButtonStopsTheWork) {
    TStepProgress progress("<b>Ouverture</b>", 10, std::chrono::milliseconds(0));
    EXPECT_TRUE(progress.Step(1));
    QProgressDialog* window = ShownProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QLabel*>()->text(), "<b>Ouverture</b>\n1 sur 10");
    EXPECT_EQ(window->findChild<QLabel*>()->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->maximum(), 10);
    QPushButton* button = window->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Annuler");
    button->click();
    EXPECT_FALSE(progress.Step(2));
    EXPECT_FALSE(progress.Step(3));
}

// Rows a loader hands before the interface has taken those before them come after them, none
// lost; the progress shows in the status bar, not in a window.
TEST(LoadTask, RowsHandedBeforeTheLastWereTakenFollowThem) {
    QStatusBar bar;
    std::latch received(1);
    TReports reports;
    TLoadTask task("data.txt", "data.txt", reports.Sink(), std::chrono::milliseconds(0),
                   [&](const std::string&, const TLoadOptions& options, std::stop_token stop) {
                       options.Rows.Offered();
                       while (!options.Rows.Wanted() && !stop.stop_requested()) {
                           std::this_thread::yield();
                       }
                       options.Rows.Take({{"t", "x"}, {{0, 2}, {1}}});
                       options.Rows.Take({{}, {{4}, {3, 5}}});
                       received.wait();
                       return TFollowedLoad{{TLoadStatus::Cancelled, {}, {}}, {}};
                   });
    // Taken at once, or in turn when the interface came between the two: the same rows.
    TLoadedRows all;
    std::size_t values = 0;
    task.HandRowsEarly([&bar] { return &bar; },
                       [&](TLoadedRows& rows) {
                           if (all.Names.empty()) {
                               all = rows;
                           } else {
                               for (std::size_t j = 0; j < rows.Values.size(); ++j) {
                                   all.Values[j].insert(all.Values[j].end(), rows.Values[j].begin(),
                                                        rows.Values[j].end());
                               }
                           }
                           values += rows.Values[0].size() + rows.Values[1].size();
                           if (values == 6) {
                               received.count_down();
                           }
                       });
    RunEventsUntil([&] { return task.Reported(); });
    EXPECT_EQ(all.Names, (std::vector<std::string>{"t", "x"}));
    EXPECT_EQ(all.Values, (std::vector<std::vector<double>>{{0, 2, 4}, {1, 3, 5}}));
    EXPECT_EQ(ShownProgressWindow(), nullptr);
}

}  // namespace

// Loading on a worker with the progress window: the task reports once to the user-interface
// thread, its window shows the file's name and what has been read, its button cancels, and the
// task may go while its worker runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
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
    std::vector<TLoadResult> Results;
    TLoadTask::TOnLoaded Sink() {
        return [this](TLoadReport& report) { Results.push_back(report.Take()); };
    }
};

// Lets every event already queued, and those it queues, be handled.
void DrainEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TEST(LoadTask, ShowsTheFileAndItsButtonCancels) {
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QProgressDialog* progress = ShownProgressWindow()) {
            shown = progress->findChild<QLabel*>()->text();
            format = progress->findChild<QLabel*>()->textFormat();
            progress->findChild<QPushButton*>()->click();
        }
    });
    watch.start(1);
    TReports reports;
    TLoadTask task(LargeFile(), "<b>large</b>.txt", reports.Sink(), std::chrono::milliseconds(0));
    RunEventsUntil([&] { return task.Reported(); });
    DrainEvents();
    ASSERT_EQ(reports.Results.size(), 1u);
    EXPECT_EQ(reports.Results[0].Status, TLoadStatus::Cancelled);
    EXPECT_TRUE(reports.Results[0].Store.Columns.empty());
    EXPECT_TRUE(shown.startsWith("Lecture de <b>large</b>.txt\n")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(" Mo")) << shown.toStdString();
    EXPECT_EQ(format, Qt::PlainText);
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
    auto failingTask = std::make_unique<TLoadTask>(bad, "bad.txt", failing.Sink());
    auto missingTask =
        std::make_unique<TLoadTask>(dir.PathOf("absent.txt"), "absent.txt", missing.Sink());
    auto cancelledTask = std::make_unique<TLoadTask>(LargeFile(), "large.txt", cancelled.Sink());
    cancelledTask->Cancel();
    auto largeTask = std::make_unique<TLoadTask>(LargeFile(), "large.txt", large.Sink());
    RunEventsUntil([&] {
        return failingTask->Reported() && missingTask->Reported() && cancelledTask->Reported() &&
               largeTask->Reported();
    });
    DrainEvents();
    ASSERT_EQ(quick.Results.size(), 1u);
    ASSERT_EQ(quick.Results[0].Status, TLoadStatus::Ok);
    EXPECT_EQ(quick.Results[0].Store.Columns[1].GetItemsInContainer(), 2u);
    ASSERT_EQ(failing.Results.size(), 1u);
    EXPECT_EQ(failing.Results[0].Status, TLoadStatus::BadFormat);
    ASSERT_EQ(missing.Results.size(), 1u);
    EXPECT_EQ(missing.Results[0].Status, TLoadStatus::NotFound);
    ASSERT_EQ(cancelled.Results.size(), 1u);
    EXPECT_EQ(cancelled.Results[0].Status, TLoadStatus::Cancelled);
    ASSERT_EQ(large.Results.size(), 1u);
    ASSERT_EQ(large.Results[0].Status, TLoadStatus::Ok);
    EXPECT_EQ(large.Results[0].Store.Columns[0].GetItemsInContainer(), 1'500'000u);
}

// A task destroyed while its worker reads, or once the worker is done but before its report
// has come, reports nothing; the next load on the same path works as the first would have.
TEST(LoadTask, DestroyedBeforeItsReportItReportsNothing) {
    TDataDir dir;
    const std::string small = dir.Write("small.txt", "t x\n0 1\n");
    TReports reports;
    {
        TLoadTask reading(LargeFile(), "large.txt", reports.Sink(), std::chrono::milliseconds(0));
        // The worker well into the file, and its window shown.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QCoreApplication::processEvents();
    }
    {
        TLoadTask queued(small, "small.txt", reports.Sink());
        // The worker is done with so small a file long before this: its report waits in the
        // queue when the task goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    DrainEvents();
    EXPECT_TRUE(reports.Results.empty());
    EXPECT_EQ(ShownProgressWindow(), nullptr);

    TLoadTask again(small, "small.txt", reports.Sink());
    RunEventsUntil([&] { return again.Reported(); });
    ASSERT_EQ(reports.Results.size(), 1u);
    EXPECT_EQ(reports.Results[0].Status, TLoadStatus::Ok);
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

}  // namespace

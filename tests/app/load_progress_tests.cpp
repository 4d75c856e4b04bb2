// Loading with the progress window: it shows the file's name and what has been read, and its
// button cancels the load.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "LoadProgress.h"

namespace {

// A file large enough that loading it takes a moment even on many cores.
std::string WriteLargeFile(const QTemporaryDir& dir) {
    const std::string path = dir.filePath("large.txt").toStdString();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("t a b c\n", f);
    for (int i = 0; i < 1'500'000; ++i) {
        std::fprintf(f, "%d.125 %d.5 -%d.25e-3 %d\n", i, i * 3, i, i % 97);
    }
    std::fclose(f);
    return path;
}

TEST(LoadProgress, ShowsTheFileAndCancels) {
    QTemporaryDir dir;
    const std::string path = WriteLargeFile(dir);
    QString shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(w);
                progress && progress->isVisible()) {
                shown = progress->findChild<QLabel*>()->text();
                progress->findChild<QPushButton*>()->click();
            }
        }
    });
    watch.start(1);
    Qt::TextFormat format = Qt::AutoText;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(w)) {
                format = progress->findChild<QLabel*>()->textFormat();
            }
        }
    });
    const TLoadResult result =
        LoadWithProgress(path, "<b>large</b>.txt", std::chrono::milliseconds(0));
    EXPECT_EQ(result.Status, TLoadStatus::Cancelled);
    EXPECT_TRUE(result.Store.Columns.empty());
    EXPECT_TRUE(shown.startsWith("Lecture de <b>large</b>.txt\n")) << shown.toStdString();
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(shown.endsWith(" Mo")) << shown.toStdString();
}

TEST(LoadProgress, AQuickLoadShowsNothingAndGivesTheStore) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("small.txt").toStdString();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("t x\n0 1\n1 2\n", f);
    std::fclose(f);
    const TLoadResult result = LoadWithProgress(path, "small.txt");
    ASSERT_EQ(result.Status, TLoadStatus::Ok);
    EXPECT_EQ(result.Store.Columns[1].GetItemsInContainer(), 2u);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<QProgressDialog*>(w), nullptr);
    }
}

}  // namespace

namespace {

// The progress of the start-up windows: the load's window, showing the count done, plain text,
// and "Annuler" stopping the work.
TEST(StepProgress, ShowsTheCountAndItsButtonStopsTheWork) {
    TStepProgress progress("<b>Ouverture</b>", 10, std::chrono::milliseconds(0));
    EXPECT_TRUE(progress.Step(1));
    QProgressDialog* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
            window = p;
        }
    }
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

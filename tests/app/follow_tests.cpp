// Following the shown file on disk: appended rows reach the windows, a rewritten file is read
// again, and a file that breaks or goes keeps its last good data.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/FileFollower.h"
#include "framework/Controls.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiStepGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes, const char* mode) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

std::vector<double> Values(const TDdoubleColl& column) {
    const auto values = column.Values();
    return {values.begin(), values.end()};
}

// plotix showing one file, and how to make it look at the file now and wait for the outcome.
class TFollowed {
  public:
    explicit TFollowed(const std::string& bytes)
        : Path(Dir.Write("data.txt", bytes)), Plotix({Path}) {}

    TFileFollower& Follower() { return Probe(Plotix.Files()).FollowerOf(Path); }
    void Append(const std::string& bytes) { Change(bytes, "ab"); }
    void Rewrite(const std::string& bytes) { Change(bytes, "wb"); }
    // Looks now rather than waiting for the watcher or the poll.
    void Settle() {
        Follower().Check();
        RunEventsUntil([this] { return Follower().Idle(); });
        QCoreApplication::processEvents();
    }
    QString Status() { return Plotix.Window().statusBar()->currentMessage(); }

    TDataDir Dir;
    std::string Path;
    TStartedApp Plotix;

  private:
    void Change(const std::string& bytes, const char* mode) {
        WriteFile(Path, bytes, mode);
        Settle();
    }
};

TEST(Follow, AppendedRowsReachTheWindowsAsTheyAreWritten) {
    TFollowed followed("t a\n0 1\n1 2\n");
    const std::vector<TChildGraphWindow*> graphs = followed.Plotix.Graphs();
    ASSERT_EQ(graphs.size(), 1u);
    TChildGraphWindow& window = *graphs[0];
    const std::shared_ptr<const TDataFile> file = Probe(window).File;
    // Rows in steps: one split across two writes, a last token written in two halves.
    struct TStep {
        const char* Bytes;
        std::vector<double> T, A;
    };
    const TStep steps[] = {
        {"2 5", {0, 1, 2}, {1, 2, 5}},
        {"0\n3 1", {0, 1, 2, 3}, {1, 2, 50, 1}},
        {"2", {0, 1, 2, 3}, {1, 2, 50, 12}},
        {"\n", {0, 1, 2, 3}, {1, 2, 50, 12}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Bytes);
        followed.Append(step.Bytes);
        EXPECT_EQ(Probe(window).File, file) << "the same file, grown in place";
        EXPECT_EQ(Values(window.XData()), step.T);
        EXPECT_EQ(Values(window.YData()), step.A);
    }
    // On its full view, the window takes the new full view, as AutoScale widens it.
    EXPECT_EQ(Probe(window).View, (TView{0, 0, 4, 60}));
    EXPECT_EQ(Probe(window).FullView, Probe(window).View);
    EXPECT_TRUE(followed.Status().isEmpty());
}

TEST(Follow, AZoomedViewStaysAndUnzoomingReachesTheNewData) {
    TFollowed followed("t a\n0 1\n1 2\n");
    TChildGraphWindow& window = *followed.Plotix.Graphs()[0];
    const TView zoomed{0.25, 0.5, 0.75, 1.5};
    Probe(window).View = zoomed;
    const TPlotScales scales = Probe(window).Scales;
    followed.Append("2 30\n");
    EXPECT_EQ(Probe(window).View, zoomed);
    EXPECT_EQ(Probe(window).Scales, scales);
    EXPECT_EQ(Probe(window).FullView, (TView{0, 0, 3, 40}));
    window.EvRButtonDown(0, TPoint(1, 1));
    EXPECT_EQ(Probe(window).View, Probe(window).FullView);
}

TEST(Follow, OnlyTheAppendedBytesAreRead) {
    // A value changed in place between the head and the tail that the follower fingerprints,
    // with no change of size, is no longer read: only bytes beyond those consumed are.
    std::string bytes = "t a\n";
    for (int i = 0; i < 300; ++i) {
        bytes += std::to_string(i) + " 7\n";
    }
    TFollowed followed(bytes);
    TChildGraphWindow& window = *followed.Plotix.Graphs()[0];
    bytes[bytes.find("\n150 7\n") + 5] = '8';  // row 150: "150 8"
    bytes += "300 2\n";
    followed.Rewrite(bytes);
    EXPECT_EQ(window.YData()[150], 7.0) << "the bytes before those appended were read again";
    ASSERT_EQ(window.YData().GetItemsInContainer(), 301u);
    EXPECT_EQ(window.YData()[300], 2.0);
}

TEST(Follow, ARewrittenFileIsReadAgainAndItsWindowsSwitch) {
    TFollowed followed("t a\n0 1\n1 2\n2 3\n");
    TChildGraphWindow& window = *followed.Plotix.Graphs()[0];
    const std::weak_ptr<const TDataFile> before = Probe(window).File;
    followed.Rewrite("t a\n0 -4\n");
    EXPECT_TRUE(before.expired()) << "nothing keeps the data written over";
    EXPECT_EQ(Probe(window).File, followed.Plotix.Client().CurrentFile());
    EXPECT_EQ(Values(window.YData()), std::vector<double>{-4});
    EXPECT_EQ(Probe(window).View, (TView{0, -5, 0, -3}));
    EXPECT_EQ(window.GetCaption(), QStringLiteral("a / t"));
    // Followed on from the new bytes.
    followed.Append("1 -2\n");
    EXPECT_EQ(Values(window.YData()), (std::vector<double>{-4, -2}));
}

TEST(Follow, ABrokenOrDeletedFileKeepsItsLastGoodData) {
    TFollowed followed("t a\n0 1\n1 2\n");
    TChildGraphWindow& window = *followed.Plotix.Graphs()[0];
    const auto kept = [&](const char* why) {
        return QStringLiteral("Le fichier ") + QString::fromStdString(followed.Path) +
               QString::fromUtf8(why) + QStringLiteral(" : dernières données conservées");
    };
    {
        TModalScript script;
        followed.Append("2 x\n");
        EXPECT_TRUE(script.Boxes.empty());
        EXPECT_EQ(followed.Status(), kept(" est refusé (mauvais format)"));
        EXPECT_EQ(Values(window.YData()), (std::vector<double>{1, 2}));

        std::remove(followed.Path.c_str());
        followed.Settle();
        EXPECT_TRUE(script.Boxes.empty());
        EXPECT_EQ(followed.Status(), kept(" a été supprimé"));
        EXPECT_EQ(Values(window.YData()), (std::vector<double>{1, 2}));
    }
    // Back again: followed as before.
    followed.Rewrite("t a\n0 1\n1 2\n2 6\n");
    EXPECT_EQ(Values(window.YData()), (std::vector<double>{1, 2, 6}));
    EXPECT_TRUE(followed.Status().isEmpty());
}

TEST(Follow, AFileReplacedAsAnEditorSavesItIsStillFollowed) {
    TFollowed followed("t a\n0 1\n");
    TChildGraphWindow& window = *followed.Plotix.Graphs()[0];
    // Written aside and renamed over the file: the watcher's file is gone. No look is asked
    // for: the watcher, or else the poll, sees each change.
    const std::string aside = followed.Dir.Write("data.txt~", "t a\n0 1\n1 2\n");
    ASSERT_EQ(std::rename(aside.c_str(), followed.Path.c_str()), 0);
    RunEventsUntil([&] { return window.YData().GetItemsInContainer() == 2; });
    WriteFile(followed.Path, "2 3\n", "ab");
    RunEventsUntil([&] { return window.YData().GetItemsInContainer() == 3; });
    EXPECT_EQ(Values(window.YData()), (std::vector<double>{1, 2, 3}));
}

TEST(Follow, TheStepReplayGoesOnOverTheLongerColumns) {
    std::string bytes = "t x y\n";
    for (int i = 0; i < 10; ++i) {
        bytes += std::to_string(i) + " 1 1\n";
    }
    TFollowed followed(bytes);
    TMDIGraphWindow& client = followed.Plotix.Client();
    auto* step = new TChildMultiStepGraphWindow(client, client.CurrentFile(), 0, {1}, {2});
    step->Create();
    step->CmPlay();
    // The test gives the ticks, so that the file grows while the replay runs however long
    // following it takes.
    step->KillTimer(TChildMultiStepGraphWindow::ReplayTimerId);
    step->EvTimer(TChildMultiStepGraphWindow::ReplayTimerId);
    followed.Append("10 2 2\n11 3 3\n");
    ASSERT_TRUE(Probe(*step).Running);
    for (int tick = 0; tick < 20 && Probe(*step).Running; ++tick) {
        step->EvTimer(TChildMultiStepGraphWindow::ReplayTimerId);
    }
    EXPECT_FALSE(Probe(*step).Running);
    EXPECT_EQ(Probe(*step).Step, 11u) << "the replay ends at the last sample of the longer columns";
    EXPECT_EQ(Probe(*step).StepScrollBar->GetPosition(), 11);
}

// A Graphes dialog open while its file is read again goes on over the columns it offered; the
// window it opens shows the file read again when its columns are the same, else the file offered.
TEST(Follow, AFileReadAgainWhileAGraphesDialogIsOpen) {
    struct TCase {
        const char* What;
        std::string Rewritten;
        bool ShowsTheFileReadAgain;
    };
    const TCase cases[] = {
        {"the same columns", "t a b\n5 6 7\n", true},
        {"other columns", "u\n5\n", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TFollowed followed("t a b\n0 1 2\n1 2 3\n");
        TMDIGraphWindow& client = followed.Plotix.Client();
        // Not kept here: what keeps it alive is the program's business.
        const std::weak_ptr<const TDataFile> offered = client.CurrentFile();
        TModalScript script({[&](QDialog& d) {
            followed.Rewrite(c.Rewritten);
            EXPECT_NE(client.CurrentFile(), offered.lock()) << "the file was read again";
            // Adds column b, by the name the dialog offered.
            ButtonOf(d, 104)->click();
            ButtonOf(d, IDOK)->click();
        }});
        const std::size_t before = followed.Plotix.Graphs().size();
        followed.Plotix.Command(CM_MULTIGRAPH);
        const std::vector<TChildGraphWindow*> graphs = followed.Plotix.Graphs();
        ASSERT_EQ(graphs.size(), before + 1);
        const auto* window = dynamic_cast<TChildMultiGraphWindow*>(graphs.back());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Probe(*window).YColumns, (std::vector<std::size_t>{1, 2}));
        EXPECT_EQ(window->GetCaption(), QStringLiteral("a, b / t"));
        EXPECT_EQ(Probe(*window).File,
                  c.ShowsTheFileReadAgain ? client.CurrentFile() : offered.lock());
        EXPECT_TRUE(script.Boxes.empty());
    }
}

// A file read again under another header: the windows whose columns it still has, by name, take
// its data; the others keep theirs, and the status bar names the columns gone. Following goes on.
TEST(Follow, AHeaderChangeSwitchesTheWindowsWhoseColumnsRemain) {
    struct TCase {
        const char* What;
        std::string Rewritten;
        std::vector<double> X, V;  // the windows' data then
        bool MultiSwitches;
        QString Status;
    };
    const TCase cases[] = {
        {"a column added", "t w x v\n0 9 5 6\n1 9 7 8\n", {5, 7}, {6, 8}, true, QString()},
        {"a column renamed",
         "t x u\n0 5 6\n1 7 8\n",
         {5, 7},
         {2, 4},
         false,
         QStringLiteral(" a changé de colonnes : la colonne v n'y est plus, les graphes qui la "
                        "montrent gardent leurs dernières données")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TFollowed followed("t x v\n0 1 2\n1 3 4\n");
        TMDIGraphWindow& client = followed.Plotix.Client();
        auto* multi = new TChildMultiGraphWindow(client, client.CurrentFile(), 0, {1, 2}, false);
        multi->Create();
        const std::vector<TChildGraphWindow*> graphs = followed.Plotix.Graphs();
        ASSERT_EQ(graphs.size(), 3u);
        const std::shared_ptr<const TDataFile> before = client.CurrentFile();
        followed.Rewrite(c.Rewritten);
        EXPECT_EQ(Values(graphs[0]->YData()), c.X);
        EXPECT_EQ(Values(graphs[1]->YData()), c.V);
        EXPECT_EQ(Probe(*graphs[0]).File, client.CurrentFile());
        EXPECT_EQ(Probe(*multi).File, c.MultiSwitches ? client.CurrentFile() : before);
        EXPECT_EQ(followed.Status(), c.Status.isEmpty()
                                         ? QString()
                                         : QStringLiteral("Le fichier ") +
                                               QString::fromStdString(followed.Path) + c.Status);
        // Followed on: the windows that switched grow.
        followed.Append(c.MultiSwitches ? "2 9 11 12\n" : "2 11 12\n");
        EXPECT_EQ(graphs[0]->YData()[2], 11.0);
        EXPECT_EQ(graphs[1]->YData().GetItemsInContainer(), c.MultiSwitches ? 3u : 2u);
    }
}

// Whatever headers come between, the windows end on the file's current data for their columns.
TEST(Follow, AHeaderThatChangesAndComesBackGivesTheWindowsTheCurrentData) {
    TFollowed followed("t x\n0 1\n1 2\n");
    TChildGraphWindow& window = *followed.Plotix.Graphs()[0];
    followed.Rewrite("a b c\n0 1 2\n");
    EXPECT_EQ(Values(window.YData()), (std::vector<double>{1, 2}));
    EXPECT_EQ(followed.Status(), QStringLiteral("Le fichier ") +
                                     QString::fromStdString(followed.Path) +
                                     QStringLiteral(" a changé de colonnes : les colonnes t, x "
                                                    "n'y sont plus, les graphes qui les montrent "
                                                    "gardent leurs dernières données"));
    followed.Rewrite("t x\n0 7\n1 8\n2 9\n");
    EXPECT_EQ(Values(window.YData()), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(Probe(window).File, followed.Plotix.Client().CurrentFile());
    EXPECT_TRUE(followed.Status().isEmpty());
    followed.Append("3 10\n");
    EXPECT_EQ(Values(window.YData()), (std::vector<double>{7, 8, 9, 10}));
}

// In a window of two files, a file read again takes the place of that file's curves only.
TEST(Follow, AWindowOfTwoFilesSwitchesTheCurvesOfTheFileReadAgain) {
    TFollowed followed("t x\n0 1\n1 2\n");
    TMDIGraphWindow& client = followed.Plotix.Client();
    const std::shared_ptr<const TDataFile> first = client.CurrentFile();
    client.OpenFile(followed.Dir.Write("other.txt", "t x\n0 5\n1 6\n"));
    RunEventsUntil([&] { return !followed.Plotix.Files().Opening(); });
    const std::shared_ptr<const TDataFile> other = client.CurrentFile();
    ASSERT_NE(other, first);
    auto* window = new TChildMultiGraphWindow(client, {{first, 0, 1}, {other, 0, 1, 2.5}}, false);
    window->Create();
    followed.Rewrite("t x\n0 3\n1 4\n2 5\n");
    const std::vector<TCurve>& curves = Probe(*window).Curves;
    EXPECT_NE(curves[0].File, first);
    EXPECT_EQ(Values(curves[0].YData()), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(curves[1].File, other);
    EXPECT_EQ(curves[1].XOffset, 2.5);
    EXPECT_EQ(Probe(*window).FullView, (TView{0, 2, 4, 7}));
}

// Zoomed, then the file grows: the right button's second step is the full view as it is now.
TEST(Follow, UnzoomingAfterGrowthReturnsToTheCurrentFullView) {
    TFollowed followed("t a\n0 1\n1 2\n");
    TChildGraphWindow& window = *followed.Plotix.Graphs()[0];
    const TView before = Probe(window).FullView;
    window.EvLButtonDown(0, TPoint(100, 50));
    window.EvMouseMove(0, TPoint(150, 100));
    window.EvLButtonUp(0, TPoint(150, 100));
    ASSERT_NE(Probe(window).View, before);
    followed.Append("2 30\n");
    const TView grown = Probe(window).FullView;
    ASSERT_NE(grown, before);
    window.EvRButtonDown(0, TPoint(1, 1));
    EXPECT_EQ(Probe(window).View, grown);
}

// "Suivre la fin": the view keeps its width and slides to the newest samples; a phase plane has
// no such item.
TEST(Follow, FollowingTheEndSlidesTheViewToTheNewestSamples) {
    std::string bytes = "t a b\n";
    for (int i = 0; i < 10; ++i) {
        bytes += std::to_string(i) + " 1 " + std::to_string(i) + "\n";
    }
    TFollowed followed(bytes);
    TStartedApp& plotix = followed.Plotix;
    TChildGraphWindow& window = *plotix.Graphs()[0];
    plotix.Client().ActivateChild(&window);
    Probe(window).View = TView{2, 0, 4, 5};
    plotix.Frame().UpdateCommandEnabling();
    QAction& item = *plotix.Frame().GetCommandAction(CM_FOLLOWEND);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_FALSE(item.isChecked());
    plotix.Command(CM_FOLLOWEND);
    EXPECT_TRUE(item.isChecked());
    EXPECT_EQ(Probe(window).View, (TView{7, 0, 9, 5}));
    followed.Append("10 1 10\n11 1 11\n");
    EXPECT_EQ(Probe(window).View, (TView{9, 0, 11, 5}));
    plotix.Command(CM_FOLLOWEND);
    EXPECT_FALSE(item.isChecked());
    followed.Append("12 1 12\n");
    EXPECT_EQ(Probe(window).View, (TView{9, 0, 11, 5}));

    TModalScript script({[](QDialog& d) {
        Pick(*ComboOf(d, 101), 1);
        Pick(*ComboOf(d, 102), 2);
        ButtonOf(d, IDOK)->click();
    }});
    plotix.Command(CM_PHASEGRAPH);
    ASSERT_NE(plotix.ActiveGraph(), &window);
    EXPECT_FALSE(item.isEnabled());
}

// A followed file that can no longer be read says why in the status bar, and clears it once
// read again.
TEST(Follow, EachTroubleOfAFollowedFileSaysWhich) {
    struct TCase {
        const char* What;
        std::function<void(const std::string& path)> Break;
        const char* Said;
    };
    const TCase cases[] = {
        {"emptied", [](const std::string& path) { WriteFile(path, "", "wb"); }, " a été vidé"},
        {"made unreadable",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         " ne peut plus être lu"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TFollowed followed("t a\n0 1\n1 2\n");
        TChildGraphWindow& window = *followed.Plotix.Graphs()[0];
        c.Break(followed.Path);
        followed.Settle();
        EXPECT_EQ(followed.Status(), QStringLiteral("Le fichier ") +
                                         QString::fromStdString(followed.Path) +
                                         QString::fromUtf8(c.Said) +
                                         QStringLiteral(" : dernières données conservées"));
        EXPECT_EQ(Values(window.YData()), (std::vector<double>{1, 2}));
        std::filesystem::remove(followed.Path);
        followed.Rewrite("t a\n0 3\n");
        EXPECT_TRUE(followed.Status().isEmpty());
        EXPECT_EQ(Values(window.YData()), std::vector<double>{3});
    }
}

}  // namespace

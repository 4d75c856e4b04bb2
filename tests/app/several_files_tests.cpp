// Several files open side by side: the Graphes commands offer the active window's file, windows
// and the frame name their files, curves of several files share a window with a time offset per
// file, the same file opened again brings its windows forward, and --open starts an empty frame.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "data/Follow.h"
#include "framework/Dialog.h"
#include "framework/MetaFile.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

void WaitForOpens(TStartedApp& plotix) {
    RunEventsUntil([&plotix] { return !plotix.Files().Opening(); });
    QCoreApplication::processEvents();
}

QString FrameTitle(TStartedApp& plotix) {
    return plotix.Window().windowTitle();
}

QString Framed(const std::string& name) {
    return QStringLiteral("Tracé des courbes de ") + QString::fromStdString(name);
}

QLineEdit* EditOf(QDialog& dialog, int id) {
    auto* owner = static_cast<TDialog*>(TWindow::FromHandle(&dialog));
    return owner ? qobject_cast<QLineEdit*>(owner->GetTemplateControl(id)) : nullptr;
}

QStringList ListOf(QDialog& dialog, int id) {
    auto* owner = static_cast<TDialog*>(TWindow::FromHandle(&dialog));
    QStringList entries;
    if (auto* list = owner ? qobject_cast<QListWidget*>(owner->GetTemplateControl(id)) : nullptr) {
        for (int i = 0; i < list->count(); ++i) {
            entries << list->item(i)->text();
        }
    }
    return entries;
}

// The current directory is `path` for the object's life.
class TCurrentDirectory {
  public:
    explicit TCurrentDirectory(const std::string& path) : Before(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(QString::fromStdString(path)));
    }
    ~TCurrentDirectory() { QDir::setCurrent(Before); }
    TCurrentDirectory(const TCurrentDirectory&) = delete;
    TCurrentDirectory& operator=(const TCurrentDirectory&) = delete;

  private:
    QString Before;
};

// run1.txt at start-up, then run2.txt opened beside it.
struct TTwoRuns {
    TTwoRuns(const std::string& first, const std::string& second)
        : Run1(Dir.Write("run1.txt", first)), Plotix({Run1}) {
        Run2 = Dir.Write("run2.txt", second);
        Plotix.Client().OpenFile(Run2);
        WaitForOpens(Plotix);
    }

    TDataDir Dir;
    std::string Run1, Run2;
    TStartedApp Plotix;
};

TEST(SeveralFiles, GraphesOfferTheColumnsOfTheActiveWindowsFile) {
    TTwoRuns runs("t x\n0 1\n1 2\n", "s y z\n0 5 6\n1 7 8\n");
    TStartedApp& plotix = runs.Plotix;
    TMDIGraphWindow& client = plotix.Client();
    std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 3u);
    const std::shared_ptr<const TDataFile> first = Probe(*graphs[0]).File;
    const std::shared_ptr<const TDataFile> second = client.CurrentFile();

    QStringList offered;
    const auto pickLast = [&offered](QDialog& d) {
        offered = EntriesOf(*ComboOf(d, 102));
        Pick(*ComboOf(d, 102), static_cast<int>(offered.size()) - 1);
        ButtonOf(d, IDOK)->click();
    };
    TModalScript script({pickLast, pickLast});
    client.ActivateChild(graphs[0]);
    plotix.Command(CM_TIMEGRAPH);
    EXPECT_EQ(offered, (QStringList{"t", "x"}));
    graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 4u);
    EXPECT_EQ(Probe(*graphs[3]).File, first) << "the window shows the file offered";
    EXPECT_EQ(graphs[3]->GetCaption(), QStringLiteral("x / t \u2014 run1.txt"));

    // With no graph window left, the file opened last.
    client.CloseChildren();
    EXPECT_TRUE(plotix.Graphs().empty());
    plotix.Command(CM_TIMEGRAPH);
    EXPECT_EQ(offered, (QStringList{"s", "y", "z"}));
    graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(Probe(*graphs[0]).File, second);
    EXPECT_EQ(graphs[0]->GetCaption(), QStringLiteral("z / s")) << "one file is open";
    EXPECT_TRUE(script.Boxes.empty());
}

// Captions name the files while more than one is open, the frame's the active window's file as
// given, and with one file left they are as they were.
TEST(SeveralFiles, CaptionsNameTheFilesWhileSeveralAreOpen) {
    TDataDir dir;
    const std::string run1 = dir.Write("run1.txt", "t x\n0 1\n1 2\n");
    dir.Write("run2.txt", "s y\n0 5\n1 7\n");
    TStartedApp plotix({run1});
    std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    EXPECT_EQ(Captions(graphs), QStringList{"x / t"});
    EXPECT_EQ(FrameTitle(plotix), Framed(run1));

    // Given by a relative name, the frame names it so.
    const TCurrentDirectory here(dir.PathOf(""));
    plotix.Client().OpenFile("run2.txt");
    WaitForOpens(plotix);
    graphs = plotix.Graphs();
    EXPECT_EQ(Captions(graphs), (QStringList{"x / t \u2014 run1.txt", "y / s \u2014 run2.txt"}));
    EXPECT_EQ(FrameTitle(plotix), Framed("run2.txt"));
    EXPECT_EQ(WindowEntries(*WindowMenu(plotix)),
              (QStringList{"&1 x / t \u2014 run1.txt", "&2 y / s \u2014 run2.txt"}));
    plotix.Client().ActivateChild(graphs[0]);
    EXPECT_EQ(FrameTitle(plotix), Framed(run1));

    // run1.txt is no longer open once its last window goes.
    graphs[0]->GetFrame()->close();
    graphs = plotix.Graphs();
    EXPECT_EQ(Captions(graphs), QStringList{"y / s"});
    EXPECT_EQ(FrameTitle(plotix), Framed("run2.txt"));
}

// A window of two runs: each curve against its own file's time, the second shifted by the offset
// typed for its file. It draws as the same runs would with the second's times written shifted.
TEST(SeveralFiles, AMultiCurveWindowOverTwoFilesWithAnOffset) {
    TTwoRuns runs("t x\n0 1\n1 3\n2 2\n", "t x\n0 2\n1 0\n2 4\n");
    TStartedApp& plotix = runs.Plotix;
    TMDIGraphWindow& client = plotix.Client();
    struct TCase {
        const char* Offset;
        bool Opens;
    };
    const TCase cases[] = {{"10", true}, {"1e999", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Offset);
        client.ActivateChild(plotix.Graphs()[0]);
        QStringList files, firstColumns, secondColumns, chosen;
        QString firstOffset;
        TModalScript script({[&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(),
                      QStringLiteral("Nouveau Multi Graphes ( en fonction du temps )"));
            files = EntriesOf(*ComboOf(d, 110));
            firstColumns = EntriesOf(*ComboOf(d, 102));
            firstOffset = EditOf(d, 111)->text();
            Pick(*ComboOf(d, 110), 1);
            secondColumns = EntriesOf(*ComboOf(d, 102));
            EditOf(d, 111)->setText(QString::fromUtf8(c.Offset));
            ButtonOf(d, 104)->click();
            chosen = ListOf(d, 103);
            ButtonOf(d, IDOK)->click();
        }});
        const std::size_t before = plotix.Graphs().size();
        plotix.Command(CM_MULTIGRAPH);
        EXPECT_EQ(files, (QStringList{"run1.txt", "run2.txt"}));
        EXPECT_EQ(firstColumns, (QStringList{"t", "x"}));
        EXPECT_EQ(secondColumns, (QStringList{"t", "x"}));
        EXPECT_EQ(firstOffset, QStringLiteral("0"));
        EXPECT_EQ(chosen, (QStringList{"x (run1.txt)", "x (run2.txt)"}));
        const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
        if (!c.Opens) {
            ASSERT_EQ(script.Boxes.size(), 1u);
            EXPECT_EQ(script.Boxes[0].Text,
                      QStringLiteral("Le décalage en temps doit être un nombre fini"));
            EXPECT_EQ(script.Boxes[0].Caption, QStringLiteral("Erreur de selection"));
            EXPECT_EQ(graphs.size(), before);
            continue;
        }
        EXPECT_TRUE(script.Boxes.empty());
        ASSERT_EQ(graphs.size(), before + 1);
        auto* window = dynamic_cast<TChildMultiGraphWindow*>(graphs.back());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetCaption(), QStringLiteral("x, x / t \u2014 run1.txt, run2.txt"));
        const std::vector<TCurve>& curves = Probe(*window).Curves;
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_EQ(curves[0].File, Probe(*graphs[0]).File);
        EXPECT_EQ(curves[1].File, client.CurrentFile());
        EXPECT_EQ(curves[1].XOffset, 10.0);
        EXPECT_EQ(Probe(*window).FullView, (TView{0, 0, 20, 5}));

        const std::string shifted = runs.Dir.Write("shifted.txt", "t x\n10 2\n11 0\n12 4\n");
        TFollowedLoad load = LoadFollowedFile(shifted);
        ASSERT_EQ(load.Load.Status, TLoadStatus::Ok);
        const auto shiftedRun = std::make_shared<TDataFile>(shifted, std::move(load.Load.Store));
        auto* expected =
            new TChildMultiGraphWindow(client, {{curves[0].File, 0, 1}, {shiftedRun, 0, 1}}, false);
        expected->Create();
        expected->GetFrame()->resize(window->GetFrame()->size());
        QCoreApplication::processEvents();
        EXPECT_TRUE(RecordPaint(*window) == RecordPaint(*expected));
        expected->GetFrame()->close();
        window->GetFrame()->close();
    }
}

TEST(SeveralFiles, APhasePairOfTwoFilesIsRefused) {
    TTwoRuns runs("t x\n0 1\n1 3\n", "t y\n0 2\n1 0\n");
    TStartedApp& plotix = runs.Plotix;
    const std::size_t before = plotix.Graphs().size();
    TModalScript script({[](QDialog& d) {
        // Both halves start on run2.txt, the active window's file, with its y; the ordinate
        // becomes run1.txt's x.
        Pick(*ComboOf(d, 111), 0);
        Pick(*ComboOf(d, 109), 1);
        EXPECT_EQ(ListOf(d, 103), QStringList{"y (run2.txt)"});
        EXPECT_EQ(ListOf(d, 106), QStringList{"x (run1.txt)"});
        ButtonOf(d, IDOK)->click();
    }});
    plotix.Command(CM_MULTIPHASEGRAPH);
    ASSERT_EQ(script.Boxes.size(), 1u);
    EXPECT_EQ(script.Boxes[0].Text,
              QStringLiteral("Les deux colonnes d'une paire doivent venir du même fichier"));
    EXPECT_EQ(script.Boxes[0].Caption, QStringLiteral("Erreur de selection"));
    EXPECT_EQ(plotix.Graphs().size(), before);
}

TEST(SeveralFiles, TheSameFileOpenedAgainBringsItsWindowsForward) {
    TTwoRuns runs("t x v\n0 1 2\n1 3 4\n", "s y\n0 5\n1 7\n");
    TStartedApp& plotix = runs.Plotix;
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 3u);
    const std::shared_ptr<const TDataFile> first = Probe(*graphs[0]).File;
    EXPECT_EQ(plotix.ActiveGraph(), graphs[2]);
    TModalScript script;
    // By another name of the same file.
    plotix.Client().OpenFile(runs.Dir.PathOf("./run1.txt"));
    WaitForOpens(plotix);
    EXPECT_TRUE(script.Boxes.empty());
    EXPECT_EQ(plotix.Graphs(), graphs) << "no window more";
    EXPECT_EQ(plotix.ActiveGraph(), graphs[1]) << "the last of its windows is active";
    EXPECT_EQ(plotix.Client().CurrentFile(), first) << "and it is the current file";
    EXPECT_EQ(FrameTitle(plotix), Framed(runs.Run1));
}

// plotix --open: an empty frame with none, then each file given opened as Ouvrir does, one that
// cannot be read said and passed.
TEST(SeveralFiles, OpenStartsAnEmptyFrameAndOpensEachFileGiven) {
    TDataDir dir;
    const std::string a = dir.Write("a.txt", "t x\n0 1\n");
    const std::string b = dir.Write("b.txt", "s y z\n0 1 2\n");
    const std::string missing = dir.PathOf("missing.txt");
    struct TCase {
        const char* What;
        std::vector<std::string> Files;
        QStringList Captions;
        QString Title;
        QStringList Boxes;
    };
    const TCase cases[] = {
        {"none", {}, {}, QStringLiteral("Tracé des courbes"), {}},
        {"one", {a}, {"x / t"}, Framed(a), {}},
        {"two",
         {a, b},
         {"x / t \u2014 a.txt", "y / s \u2014 b.txt", "z / s \u2014 b.txt"},
         Framed(b),
         {}},
        {"a missing one",
         {missing, a},
         {"x / t"},
         Framed(a),
         {QStringLiteral("Fichier ") + QString::fromStdString(missing) +
          QStringLiteral(" introuvable")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> arguments{"--open"};
        arguments.insert(arguments.end(), c.Files.begin(), c.Files.end());
        TModalScript script;
        TStartedApp plotix(arguments);
        WaitForOpens(plotix);
        EXPECT_FALSE(plotix.App().StartupEnded());
        EXPECT_TRUE(plotix.Window().isVisible());
        EXPECT_EQ(Captions(plotix.Graphs()), c.Captions);
        EXPECT_EQ(FrameTitle(plotix), c.Title);
        QStringList boxes;
        for (const TShownBox& box : script.Boxes) {
            boxes << box.Text;
        }
        EXPECT_EQ(boxes, c.Boxes);
    }
}

}  // namespace

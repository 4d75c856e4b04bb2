// CM_MULTIGRAPH, CM_MULTIGRAPHSCROLL and CM_MULTIPHASEGRAPH: the dialogs' choices become windows on
// the column store's own names and columns.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>

#include "AppTestSupport.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

const std::string FiveColumns = "t a b c d\n0 1 2 3 4\n1 2 3 4 5\n2 4 1 0 3\n";

void Click(QDialog& d, int id) {
    ButtonOf(d, id)->click();
}

// The multi-curve windows, in creation order.
template <class W>
std::vector<W*> WindowsOf(TStartedApp& plotix) {
    std::vector<W*> windows;
    for (TChildGraphWindow* g : plotix.Graphs()) {
        if (auto* w = dynamic_cast<W*>(g)) {
            windows.push_back(w);
        }
    }
    return windows;
}

TEST(MultiCommands, UntouchedDialogOpensColumnOneAgainstTime) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", FiveColumns)});
    const TMDIGraphWindow& client = plotix.Client();
    TModalScript script({[](QDialog& d) { Click(d, IDOK); }});
    plotix.Command(CM_MULTIGRAPH);
    const auto windows = WindowsOf<TChildMultiGraphWindow>(plotix);
    ASSERT_EQ(windows.size(), 1u);
    const TChildMultiGraphWindow& w = *windows[0];
    EXPECT_EQ(Probe(w).File, client.CurrentFile());
    EXPECT_EQ(Probe(w).YColumns, std::vector<std::size_t>{1});
    EXPECT_EQ(Probe(w).XName, client.ColumnNames()[0]);
    EXPECT_EQ(Probe(w).XColumn, 0u);
    EXPECT_FALSE(Probe(w).HasScrollBars);
    EXPECT_EQ(w.GetCaption(), QStringLiteral("a / t"));
    EXPECT_EQ(plotix.ActiveGraph(), &w);
    EXPECT_TRUE(script.Boxes.empty());
}

TEST(MultiCommands, WithAndWithoutScrollBarsBuildTheSameWindowButForTheBars) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", FiveColumns)});
    const auto addThenOk = [](QDialog& d) {
        Click(d, 104);
        Click(d, IDOK);
    };
    TModalScript script({addThenOk, addThenOk});
    plotix.Command(CM_MULTIGRAPH);
    plotix.Command(CM_MULTIGRAPHSCROLL);
    const auto windows = WindowsOf<TChildMultiGraphWindow>(plotix);
    ASSERT_EQ(windows.size(), 2u);
    const TMDIGraphWindow& client = plotix.Client();
    for (const TChildMultiGraphWindow* w : windows) {
        EXPECT_EQ(Probe(*w).File, client.CurrentFile());
        EXPECT_EQ(Probe(*w).YColumns, (std::vector<std::size_t>{1, 2}));
        EXPECT_EQ(Probe(*w).XColumn, 0u);
        EXPECT_EQ(w->GetCaption(), QStringLiteral("a, b / t"));
    }
    EXPECT_FALSE(Probe(*windows[0]).HasScrollBars);
    EXPECT_TRUE(Probe(*windows[1]).HasScrollBars);
    EXPECT_NE(Probe(*windows[1]).HScrollBar, nullptr);
}

TEST(MultiCommands, SameColumnTwiceGivesThatCurveTwice) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", "t a\n0 1\n1 0\n")});
    TModalScript script({[](QDialog& d) {
        Click(d, 104);
        Click(d, IDOK);
    }});
    plotix.Command(CM_MULTIGRAPH);
    const auto windows = WindowsOf<TChildMultiGraphWindow>(plotix);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(Probe(*windows[0]).YColumns, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(windows[0]->GetCaption(), QStringLiteral("a, a / t"));
}

TEST(MultiCommands, CancelledOrEmptyChoicesOpenNothingAndSayNothing) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", FiveColumns)});
    const std::size_t before = plotix.Graphs().size();
    const auto cancelAfterAdding = [](QDialog& d) {
        Click(d, 104);
        Click(d, IDCANCEL);
    };
    const auto removeThenOk = [](QDialog& d) {
        Click(d, 105);
        Click(d, IDOK);
    };
    // CM_MULTIPHASEGRAPH: no abscissa, whatever the ordinates.
    const auto removeAbscissaThenOk = [](QDialog& d) {
        Click(d, 105);
        Click(d, 107);
        Click(d, IDOK);
    };
    TModalScript script({cancelAfterAdding, removeThenOk, cancelAfterAdding, removeAbscissaThenOk});
    plotix.Command(CM_MULTIGRAPH);
    plotix.Command(CM_MULTIGRAPHSCROLL);
    plotix.Command(CM_MULTIPHASEGRAPH);
    plotix.Command(CM_MULTIPHASEGRAPH);
    EXPECT_EQ(script.DialogsRun, 4);
    EXPECT_TRUE(script.Boxes.empty());
    EXPECT_EQ(plotix.Graphs().size(), before);
}

TEST(MultiCommands, PhaseListsOfUnequalLengthAreRefused) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", FiveColumns)});
    const std::size_t before = plotix.Graphs().size();
    TModalScript script({[](QDialog& d) {
        Click(d, 104);              // abscissae [1, 2]
        Pick(*ComboOf(d, 109), 3);  // ordinates [3]
        Click(d, IDOK);
    }});
    plotix.Command(CM_MULTIPHASEGRAPH);
    ASSERT_EQ(script.Boxes.size(), 1u);
    EXPECT_EQ(script.Boxes[0].Text,
              QStringLiteral("Les deux listes doivent avoir la même longueur"));
    EXPECT_EQ(script.Boxes[0].Caption, QStringLiteral("Erreur de selection"));
    EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(plotix.Graphs().size(), before);
}

TEST(MultiCommands, PhaseCurvesPairTheListsByPosition) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", FiveColumns)});
    TModalScript script({[](QDialog& d) {
        Click(d, 104);              // abscissae [a, b]
        Pick(*ComboOf(d, 109), 3);  // ordinates [c]
        Click(d, 107);              // ordinates [c, d]
        Click(d, IDOK);
    }});
    plotix.Command(CM_MULTIPHASEGRAPH);
    const auto windows = WindowsOf<TChildMultiPhaseGraphWindow>(plotix);
    ASSERT_EQ(windows.size(), 1u);
    const TChildMultiPhaseGraphWindow& w = *windows[0];
    const TMDIGraphWindow& client = plotix.Client();
    EXPECT_EQ(Probe(w).File, client.CurrentFile());
    EXPECT_EQ(Probe(w).XColumns, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(Probe(w).YColumns, (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(Probe(w).XName, "a, b");
    EXPECT_EQ(w.GetCaption(), QStringLiteral("c, d / a, b"));
    EXPECT_TRUE(script.Boxes.empty());
}

TEST(MultiCommands, OneColumnStoreDrawsColumnZero) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", "t\n0\n1\n2\n")});
    TModalScript script({[](QDialog& d) { Click(d, IDOK); }, [](QDialog& d) { Click(d, IDOK); }});
    plotix.Command(CM_MULTIGRAPH);
    plotix.Command(CM_MULTIPHASEGRAPH);
    const auto multi = WindowsOf<TChildMultiGraphWindow>(plotix);
    ASSERT_EQ(multi.size(), 2u);
    EXPECT_EQ(multi[0]->GetCaption(), QStringLiteral("t / t"));
    EXPECT_EQ(multi[1]->GetCaption(), QStringLiteral("t / t"));
    EXPECT_NE(dynamic_cast<TChildMultiPhaseGraphWindow*>(multi[1]), nullptr);
}

TEST(MultiCommands, ClosingTheWindowsLeavesTheColumnStoreAsItWas) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", FiveColumns)});
    const TMDIGraphWindow& client = plotix.Client();
    const auto snapshot = [&] {
        std::vector<std::pair<std::string, std::vector<double>>> store;
        for (std::size_t i = 0; i < client.CurrentFile()->ColumnCount(); ++i) {
            const auto values = client.CurrentFile()->Column(i).Values();
            store.emplace_back(client.CurrentFile()->ColumnName(i),
                               std::vector<double>(values.begin(), values.end()));
        }
        return store;
    };
    const auto before = snapshot();
    const auto addThenOk = [](QDialog& d) {
        Click(d, 104);
        Click(d, IDOK);
    };
    const auto addPairThenOk = [](QDialog& d) {
        Click(d, 104);
        Click(d, 107);
        Click(d, IDOK);
    };
    TModalScript script({addThenOk, addPairThenOk});
    plotix.Command(CM_MULTIGRAPHSCROLL);
    plotix.Command(CM_MULTIPHASEGRAPH);
    auto* multi = WindowsOf<TChildMultiGraphWindow>(plotix).at(0);
    auto* phase = WindowsOf<TChildMultiPhaseGraphWindow>(plotix).at(0);
    multi->GetFrame()->close();
    phase->GetFrame()->close();
    EXPECT_TRUE(WindowsOf<TChildMultiGraphWindow>(plotix).empty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(client.ColumnCount(), 5);
}

}  // namespace

// CM_MULTISTEPGRAPH: the pair selection under its own caption, the length check and the replay
// window it opens.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "AppTestSupport.h"
#include "multigraph/MultiStepGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

const std::string Data = "t a b c\n0 1 2 3\n1 4 5 6\n2 7 8 9\n";

std::vector<TChildMultiStepGraphWindow*> StepWindows(TStartedApp& plotix) {
    std::vector<TChildMultiStepGraphWindow*> windows;
    for (TChildGraphWindow* g : plotix.Graphs()) {
        if (auto* w = dynamic_cast<TChildMultiStepGraphWindow*>(g)) {
            windows.push_back(w);
        }
    }
    return windows;
}

TEST(StepCommand, PairDialogShowsItsOwnCaption) {
    struct TCase {
        uint Command;
        const char* Caption;
    };
    for (const TCase& c : {TCase{CM_MULTISTEPGRAPH, "Nouveau Multi Graphes pas à pas"},
                           TCase{CM_MULTIPHASEGRAPH, "Nouveau Multi Graphes ( plan de phase )"}}) {
        SCOPED_TRACE(c.Command);
        TDataDir dir;
        TStartedApp plotix({dir.Write("data.txt", Data)});
        QString caption;
        TModalScript script({[&](QDialog& d) { caption = d.windowTitle(); }});
        const std::size_t before = plotix.Graphs().size();
        plotix.Command(c.Command);
        EXPECT_EQ(script.DialogsRun, 1);
        EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
        EXPECT_EQ(plotix.Graphs().size(), before) << "cancelled: nothing opens";
    }
}

TEST(StepCommand, ListsOfUnequalLengthAreRefused) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", Data)});
    TModalScript script({[](QDialog& d) {
        ButtonOf(d, 104)->click();  // a second abscissa, still one ordinate
        ButtonOf(d, IDOK)->click();
    }});
    const std::size_t before = plotix.Graphs().size();
    plotix.Command(CM_MULTISTEPGRAPH);
    ASSERT_EQ(script.Boxes.size(), 1u);
    EXPECT_EQ(script.Boxes[0].Text,
              QString::fromUtf8("Les deux listes doivent avoir la même longueur"));
    EXPECT_EQ(script.Boxes[0].Caption, "Erreur de selection");
    EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(plotix.Graphs().size(), before);
    EXPECT_TRUE(StepWindows(plotix).empty());
}

TEST(StepCommand, OpensTheReplayOfTheChosenPairsOverTheStoresColumns) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", Data)});
    TModalScript script({[](QDialog& d) {
        ButtonOf(d, 104)->click();  // abscissae 1, 2
        ButtonOf(d, 107)->click();  // ordinates 1, 2, the new entry selected
        Pick(*ComboOf(d, 109), 3);  // which becomes 3: ordinates 1, 3
        ButtonOf(d, IDOK)->click();
    }});
    plotix.Command(CM_MULTISTEPGRAPH);
    EXPECT_TRUE(script.Boxes.empty());
    const auto windows = StepWindows(plotix);
    ASSERT_EQ(windows.size(), 1u);
    TChildMultiStepGraphWindow& w = *windows[0];
    const TMDIGraphWindow& client = plotix.Client();
    EXPECT_EQ(plotix.ActiveGraph(), &w);
    EXPECT_EQ(w.GetCaption(), "a, c / a, b");
    EXPECT_EQ(Probe(w).File, client.CurrentFile());
    EXPECT_EQ(Probe(w).TimeColumn, 0u);
    EXPECT_EQ(Probe(w).XColumns, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(Probe(w).YColumns, (std::vector<std::size_t>{1, 3}));
    EXPECT_FALSE(Probe(w).Running);
    EXPECT_EQ(Probe(w).Step, 0u);
}

}  // namespace

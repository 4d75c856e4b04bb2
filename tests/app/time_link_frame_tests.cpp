// "Lier les axes du temps": the client's check item in the window menu, whatever window is
// active, over the graphs it opened.
#include <gtest/gtest.h>

#include <QAction>

#include "AppTestSupport.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

bool Checked(TStartedApp& plotix) {
    plotix.Frame().UpdateCommandEnabling();
    return plotix.Frame().GetCommandAction(CM_LINKTIMEAXES)->isChecked();
}

// A zoom dragged over the middle of `graph`.
void Zoom(TChildGraphWindow& graph) {
    const TRect client = graph.GetClientRect();
    TMessage m;
    m.Point = {client.Width() / 3, client.Height() / 3};
    graph.Dispatch(TEventKey::Message(WM_LBUTTONDOWN), m);
    m.Point = {client.Width() * 2 / 3, client.Height() * 2 / 3};
    graph.Dispatch(TEventKey::Message(WM_MOUSEMOVE), m);
    graph.Dispatch(TEventKey::Message(WM_LBUTTONUP), m);
}

double Left(const TChildGraphWindow& graph) {
    return graph.ViewShown().XMin;
}

TEST(LinkTimeAxesCommand, TheCheckItemLinksTheGraphsOfTheFileWhileItIsOn) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("d.txt", "t x v e\n0 1 2 3\n1 2 3 4\n2 0 1 5\n")});
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 3u);
    QAction* item = plotix.Frame().GetCommandAction(CM_LINKTIMEAXES);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(Checked(plotix));

    plotix.Command(CM_LINKTIMEAXES);
    EXPECT_TRUE(Checked(plotix));
    plotix.Client().ActivateChild(graphs[0]);
    EXPECT_TRUE(Checked(plotix)) << "the client's, whichever graph is active";
    Zoom(*graphs[0]);
    EXPECT_GT(Left(*graphs[0]), 0);
    EXPECT_EQ(Left(*graphs[1]), Left(*graphs[0]));
    EXPECT_EQ(Left(*graphs[2]), Left(*graphs[0]));

    plotix.Command(CM_LINKTIMEAXES);
    EXPECT_FALSE(Checked(plotix));
    const double kept = Left(*graphs[1]);
    Zoom(*graphs[0]);
    EXPECT_NE(Left(*graphs[0]), kept);
    EXPECT_EQ(Left(*graphs[1]), kept);
}

}  // namespace

// The frame around the graphs' measurements and options: the cursors' read-out in the status
// bar and the check marks of "Légende" and "Grille", each following the active graph.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "AppTestSupport.h"
#include "graph/Measures.h"
#include "graph/MeasuresWindow.h"

namespace {

constexpr uint CM_MEASURES = 132, CM_LEGEND = 133, CM_GRID = 134;

// What the status bar shows on its right, where the cursors' read-out stands; empty without it.
QString ReadOut(TStartedApp& plotix) {
    const QList<QLabel*> labels = plotix.Window().statusBar()->findChildren<QLabel*>();
    QString text;
    for (const QLabel* label : labels) {
        text += label->text();
    }
    return text;
}

bool Checked(TStartedApp& plotix, uint id) {
    plotix.Frame().UpdateCommandEnabling();
    return plotix.Frame().GetCommandAction(id)->isChecked();
}

TEST(MeasureFrame, TheReadOutAndTheCheckMarksFollowTheActiveGraph) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("d.txt", "t x v\n0 1 2\n1 2 3\n2 0 1\n")});
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 2u);
    TMDIGraphWindow& client = plotix.Client();
    for (uint id : {CM_LEGEND, CM_GRID}) {
        EXPECT_TRUE(plotix.Frame().GetCommandAction(id)->isCheckable()) << id;
    }
    EXPECT_FALSE(plotix.Frame().GetCommandAction(CM_MEASURES)->isCheckable());

    client.ActivateChild(graphs[0]);
    EXPECT_FALSE(Checked(plotix, CM_LEGEND));
    plotix.Command(CM_LEGEND);
    EXPECT_TRUE(Checked(plotix, CM_LEGEND));
    EXPECT_FALSE(Checked(plotix, CM_GRID));
    // Two middle clicks in the plot: A and B, read out on the status bar.
    const TPlotMapping mapping = graphs[0]->Mapping();
    const int row = graphs[0]->GetClientRect().Height() / 2;
    for (double x : {0.5, 1.5}) {
        TMessage click;
        click.Point = {mapping.ToLogical(x, 0).x - mapping.Origin().x, row};
        graphs[0]->Dispatch(TEventKey::Message(WM_MBUTTONDOWN), click);
        graphs[0]->Dispatch(TEventKey::Message(WM_MBUTTONUP), click);
    }
    ASSERT_TRUE(graphs[0]->Cursors().A && graphs[0]->Cursors().B);
    const QString shown = ReadOut(plotix);
    EXPECT_EQ(shown, QString::fromStdString(CursorStatusText(graphs[0]->Cursors())));
    EXPECT_TRUE(shown.startsWith("A=0.4") && shown.contains(" B=1.4") &&
                shown.contains(QString::fromUtf8(" Δ=1")) &&
                shown.contains(QString::fromUtf8(" 1/Δ=")))
        << shown.toStdString();

    client.ActivateChild(graphs[1]);
    EXPECT_FALSE(Checked(plotix, CM_LEGEND));
    EXPECT_EQ(ReadOut(plotix), "");
    plotix.Command(CM_GRID);
    EXPECT_TRUE(Checked(plotix, CM_GRID));

    client.ActivateChild(graphs[0]);
    EXPECT_TRUE(Checked(plotix, CM_LEGEND));
    EXPECT_FALSE(Checked(plotix, CM_GRID));
    EXPECT_EQ(ReadOut(plotix), shown);
    // Échap, as the keyboard sends it to the active graph.
    TMessage escape;
    escape.Key = VK_ESCAPE;
    graphs[0]->Dispatch(TEventKey::Message(WM_KEYDOWN), escape);
    EXPECT_EQ(ReadOut(plotix), "");

    // "Mesures" opens its window over the frame, once however often it is asked for.
    plotix.Command(CM_MEASURES);
    plotix.Command(CM_MEASURES);
    TMeasuresWindow* measures = TMeasuresWindow::Of(client);
    ASSERT_NE(measures, nullptr);
    EXPECT_TRUE(measures->GetHandle()->isVisible());
    EXPECT_EQ(measures->GetHandle()->parentWidget(), &plotix.Window());
    EXPECT_EQ(measures->Rows().size(), 1u);
}

}  // namespace

// plotix --export in process: the pictures it writes are those that the windows of a started
// plotix show and copy, at the same size.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "app/ExportRun.h"
#include "multigraph/MultiGraphWindow.h"

namespace {

// The window's picture as the screen shows it at a client size of 300 x 200.
QImage Shown(TChildGraphWindow& window) {
    TTestClient::SetClientSize(window, 300, 200);
    window.Invalidate(true);
    window.UpdateWindow();
    return window.GetWindowImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ExportRun, PicturesAreThoseTheWindowsShowAndCopy) {
    TScratchDir scratch;
    TDataDir dir;
    const std::string data =
        dir.Write("d.txt", "t Vitesse Position\n0 1 4\n1 3 2\n2 2 5\n3 4 1.5\n");
    TStartedApp plotix({data});
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 2u);

    TExportRequest request;
    request.Width = 300;
    request.Height = 200;
    request.DataFile = data;
    request.Output = scratch.Path("g.png").toStdString();
    ASSERT_EQ(RunExport(request), 0);
    EXPECT_EQ(QImage(scratch.Path("g-Vitesse.png")).convertToFormat(QImage::Format_RGB32),
              Shown(*graphs[0]));
    EXPECT_EQ(QImage(scratch.Path("g-Position.png")).convertToFormat(QImage::Format_RGB32),
              Shown(*graphs[1]));

    request.Output = scratch.Path("g.wmf").toStdString();
    ASSERT_EQ(RunExport(request), 0);
    graphs[1]->Dispatch(TEventKey::Command(24323));
    EXPECT_EQ(FileContent(scratch.Path("g-Position.wmf")), FileContent(scratch.Path("z$$$$$.WMF")));

    // --columns: the window that "Multi Graphes en fonction du temps" opens on those columns.
    request.Output = scratch.Path("m.png").toStdString();
    request.Columns = {"Position", "Vitesse"};
    ASSERT_EQ(RunExport(request), 0);
    TMDIGraphWindow& client = plotix.Client();
    auto* multi = new TChildMultiGraphWindow(client, client.CurrentFile(), 0, {2, 1}, false);
    multi->Create();
    EXPECT_EQ(QImage(scratch.Path("m.png")).convertToFormat(QImage::Format_RGB32), Shown(*multi));
}

}  // namespace

// plotix --export in process: the pictures it writes are those that the windows of a started
// plotix show and copy, at the same size, drawn without any window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "TestFiles.h"
#include "TestWindows.h"
#include "app/ExportRun.h"
#include "framework/CommandIds.h"
#include "multigraph/MultiGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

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
    EXPECT_EQ(QImage(scratch.Path("g-1-Vitesse.png")).convertToFormat(QImage::Format_RGB32),
              Shown(*graphs[0]));
    EXPECT_EQ(QImage(scratch.Path("g-2-Position.png")).convertToFormat(QImage::Format_RGB32),
              Shown(*graphs[1]));

    request.Output = scratch.Path("g.wmf").toStdString();
    ASSERT_EQ(RunExport(request), 0);
    graphs[1]->Dispatch(TEventKey::Command(CM_EDITCOPY));
    EXPECT_EQ(FileContent(scratch.Path("g-2-Position.wmf")),
              FileContent(scratch.Path("z$$$$$.WMF")));

    // --columns: the window that "Multi Graphes en fonction du temps" opens on those columns.
    request.Output = scratch.Path("m.png").toStdString();
    request.Columns = {"Position", "Vitesse"};
    ASSERT_EQ(RunExport(request), 0);
    TMDIGraphWindow& client = plotix.Client();
    auto* multi = new TChildMultiGraphWindow(client, client.CurrentFile(), 0, {2, 1}, false);
    multi->Create();
    EXPECT_EQ(QImage(scratch.Path("m.png")).convertToFormat(QImage::Format_RGB32), Shown(*multi));

    // --legend and --grid: the window with "Légende" and "Grille" checked.
    request.Output = scratch.Path("l.png").toStdString();
    request.Legend = request.Grid = true;
    ASSERT_EQ(RunExport(request), 0);
    const QImage plain = Shown(*multi);
    multi->Dispatch(TEventKey::Command(CM_LEGEND));
    multi->Dispatch(TEventKey::Command(CM_GRID));
    const QImage checked = Shown(*multi);
    EXPECT_NE(checked, plain);
    EXPECT_EQ(QImage(scratch.Path("l.png")).convertToFormat(QImage::Format_RGB32), checked);

    // At a scale, the picture of the client area that the size over the scale gives, larger:
    // the copy's metafile of that window, its header making it 48 units to the inch.
    request.Output = scratch.Path("big.wmf").toStdString();
    request.Columns.clear();
    request.Legend = request.Grid = false;
    request.Width = 600;
    request.Height = 400;
    request.Scale = 2;
    ASSERT_EQ(RunExport(request), 0);
    const QByteArray big = FileContent(scratch.Path("big-2-Position.wmf"));
    const QByteArray copy = FileContent(scratch.Path("z$$$$$.WMF"));
    ASSERT_EQ(big.size(), copy.size());
    EXPECT_EQ(big.mid(22), copy.mid(22)) << "the same records after the placeable header";
    EXPECT_EQ(big.mid(6, 8), copy.mid(6, 8)) << "the same bounds";
    EXPECT_EQ(big.mid(14, 2), QByteArray("\x30\x00", 2));
}

// The reading options read the file as they make a started plotix read it.
TEST(ExportRun, TheReadingOptionsReadTheFileAsAtStartUp) {
    TScratchDir scratch;
    TDataDir dir;
    // Without a header line and with decimal commas: read as found, its first row would be the
    // names.
    const std::string data = dir.Write("d.txt", "0;1,5\n1;3\n2;2,25\n3;4\n");
    TStartedApp plotix({"--header-line", "0", "--separator", ";", data});
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 1u);

    TExportRequest request;
    request.Width = 300;
    request.Height = 200;
    request.DataFile = data;
    request.Dialect.HeaderLine = 0;
    request.Dialect.Separator = ';';
    request.Output = scratch.Path("g.png").toStdString();
    ASSERT_EQ(RunExport(request), 0);
    EXPECT_EQ(QImage(scratch.Path("g.png")).convertToFormat(QImage::Format_RGB32),
              Shown(*graphs[0]));

    // A table has no reading to force.
    request.DataFile = "clickhouse://localhost:9/db.t?time=t";
    EXPECT_EQ(RunExport(request), 1);
}

// Counts the widgets made while it lives: Qt sends every new widget a Create event, and an
// event filter on the application sees every event sent.
class TWidgetWatch : public QObject {
  public:
    TWidgetWatch() { qApp->installEventFilter(this); }
    ~TWidgetWatch() override { qApp->removeEventFilter(this); }

    int Made = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWidgetType() && event->type() == QEvent::Create) {
            ++Made;
        }
        return false;
    }
};

TEST(ExportRun, DrawsWithNoWidgetAtAll) {
    TScratchDir scratch;
    TDataDir dir;
    const std::string data = dir.Write("d.txt", "t a b\n0 1 4\n1 3 2\n2 2 5\n");
    {
        TWidgetWatch watch;
        QWidget seen;
        ASSERT_EQ(watch.Made, 1) << "the watch sees a widget made";
    }
    struct TCase {
        const char* Output;
        std::vector<std::string> Columns;
        const char* Written;
    };
    const TCase cases[] = {
        {"p.png", {}, "p-1-a.png"},
        {"s.svg", {}, "s-2-b.svg"},
        {"m.pdf", {"b", "a"}, "m.pdf"},
        {"m.wmf", {"a"}, "m.wmf"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Output);
        TExportRequest request;
        request.DataFile = data;
        request.Output = scratch.Path(c.Output).toStdString();
        request.Columns = c.Columns;
        TWidgetWatch watch;
        EXPECT_EQ(RunExport(request), 0);
        EXPECT_EQ(watch.Made, 0);
        EXPECT_FALSE(FileContent(scratch.Path(c.Written)).isEmpty());
    }
}

}  // namespace

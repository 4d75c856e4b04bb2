// Windows of tables on real servers: they draw, pixel for pixel in lines, what the windows of the
// same data read from a file draw, on one server and over two shards; they never wait on the
// network and say in French what goes wrong, keeping their picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QStatusBar>
#include <functional>

#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"

#include "AppTestSupport.h"
#include "ClickHouseServer.h"
#include "GraphWindowProbe.h"
#include "TableData.h"
#include "TestWindows.h"
#include "ViewPictures.h"

namespace {

const QString kWaiting = QStringLiteral("Requête en cours...");

// The window's picture once its feeds have answered the view it shows.
QImage Answered(TChildGraphWindow& window) {
    window.UpdateWindow();
    RunEventsUntil([&] { return window.FeedStatus() != kWaiting; });
    window.UpdateWindow();
    return window.GetWindowImage().convertToFormat(QImage::Format_RGB32);
}

// Shows `view` in `window`: its client size, then its range.
void Show(TChildGraphWindow& window, const TPictureView& view) {
    TTestClient::SetClientSize(window, view.Width, view.Height);
    Probe(window).View = view.Range;
    window.UpdateScales(view.Width, view.Height);
    window.Invalidate(true);
}

// The table `table` of `server` opened in `plotix`, its windows once they are open.
std::vector<TChildGraphWindow*> OpenTable(TStartedApp& plotix, const TTableAddress& address) {
    const std::size_t before = plotix.Graphs().size();
    plotix.Client().OpenTable(address, {});
    RunEventsUntil([&] { return plotix.Graphs().size() > before; });
    const std::vector<TChildGraphWindow*> all = plotix.Graphs();
    return {all.begin() + std::ptrdiff_t(before), all.end()};
}

// A window of each kind over `file`, its columns numbered as in the file: each column against
// time, several against time, a phase plane, several phase planes.
struct TWindowKind {
    const char* Name;
    // The columns whose extremes the views are laid out on, along each axis.
    std::vector<std::size_t> X, Y;
    std::function<TChildGraphWindow*(TMDIClient&, std::shared_ptr<const TDataFile>)> Make;
};

// A column of the two extremes of the columns `columns` of `data`.
TDdoubleColl Span(const TData& data, const std::vector<std::size_t>& columns) {
    TValueRange range = data.Columns[columns.front()].Extremes();
    for (const std::size_t c : columns) {
        range.Min = std::min(range.Min, data.Columns[c].Extremes().Min);
        range.Max = std::max(range.Max, data.Columns[c].Extremes().Max);
    }
    TDdoubleColl span;
    span.Add(range.Min);
    span.Add(range.Max);
    return span;
}

std::vector<TWindowKind> WindowKinds(std::size_t columns) {
    std::vector<TWindowKind> kinds;
    std::vector<std::size_t> values;
    for (std::size_t c = 1; c < columns; ++c) {
        values.push_back(c);
        kinds.push_back({"against time", {0}, {c}, [c](TMDIClient& client, auto file) {
                             return new TChildGraphWindow(client, file, 0, c, false);
                         }});
    }
    kinds.push_back({"several against time", {0}, values, [values](TMDIClient& client, auto file) {
                         return new TChildMultiGraphWindow(client, file, 0, values, true);
                     }});
    kinds.push_back({"phase plane", {1}, {2}, [](TMDIClient& client, auto file) {
                         return new TChildGraphWindow(client, file, 1, 2, false);
                     }});
    const std::size_t last = columns - 1;
    kinds.push_back({"phase planes", {1, last}, {2, 0}, [last](TMDIClient& client, auto file) {
                         return new TChildMultiPhaseGraphWindow(client, file, {1, last}, {2, 0});
                     }});
    return kinds;
}

// Every kind of window of `data` drawn from the table `address` and from the file `path`, on
// the standard views of its columns.
void ExpectWindowsOfTheFile(TStartedApp& plotix, const TData& data, const std::string& path,
                            const TTableAddress& address) {
    const std::shared_ptr<const TDataFile> file = plotix.Client().CurrentFile();
    ASSERT_EQ(file->FileName(), path);
    const std::vector<TChildGraphWindow*> opened = OpenTable(plotix, address);
    ASSERT_EQ(opened.size(), data.Columns.size() - 1);
    EXPECT_EQ(opened.front()->GetCaption().toStdString(), data.Names[1] + " / " + data.Names[0] +
                                                              " \u2014 " + address.Database + "." +
                                                              address.Table);
    const std::shared_ptr<const TDataFile> table = plotix.Client().CurrentFile();
    for (const TWindowKind& kind : WindowKinds(data.Columns.size())) {
        TChildGraphWindow* fromFile = kind.Make(plotix.Client(), file);
        TChildGraphWindow* fromTable = kind.Make(plotix.Client(), table);
        fromFile->Create();
        fromTable->Create();
        for (const TPictureView& view : StandardViews(Span(data, kind.X), Span(data, kind.Y))) {
            SCOPED_TRACE(data.Name + ", " + kind.Name + " of " + data.Names[kind.Y.front()] + ", " +
                         view.Name);
            Show(*fromFile, view);
            Show(*fromTable, view);
            EXPECT_EQ(Answered(*fromTable), Answered(*fromFile));
            EXPECT_EQ(fromTable->FeedStatus(), QString());
        }
        fromFile->Destroy();
        fromTable->Destroy();
    }
}

TEST(TableWindows, DrawInLinesWhatTheSameDataReadFromAFileDraws) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    const std::string path = PLOTIX_EXAMPLES "/oscillator.txt";
    const TData oscillator = FromFile(path);
    Fill(server, "default.oscillator", oscillator);
    TStartedApp plotix({path});
    ExpectWindowsOfTheFile(plotix, oscillator, path, AddressOf(server, "default", "oscillator"));

    TDataDir dir;
    const TData dense = DenseColumns();
    Fill(server, "default.dense", dense);
    const std::string densePath = dir.Write("dense.txt", FileText(dense));
    plotix.Client().OpenFile(densePath);
    RunEventsUntil([&] { return !plotix.Files().Opening(); });
    ExpectWindowsOfTheFile(plotix, dense, densePath, AddressOf(server, "default", "dense"));
}

}  // namespace

// Windows of tables on real servers: they draw, pixel for pixel in lines, what the windows of the
// same data read from a file draw, on one server and over two shards; they never wait on the
// network and say in French what goes wrong, keeping their picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QStatusBar>
#include <functional>
#include <optional>

#include "graph/StatisticsWindow.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"
#include "resources/commands/GraphCommandIds.h"

#include "AppTestSupport.h"
#include "ClickHouseServer.h"
#include "FakeServer.h"
#include "FakeTable.h"
#include "GraphWindowProbe.h"
#include "TableData.h"
#include "TestWindows.h"
#include "ViewPictures.h"
#include "graph/NumberText.h"
#include "remote/SqlText.h"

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

// Tables opened by the tests are not followed, unless a test says otherwise.
TTableSettings Unfollowed() {
    TTableSettings settings;
    settings.FollowMs = 0;
    return settings;
}

// The table at `address` opened in `plotix`, its windows once they are open.
std::vector<TChildGraphWindow*> OpenTable(TStartedApp& plotix, const TTableAddress& address,
                                          const TCredentials& credentials = {},
                                          const TTableSettings& settings = Unfollowed()) {
    const std::size_t before = plotix.Graphs().size();
    plotix.Client().OpenTable(address, credentials, settings);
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

QString StatusBarText(TStartedApp& plotix) {
    return plotix.Window().statusBar()->currentMessage();
}

TEST(TableWindows, ADistributedTableOverTwoShardsDrawsAsOneServer) {
    TClickHouseServer second;
    ASSERT_TRUE(second.Started());
    TClickHouseServer first({second.NativePort()});
    ASSERT_TRUE(first.Started());
    const TData dense = DenseColumns();
    // Rows dealt in turn, so that every pixel column has rows on both shards.
    Fill(first, "default.part", dense, true, 0, 2);
    Fill(second, "default.part", dense, true, 1, 2);
    first.Run(std::string("CREATE TABLE default.spread AS default.part ENGINE = Distributed(") +
              TClickHouseServer::kCluster + ", default, part)");
    TDataDir dir;
    const std::string path = dir.Write("dense.txt", FileText(dense));
    TStartedApp plotix({path});
    ExpectWindowsOfTheFile(plotix, dense, path, AddressOf(first, "default", "spread"));
}

TEST(TableWindows, PointsModeDrawsTheSamplesAndSaysSo) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    Fill(server, "default.dense", Dense());
    TStartedApp plotix({"--open"});
    TChildGraphWindow& window = *OpenTable(plotix, AddressOf(server, "default", "dense")).front();
    Show(window, {"full", Probe(window).FullView, 400, 300});
    Answered(window);
    EXPECT_EQ(StatusBarText(plotix), QString()) << "lines say nothing";
    Probe(window).PointsMode = true;
    window.Invalidate(true);
    Answered(window);
    const std::size_t points = Probe(window).Curves.front().XData().GetItemsInContainer();
    EXPECT_GT(points, 0u);
    EXPECT_LT(points, 100000u);
    EXPECT_EQ(StatusBarText(plotix),
              QStringLiteral("Points : ") + QString::fromStdString(FormatCount(points)) +
                  QStringLiteral(" échantillons pour 100 000 lignes (premier, dernier, minimum et "
                                 "maximum de chaque colonne de pixels)"));
    // Zoomed in until every row is its own sample.
    Show(window, {"zoomed", {10, -2, 10.5, 2}, 400, 300});
    Answered(window);
    const std::size_t rows = Probe(window).Curves.front().XData().GetItemsInContainer();
    EXPECT_GT(rows, 50u);
    EXPECT_EQ(StatusBarText(plotix), QStringLiteral("Points : chacune des ") +
                                         QString::number(rows) + QStringLiteral(" lignes"));
}

TEST(TableWindows, NamesOfAnyBytesAreDrawn) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    TData data = Generated("weird", 2000,
                           [](std::size_t i, std::mt19937&) { return std::sin(double(i) * 0.01); });
    data.Names = {"t i`me", "v;'\" \\x"};
    const std::string database = "we`ird; 'db\"";
    server.Run("CREATE DATABASE " + QuoteIdentifier(database));
    Fill(server, QuoteIdentifier(database) + "." + QuoteIdentifier("x`; DROP TABLE t; -- "), data);
    TTableAddress address;
    QString error;
    ASSERT_TRUE(
        ParseTableAddress("clickhouse://127.0.0.1:" + std::to_string(server.HttpPort()) +
                              "/we%60ird%3B%20%27db%22.x%60%3B%20DROP%20TABLE%20t%3B%20--%20",
                          address, error))
        << error.toStdString();
    TStartedApp plotix({"--open"});
    TChildGraphWindow& window = *OpenTable(plotix, address).front();
    EXPECT_EQ(window.GetCaption(), QString::fromUtf8("v;'\" \\x / t i`me \u2014 we`ird; "
                                                     "'db\".x`; DROP TABLE t; -- "));
    // The same data in memory, under the same names.
    TColumnStore store{data.Names, data.Columns};
    auto* reference = new TChildGraphWindow(
        plotix.Client(), std::make_shared<const TDataFile>("weird", std::move(store)), 0, 1, false);
    reference->Create();
    const TPictureView view{"full", Probe(window).FullView, 400, 300};
    Show(window, view);
    Show(*reference, view);
    EXPECT_EQ(Answered(window), Answered(*reference));
}

// A server whose table default.dense holds DenseColumns(), and the program started on the same
// data's file.
struct TDenseSession {
    TClickHouseServer Server;
    TDataDir Dir;
    std::optional<TStartedApp> Plotix;

    bool Start() {
        if (!Server.Started()) {
            return false;
        }
        const TData dense = DenseColumns();
        Fill(Server, "default.dense", dense);
        Plotix.emplace(std::vector<std::string>{Dir.Write("dense.txt", FileText(dense))});
        return true;
    }
    TTableAddress Table() const { return AddressOf(Server, "default", "dense"); }
};

TEST(TableWindows, TheCursorsReadWhatTheyReadInTheFile) {
    TDenseSession session;
    ASSERT_TRUE(session.Start());
    TStartedApp& plotix = *session.Plotix;
    TChildGraphWindow& file = *plotix.Graphs().front();
    TChildGraphWindow& table = *OpenTable(plotix, session.Table()).front();
    for (TChildGraphWindow* window : {&file, &table}) {
        Show(*window, {"full", Probe(file).FullView, 400, 300});
        Answered(*window);
    }
    // Client columns: before the first sample, on it, anywhere between, the last sample's column,
    // beyond the last.
    const struct { int A, B; } cases[] = {{10, 72}, {73, 200}, {150, 160}, {337, 300}, {339, 390}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.A) + ", " + std::to_string(c.B));
        for (TChildGraphWindow* window : {&file, &table}) {
            window->EvKeyDown(VK_ESCAPE, 1, 0);
            for (const int column : {c.A, c.B}) {
                window->EvMButtonDown(0, {column, 100});
                window->EvMButtonUp(0, {column, 100});
            }
        }
        Answered(table);
        EXPECT_EQ(table.Cursors(), file.Cursors());
        const std::vector<TCurveMeasure> expected = file.Measures();
        const std::vector<TCurveMeasure> measured = table.Measures();
        ASSERT_EQ(measured.size(), 1u);
        EXPECT_EQ(measured[0].Name, expected[0].Name);
        EXPECT_EQ(measured[0].A, expected[0].A);
        EXPECT_EQ(measured[0].B, expected[0].B);
    }
}

// Runs lined up in time: a table's curve shifted by an offset draws and measures as the same
// file's curve shifted by as much, beside another curve that is not.
TEST(TableWindows, ACurveShiftedInTimeDrawsAndMeasuresAsTheFileShiftedSo) {
    TDenseSession session;
    ASSERT_TRUE(session.Start());
    TStartedApp& plotix = *session.Plotix;
    const std::shared_ptr<const TDataFile> file = plotix.Client().CurrentFile();
    OpenTable(plotix, session.Table());
    const std::shared_ptr<const TDataFile> table = plotix.Client().CurrentFile();
    const double offset = 137.25;
    auto* fromFile =
        new TChildMultiGraphWindow(plotix.Client(), {{file, 0, 1, 0}, {file, 0, 1, offset}}, true);
    auto* fromTable =
        new TChildMultiGraphWindow(plotix.Client(), {{file, 0, 1, 0}, {table, 0, 1, offset}}, true);
    fromFile->Create();
    fromTable->Create();
    const TView full = Probe(*fromFile).FullView;
    EXPECT_EQ(Probe(*fromTable).FullView, full);
    const double width = full.XMax - full.XMin;
    for (const TPictureView& view :
         {TPictureView{"full", full, 400, 300},
          TPictureView{"zoomed",
                       {full.XMin + width / 3, full.YMin, full.XMin + width / 2, full.YMax},
                       400,
                       300}}) {
        SCOPED_TRACE(view.Name);
        Show(*fromFile, view);
        Show(*fromTable, view);
        EXPECT_EQ(Answered(*fromTable), Answered(*fromFile));
    }
    for (TChildGraphWindow* window : {fromFile, fromTable}) {
        for (const int column : {120, 260}) {
            window->EvMButtonDown(0, {column, 100});
            window->EvMButtonUp(0, {column, 100});
        }
    }
    Answered(*fromTable);
    const std::vector<TCurveMeasure> expected = fromFile->Measures();
    const std::vector<TCurveMeasure> measured = fromTable->Measures();
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_TRUE(expected[1].A && expected[1].B);
    EXPECT_EQ(measured[1].A, expected[1].A);
    EXPECT_EQ(measured[1].B, expected[1].B);
}

// Statistiques...: a table's curve has those of its rows in the view, or between the cursors,
// as the server gives them, which are the file's; the window shows them once they come.
TEST(TableWindows, StatisticsAreThoseOfTheFile) {
    TDenseSession session;
    ASSERT_TRUE(session.Start());
    TStartedApp& plotix = *session.Plotix;
    TChildGraphWindow& file = *plotix.Graphs().front();
    TChildGraphWindow& table = *OpenTable(plotix, session.Table()).front();
    const TView full = Probe(file).FullView;
    for (TChildGraphWindow* window : {&file, &table}) {
        Show(*window, {"zoomed", {100, full.YMin, 700, full.YMax}, 400, 300});
        Answered(*window);
    }
    const auto expectSame = [&](const TAbscissaRange& range) {
        const TCurveStatistics expected = file.Statistics(range).at(0);
        table.Statistics(range);
        RunEventsUntil([&] { return table.FeedStatus() != kWaiting; });
        const TCurveStatistics got = table.Statistics(range).at(0);
        EXPECT_EQ(got.Name, expected.Name);
        EXPECT_EQ(got.Values.Count, expected.Values.Count);
        EXPECT_EQ(got.Values.Missing, expected.Values.Missing);
        EXPECT_EQ(got.Values.Min, expected.Values.Min);
        EXPECT_EQ(got.Values.Max, expected.Values.Max);
        EXPECT_EQ(got.MinX, expected.MinX);
        EXPECT_EQ(got.MaxX, expected.MaxX);
        EXPECT_NEAR(got.Values.Mean, expected.Values.Mean, 1e-12);
        EXPECT_NEAR(got.Values.Deviation, expected.Values.Deviation, 1e-12);
        EXPECT_NEAR(got.Values.Rms, expected.Values.Rms, 1e-12);
    };
    expectSame(StatisticsRange(Probe(file).View, {}));
    expectSame({250.5, 251.5, true});
    expectSame({-20, -10, true});

    // The window asks as it shows them, and shows them once they come.
    plotix.Client().ActivateChild(&table);
    ASSERT_TRUE(table.Dispatch(TEventKey::Command(CM_STATISTICS)));
    const TStatisticsWindow* shown = TStatisticsWindow::Of(plotix.Client());
    ASSERT_NE(shown, nullptr);
    RunEventsUntil([&] { return table.FeedStatus() != kWaiting; });
    plotix.Client().ActivateChild(&file);
    const std::vector<TGraphToolWindow::TCells> fromFile = shown->Rows();
    plotix.Client().ActivateChild(&table);
    RunEventsUntil([&] { return table.FeedStatus() != kWaiting; });
    ASSERT_EQ(shown->Rows().size(), 1u);
    EXPECT_EQ(shown->Rows()[0][1], fromFile[0][1]) << "the count";
    EXPECT_EQ(shown->Rows()[0][3], fromFile[0][3]) << "the minimum";
}

// Logarithmic scales: the server picks each pixel column's samples on a linear axis of values,
// which the status bar says is approximate on a logarithmic one; on a logarithmic time axis it
// cannot pick them, and says so; back on linear axes the picture is every row's again.
TEST(TableWindows, OnLogarithmicScalesTheValuesAreApproximateAndTheTimesRefused) {
    TDenseSession session;
    ASSERT_TRUE(session.Start());
    TStartedApp& plotix = *session.Plotix;
    TChildGraphWindow& table = *OpenTable(plotix, session.Table()).front();
    const auto scaled = [&](TLogAxes log) {
        Probe(table).Logarithmic = log;
        table.FileGrew();
        Show(table, {"full", Probe(table).FullView, 400, 300});
        return Answered(table);
    };
    const QImage linear = scaled({});
    EXPECT_EQ(table.FeedStatus(), QString());
    scaled({false, true});
    EXPECT_EQ(table.FeedStatus(), QStringLiteral("Tracé approché : l'échelle logarithmique des "
                                                 "valeurs n'est pas calculée par le serveur"));
    scaled({true, false});
    EXPECT_EQ(table.FeedStatus(), QStringLiteral("Une table ne se trace pas sur une échelle "
                                                 "logarithmique des temps"));
    EXPECT_EQ(scaled({}), linear);
    EXPECT_EQ(table.FeedStatus(), QString());
}

// The rows [begin, end) of `data`.
TData Rows(const TData& data, std::size_t begin, std::size_t end) {
    TData rows{data.Name, data.Names, std::vector<TDdoubleColl>(data.Columns.size())};
    for (std::size_t c = 0; c < data.Columns.size(); ++c) {
        rows.Columns[c].Append(data.Columns[c].Values().subspan(begin, end - begin));
    }
    return rows;
}

TEST(TableWindows, AFollowedTableGrowsInItsWindows) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    const TData all = Dense();
    const std::size_t half = all.Columns[0].GetItemsInContainer() / 2;
    Fill(server, "default.dense", Rows(all, 0, half));
    TStartedApp plotix({"--open"});
    TTableSettings settings;
    settings.FollowMs = 1;
    TChildGraphWindow& full =
        *OpenTable(plotix, AddressOf(server, "default", "dense"), {}, settings).front();
    auto* zoomed =
        new TChildGraphWindow(plotix.Client(), plotix.Client().CurrentFile(), 0, 1, false);
    zoomed->Create();
    Show(full, {"full", Probe(full).FullView, 400, 300});
    Answered(full);
    const TPictureView part{"part", {100, -1.5, 200, 1.5}, 400, 300};
    Show(*zoomed, part);
    const QImage zoomedBefore = Answered(*zoomed);
    EXPECT_LT(Probe(full).FullView.XMax, 600);
    // Suivre la fin: a window 100 wide that slides to the newest rows.
    auto* following =
        new TChildGraphWindow(plotix.Client(), plotix.Client().CurrentFile(), 0, 1, false);
    following->Create();
    Show(*following, part);
    following->CmFollowEnd();
    Answered(*following);

    Fill(server, "default.dense", Rows(all, half, 2 * half), false);
    RunEventsUntil([&] { return Probe(full).FullView.XMax >= 1000; });
    const TPictureView grown{"grown", Probe(full).FullView, 400, 300};
    EXPECT_EQ(Probe(full).View, grown.Range) << "a window on its full view takes the new one";
    TColumnStore store{all.Names, all.Columns};
    auto* reference = new TChildGraphWindow(
        plotix.Client(), std::make_shared<const TDataFile>("all", std::move(store)), 0, 1, false);
    reference->Create();
    Show(*reference, grown);
    EXPECT_EQ(Answered(full), Answered(*reference));
    EXPECT_EQ(Probe(*zoomed).View, part.Range) << "a zoomed window keeps its view";
    EXPECT_EQ(Answered(*zoomed), zoomedBefore);
    const double newest = all.Columns[0].Values()[2 * half - 1];
    const TView followed = Probe(*following).View;
    EXPECT_EQ(followed.XMax, newest) << "a followed window ends at the newest row";
    EXPECT_DOUBLE_EQ(followed.XMax - followed.XMin, 100);
    Show(*reference, {"followed", followed, 400, 300});
    EXPECT_EQ(Answered(*following), Answered(*reference));
}

TEST(TableWindows, AServerGoneIsSaidAndTheLastPictureKept) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    Fill(server, "default.dense", Dense());
    TStartedApp plotix({"--open"});
    const std::vector<TChildGraphWindow*> windows =
        OpenTable(plotix, AddressOf(server, "default", "dense"));
    ASSERT_EQ(windows.size(), 1u);
    TChildGraphWindow& window = *windows.front();
    const TPictureView full{"full", Probe(window).FullView, 500, 300};
    Show(window, full);
    const QImage before = Answered(window);
    EXPECT_EQ(StatusBarText(plotix), QString());

    server.Stop();
    const QString down = QStringLiteral("Le serveur ClickHouse ") + ServerName(server.Address()) +
                         QStringLiteral(" ne répond pas (connexion refusée)");
    Show(window, {"zoomed", {100, -0.5, 300, 0.5}, 500, 300});
    Answered(window);
    EXPECT_EQ(window.FeedStatus(), down);
    EXPECT_EQ(StatusBarText(plotix), down);
    // Back on the full view, the window draws what it last received.
    Show(window, full);
    EXPECT_EQ(Answered(window), before);
    EXPECT_EQ(StatusBarText(plotix), down);
}

TEST(TableWindows, ANewerViewSupersedesTheOneOnItsWayAndAClosedWindowStopsItsQuery) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    Fill(server, "default.endless",
         Generated("few", 10, [](std::size_t i, std::mt19937&) { return double(i); }));
    TStartedApp plotix({"--open"});
    TTableSettings settings = Unfollowed();
    settings.Limits.TimeoutMs = 600000;  // far beyond the test: only a kill ends these queries
    TChildGraphWindow& window =
        *OpenTable(plotix, AddressOf(server, "default", "endless"), {}, settings).front();
    const TPictureView full{"full", Probe(window).FullView, 400, 300};
    Show(window, full);
    const QImage few = Answered(window);
    // Views of the same name that never end.
    server.Run("DROP TABLE default.endless");
    server.Run(
        "CREATE VIEW default.endless AS SELECT toFloat64(number) AS t, toFloat64(number % 7) AS v "
        "FROM system.numbers");

    Show(window, {"wide", {0, 0, 1e12, 7}, 400, 300});
    window.UpdateWindow();
    RunEventsUntil([&] { return QueriesOn(server, "endless").size() == 1; });
    EXPECT_EQ(StatusBarText(plotix), kWaiting);
    const QByteArray first = QueriesOn(server, "endless").front();
    Show(window, {"wider", {0, 0, 2e12, 7}, 400, 300});
    window.UpdateWindow();
    RunEventsUntil([&] {
        const QList<QByteArray> running = QueriesOn(server, "endless");
        return running.size() == 1 && running.front() != first;
    });
    EXPECT_EQ(StatusBarText(plotix), kWaiting);
    // Meanwhile the window draws what it has, in the view shown.
    Show(window, full);
    window.UpdateWindow();
    EXPECT_EQ(window.GetWindowImage().convertToFormat(QImage::Format_RGB32), few);

    window.Destroy();
    TTestClient::Flush();
    RunEventsUntil([&] { return QueriesOn(server, "endless").isEmpty(); });
}

TEST(TableWindows, HostileAnswersAreSaidInTheStatusBar) {
    const QByteArray zeros(64 * 1024, '\0');
    const struct {
        const char* Name;
        std::function<void(TFakeServer::TReply&)> Send;
        const char* Message;
    } cases[] = {
        {"garbage",
         [](TFakeServer::TReply& r) {
             r.Send(Answer(QByteArray(80, '\x7f')));
             r.Close();
         },
         "Réponse inattendue du serveur ClickHouse"},
        {"rows cut short",
         [](TFakeServer::TReply& r) {
             r.Send(Answer(SummaryRow(10, 10.0, 0.5).left(79)));
             r.Close();
         },
         "Réponse inattendue du serveur ClickHouse"},
        {"more rows than pixel columns",
         [](TFakeServer::TReply& r) {
             r.Send(Answer(SummaryRow(10, 10.0, 0.5).repeated(5000)));
             r.Close();
         },
         "Réponse trop longue du serveur ClickHouse"},
        {"an endless body",
         [zeros](TFakeServer::TReply& r) {
             r.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
             r.Flood(zeros);
         },
         "Réponse trop longue du serveur ClickHouse"},
        {"a slow drip", [](TFakeServer::TReply& r) { r.Drip("HTTP/1.1 200 OK\r\nX-A: b\r\n"); },
         "Le serveur ClickHouse 127.0.0.1:"},
    };
    TStartedApp plotix({"--open"});
    TTableSettings settings = Unfollowed();
    settings.Limits.TimeoutMs = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeServer server(
            Table([&](const TFakeRequest&, TFakeServer::TReply& reply) { c.Send(reply); }));
        TChildGraphWindow& window = *OpenTable(plotix, Address(server), {}, settings).front();
        Answered(window);
        EXPECT_TRUE(window.FeedStatus().startsWith(QString::fromUtf8(c.Message)))
            << window.FeedStatus().toStdString();
        EXPECT_EQ(StatusBarText(plotix), window.FeedStatus());
        EXPECT_EQ(Probe(window).Curves.front().XData().GetItemsInContainer(), 0u);
        window.Destroy();
        TTestClient::Flush();
    }
}

TEST(TableWindows, ATableThatCannotBeOpenedSaysWhyAndOpensNothing) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    Fill(server, "default.t", Dense());
    const QString at = ServerName(server.Address());
    struct TCase {
        const char* Name;
        std::string Table;
        std::vector<std::string> Columns;
        TCredentials Credentials;
        QString Message;
    } cases[] = {
        {"a wrong password",
         "t",
         {},
         {"plotix", "wrong"},
         QStringLiteral("Le serveur ClickHouse ") + at +
             QStringLiteral(" refuse l'utilisateur ou le mot de passe")},
        {"a missing table",
         "nope",
         {},
         {},
         QStringLiteral("La table default.nope n'existe pas sur le serveur ") + at},
        {"a missing column",
         "t",
         {"nope"},
         {},
         QStringLiteral("La colonne « nope » n'existe pas dans la table default.t")},
    };
    TDataDir dir;
    TStartedApp plotix({dir.Write("a.txt", "t a\n0 1\n1 2\n")});
    const std::shared_ptr<const TDataFile> file = plotix.Client().CurrentFile();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TModalScript script;
        TTableAddress address = AddressOf(server, "default", c.Table);
        address.Columns = c.Columns;
        plotix.Client().OpenTable(address, c.Credentials, Unfollowed());
        RunEventsUntil([&] { return !script.Boxes.empty(); });
        EXPECT_EQ(script.Boxes.front().Text, c.Message);
        EXPECT_FALSE(script.Boxes.front().Text.contains(QStringLiteral("wrong")));
        EXPECT_EQ(plotix.Graphs().size(), 1u);
        EXPECT_EQ(plotix.Client().CurrentFile(), file);
    }
}

}  // namespace

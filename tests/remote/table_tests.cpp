// Tables on real servers (clickhouse-server from the test's own folder): pictures equal to
// those of every row, on one server and over two shards; names of any bytes; failures said in
// French; superseded and slow queries stopped on the server.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <random>

#include "Await.h"
#include "ClickHouseServer.h"
#include "TableData.h"
#include "ViewPictures.h"
#include "remote/ClickHouseTable.h"
#include "remote/SqlText.h"

namespace {

TTableDescription Described(TClickHouseTable& table) {
    return Await<TTableDescription>([&](auto done) { table.Describe(done); });
}

TViewAnswer Viewed(TClickHouseTable& table, std::size_t column, const TViewColumns& view,
                   int channel = 1) {
    return Await<TViewAnswer>(
        [&](auto done) { table.View(channel, column, view, std::move(done)); });
}

// Every standard view of every column of `data`, from the table and from every row.
void ExpectPicturesOfEveryRow(TClickHouseTable& table, const TData& data,
                              const std::vector<TPictureView>& extraViews = {}) {
    const TTableDescription description = Described(table);
    ASSERT_EQ(description.Error, QString());
    ASSERT_EQ(description.Layout.Values.size(), data.Columns.size() - 1);
    EXPECT_EQ(description.Extent.Rows, data.Columns[0].GetItemsInContainer());
    EXPECT_EQ(description.Extent.Time, data.Columns[0].Extremes());
    for (std::size_t c = 1; c < data.Columns.size(); ++c) {
        EXPECT_EQ(description.Extent.Columns[c - 1].Values, data.Columns[c].Extremes());
        std::vector<TPictureView> views = StandardViews(data.Columns[0], data.Columns[c]);
        views.insert(views.end(), extraViews.begin(), extraViews.end());
        for (const TPictureView& view : views) {
            SCOPED_TRACE(data.Name + ", " + data.Names[c] + ", " + view.Name);
            const TViewAnswer answer = Viewed(table, c - 1, view.Columns());
            ASSERT_EQ(answer.Error, QString());
            ASSERT_TRUE(answer.Curve);
            EXPECT_FALSE(answer.Approximate);
            const auto fromTable = CurveOf(view, answer.Curve->Column(0), answer.Curve->Column(1));
            const auto whole = CurveOf(view, data.Columns[0], data.Columns[c]);
            EXPECT_EQ(DrawnImage(view, fromTable), DrawnImage(view, whole));
            EXPECT_EQ(Figure(Recorded(view, fromTable)), Figure(Recorded(view, whole)));
        }
    }
}

TEST(Table, PicturesOfATableEqualThoseOfEveryRow) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    const TData oscillator = FromFile(PLOTIX_EXAMPLES "/oscillator.txt");
    Fill(server, "default.oscillator", oscillator);
    TClickHouseTable fromFile(AddressOf(server, "default", "oscillator"), {});
    ExpectPicturesOfEveryRow(fromFile, oscillator);

    const TData dense = Dense();
    Fill(server, "default.dense", dense);
    TClickHouseTable denseTable(AddressOf(server, "default", "dense"), {});
    ExpectPicturesOfEveryRow(denseTable, dense);

    // A pixel column that ends the curve with its last row lit before its last point, which
    // its summary alone misses.
    TData end{"last row lit early", {"t", "v"}, std::vector<TDdoubleColl>(2)};
    for (int i = 0; i < 100; ++i) {
        end.Columns[0].Add(i * 0.5);
        end.Columns[1].Add(i * 1.5);
    }
    for (const auto& [t, v] : {std::pair{50.0, 0.5}, {50.1, 190.5}, {50.2, 100.5}, {50.3, 190.2}}) {
        end.Columns[0].Add(t);
        end.Columns[1].Add(v);
    }
    Fill(server, "default.ending", end);
    TClickHouseTable ending(AddressOf(server, "default", "ending"), {});
    ExpectPicturesOfEveryRow(ending, end, {{"last row", {0, 0, 100, 200}, 300, 300}});
}

TEST(Table, ADistributedTableOverTwoShardsDrawsAsOneServer) {
    TClickHouseServer second;
    ASSERT_TRUE(second.Started());
    TClickHouseServer first({second.NativePort()});
    ASSERT_TRUE(first.Started());
    const TData dense = Dense();
    // Rows dealt in turn, so that every pixel column has rows on both shards.
    Fill(first, "default.part", dense, true, 0, 2);
    Fill(second, "default.part", dense, true, 1, 2);
    first.Run(std::string("CREATE TABLE default.spread AS default.part ENGINE = Distributed(") +
              TClickHouseServer::kCluster + ", default, part)");
    Fill(first, "default.whole", dense);

    TClickHouseTable spread(AddressOf(first, "default", "spread"), {});
    TClickHouseTable whole(AddressOf(first, "default", "whole"), {});
    const TTableDescription a = Described(spread);
    const TTableDescription b = Described(whole);
    ASSERT_EQ(a.Error, QString());
    EXPECT_EQ(a.Extent.Rows, b.Extent.Rows);
    EXPECT_EQ(a.Extent.Time, b.Extent.Time);
    EXPECT_EQ(a.Extent.Columns[0].Values, b.Extent.Columns[0].Values);
    ExpectPicturesOfEveryRow(spread, dense);
}

// The statistics of a range of time, over the rows with a value, against those worked out here
// from the same rows: the extremes tie many times, and the first of each is the one whose time
// is told, whichever shard or thread meets it first.
TEST(Table, StatisticsOfARangeAreThoseOfItsRows) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    server.Run(
        "CREATE TABLE default.stats (t Float64, v Nullable(Float64)) ENGINE = MergeTree "
        "ORDER BY t SETTINGS index_granularity = 64");
    // 2,000,000 rows of a square wave: -1 and 3 at every other step of 1,000 rows; a value missing
    // every 7th row. Four parts written last first, so that no order of reading is the rows'.
    for (int part = 3; part >= 0; --part) {
        server.Run(
            "INSERT INTO default.stats SELECT number * 0.5, if(number % 7 = 0, NULL, "
            "if(intDiv(number, 1000) % 2 = 0, -1, 3)) FROM numbers(2000000) WHERE "
            "intDiv(number, 500000) = " +
            std::to_string(part));
    }
    TClickHouseTable table(AddressOf(server, "default", "stats"), {});
    ASSERT_EQ(Described(table).Error, QString());
    const struct {
        double Low, High;
    } ranges[] = {{0, 999999.5}, {700, 1500}, {1234.5, 1234.5}, {-10, -1}, {400.25, 480.75}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(std::to_string(range.Low) + " to " + std::to_string(range.High));
        std::uint64_t count = 0, missing = 0;
        double min = 0, max = 0, minAt = 0, maxAt = 0;
        long double sum = 0, squares = 0;
        for (int i = 0; i < 2000000; ++i) {
            const double t = i * 0.5;
            if (t < range.Low || t > range.High) {
                continue;
            }
            if (i % 7 == 0) {
                ++missing;
                continue;
            }
            const double v = (i / 1000) % 2 == 0 ? -1 : 3;
            if (count == 0 || v < min) {
                min = v;
                minAt = t;
            }
            if (count == 0 || v > max) {
                max = v;
                maxAt = t;
            }
            ++count;
            sum += v;
            squares += static_cast<long double>(v) * v;
        }
        const TStatisticsAnswer answer = Await<TStatisticsAnswer>(
            [&](auto done) { table.Statistics(1, 0, range.Low, range.High, std::move(done)); });
        ASSERT_EQ(answer.Error, QString());
        const TColumnStatistics& s = answer.Statistics;
        EXPECT_EQ(s.Count, count);
        EXPECT_EQ(s.Missing, missing);
        if (count == 0) {
            continue;
        }
        const double mean = static_cast<double>(sum / count);
        const double rms = std::sqrt(static_cast<double>(squares / count));
        EXPECT_EQ(s.Min, min);
        EXPECT_EQ(s.Max, max);
        EXPECT_EQ(s.TimeOfMin, minAt);
        EXPECT_EQ(s.TimeOfMax, maxAt);
        EXPECT_NEAR(s.Mean, mean, 1e-12);
        EXPECT_NEAR(s.Rms, rms, 1e-12);
        EXPECT_NEAR(s.StandardDeviation, std::sqrt(std::max(0.0, rms * rms - mean * mean)), 1e-9);
    }
}

TEST(Table, NamesOfAnyBytesReachTheServerAsIdentifiers) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    const std::string database = "we`ird; 'db\"";
    const std::string table = "x`; DROP TABLE default.victim; -- \\ ";
    server.Run("CREATE TABLE default.victim (a UInt8) ENGINE = Memory");
    server.Run("CREATE DATABASE " + QuoteIdentifier(database));
    TData data = Dense();
    data.Names = {"t i`me", "v;'\" \\x\n"};
    Fill(server, QuoteIdentifier(database) + "." + QuoteIdentifier(table), data);

    TTableAddress address;
    QString error;
    ASSERT_TRUE(ParseTableAddress(
        "clickhouse://127.0.0.1:" + std::to_string(server.HttpPort()) +
            "/we%60ird%3B%20%27db%22.x%60%3B%20DROP%20TABLE%20default%2Evictim%3B%20--%20%5C%20"
            "?time=t%20i%60me&columns=v%3B%27%22%20%5Cx%0A",
        address, error))
        << error.toStdString();
    TClickHouseTable fromAddress(address, {});
    ExpectPicturesOfEveryRow(fromAddress, data);
    EXPECT_EQ(server.Run("EXISTS TABLE default.victim"), "1\n");

    // Numbers reach it as the same bits, subnormal ones among them.
    const double numbers[] = {0.1,
                              -0.0,
                              1e-310,
                              -4.9e-324,
                              2.2250738585072014e-308,
                              1.7976931348623157e308,
                              -123456.789e-7,
                              9007199254740993.0};
    std::string select;
    for (const double n : numbers) {
        select += (select.empty() ? "SELECT " : ", ") + DoubleLiteral(n);
    }
    const QByteArray bits = server.Run(select + " FORMAT RowBinary");
    ASSERT_EQ(bits.size(), qsizetype(sizeof numbers));
    EXPECT_EQ(std::memcmp(bits.constData(), numbers, sizeof numbers), 0);
}

TEST(Table, FailuresAreSaidInFrench) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    Fill(server, "default.t", Dense());
    server.Run("CREATE TABLE default.s (t Float64, s String) ENGINE = Memory");
    const QString at = QStringLiteral("127.0.0.1:") + QString::number(server.HttpPort());
    struct TCase {
        const char* Name;
        std::string Database, Table;
        std::vector<std::string> Columns;
        TCredentials Credentials;
        QString Message;
    };
    const TCase cases[] = {
        {"a wrong password",
         "default",
         "t",
         {},
         {"plotix", "wrong"},
         QStringLiteral("Le serveur ClickHouse ") + at +
             QStringLiteral(" refuse l'utilisateur ou le mot de passe")},
        {"an unknown user",
         "default",
         "t",
         {},
         {"nobody", "x"},
         QStringLiteral("Le serveur ClickHouse ") + at +
             QStringLiteral(" refuse l'utilisateur ou le mot de passe")},
        {"a missing table",
         "default",
         "nope",
         {},
         {},
         QStringLiteral("La table default.nope n'existe pas sur le serveur ") + at},
        {"a missing database",
         "nodb",
         "t",
         {},
         {},
         QStringLiteral("La table nodb.t n'existe pas sur le serveur ") + at},
        {"a missing column",
         "default",
         "t",
         {"nope"},
         {},
         QStringLiteral("La colonne « nope » n'existe pas dans la table default.t")},
        {"a column of text",
         "default",
         "s",
         {"s"},
         {},
         QStringLiteral("La colonne « s » n'est pas numérique (type String)")},
        {"the right password", "default", "t", {}, {"plotix", TClickHouseServer::kPassword}, {}},
        {"a read-only user",
         "default",
         "t",
         {},
         {"reader", TClickHouseServer::kReaderPassword},
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTableAddress address = AddressOf(server, c.Database, c.Table);
        address.Columns = c.Columns;
        TClickHouseTable table(address, c.Credentials);
        const TTableDescription description = Described(table);
        EXPECT_EQ(description.Error, c.Message);
        EXPECT_FALSE(description.Error.contains(QStringLiteral("wrong")));
        if (c.Message.isEmpty()) {
            const TPictureView view{"full", {0, -2, 1000, 2}, 300, 200};
            const TViewAnswer answer = Viewed(table, 0, view.Columns());
            EXPECT_EQ(answer.Error, QString());
            EXPECT_EQ(answer.Rows, 100000u);
        }
    }
}

TEST(Table, AServerGoneOrChangedMidSessionIsSaidAndNothingBreaks) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    Fill(server, "default.t", Dense());
    TClickHouseTable table(AddressOf(server, "default", "t"), {});
    ASSERT_EQ(Described(table).Error, QString());
    const TViewColumns view = TPictureView{"full", {0, -2, 1000, 2}, 300, 200}.Columns();
    ASSERT_EQ(Viewed(table, 0, view).Error, QString());

    server.Run("ALTER TABLE default.t DROP COLUMN v");
    EXPECT_EQ(Viewed(table, 0, view).Error,
              QStringLiteral("Une colonne de la table default.t n'existe plus sur le serveur ") +
                  ServerName(server.Address()));

    server.Stop();
    const QString down = QStringLiteral("Le serveur ClickHouse ") + ServerName(server.Address()) +
                         QStringLiteral(" ne répond pas (connexion refusée)");
    EXPECT_EQ(Viewed(table, 0, view).Error, down);
    EXPECT_EQ(Described(table).Error, down);
}

// A table whose views never end: described while it held rows, then made a view of endless
// numbers under the same name.
void MakeEndless(TClickHouseServer& server, TClickHouseTable& table) {
    TData few = Generated("few", 10, [](std::size_t i, std::mt19937&) { return double(i); });
    Fill(server, "default.endless", few);
    ASSERT_EQ(Described(table).Error, QString());
    server.Run("DROP TABLE default.endless");
    server.Run(
        "CREATE VIEW default.endless AS SELECT toFloat64(number) AS t, toFloat64(number % 7) AS v "
        "FROM system.numbers");
}

TEST(Table, ASupersededOrCancelledViewIsStoppedOnTheServer) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    TQueryLimits limits;
    limits.TimeoutMs = 600000;  // far beyond the test: only a kill ends these queries
    TClickHouseTable table(AddressOf(server, "default", "endless"), {}, limits);
    MakeEndless(server, table);
    const TViewColumns view = TPictureView{"full", {0, 0, 1e12, 7}, 300, 200}.Columns();

    int answers = 0;
    table.View(1, 0, view, [&](TViewAnswer) { ++answers; });
    ASSERT_TRUE(RunUntil([&] { return QueriesOn(server, "endless").size() == 1; }));
    const QByteArray first = QueriesOn(server, "endless").front();
    table.View(1, 0, view, [&](TViewAnswer) { ++answers; });
    ASSERT_TRUE(RunUntil([&] {
        const QList<QByteArray> running = QueriesOn(server, "endless");
        return running.size() == 1 && running.front() != first;
    })) << "the first query is killed, the second runs";
    EXPECT_TRUE(table.Waiting(1));
    table.Cancel(1);
    EXPECT_FALSE(table.Waiting(1));
    ASSERT_TRUE(RunUntil([&] { return QueriesOn(server, "endless").isEmpty(); }));
    EXPECT_EQ(answers, 0) << "neither answer comes";
}

TEST(Table, AViewOverItsTimeLimitSaysSoAndStops) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    TQueryLimits limits;
    limits.TimeoutMs = 1000;
    TClickHouseTable table(AddressOf(server, "default", "endless"), {}, limits);
    MakeEndless(server, table);
    const TViewColumns view = TPictureView{"full", {0, 0, 1e12, 7}, 300, 200}.Columns();
    EXPECT_EQ(Viewed(table, 0, view).Error,
              QStringLiteral("Le serveur ClickHouse ") + ServerName(server.Address()) +
                  QStringLiteral(" n'a pas répondu dans le délai de 1 s"));
    EXPECT_TRUE(RunUntil([&] { return QueriesOn(server, "endless").isEmpty(); }));
}

}  // namespace

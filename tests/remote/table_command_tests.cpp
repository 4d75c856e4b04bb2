// Opening a table: --open with a table's address, and "Ouvrir une table ClickHouse..." with its
// dialog, the columns offered from the server, the password masked and never kept or shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>

#include "AppTestSupport.h"
#include "ClickHouseServer.h"
#include "TableData.h"
#include "TestFiles.h"
#include "ViewPictures.h"
#include "app/ExportRun.h"
#include "app/TableExport.h"
#include "framework/Dialog.h"
#include "graph/GraphView.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// A table of four columns, one of them text, on a server of the test's own.
struct TServedTable {
    TServedTable() {
        EXPECT_TRUE(Server.Started());
        Server.Run(
            "CREATE TABLE default.t (t Float64, a Float64, s String, b Int32, c Float64) ENGINE = "
            "MergeTree ORDER BY t");
        Server.Run("INSERT INTO default.t VALUES (0, 1, 'x', 2, 3) (1, 4, 'y', 5, 6)");
        At = QStringLiteral("127.0.0.1:") + QString::number(Server.HttpPort());
    }
    std::string Url(const std::string& rest) const {
        return "clickhouse://127.0.0.1:" + std::to_string(Server.HttpPort()) + rest;
    }
    TClickHouseServer Server;
    QString At;
};

void WaitForGraphs(TStartedApp& plotix, std::size_t count) {
    RunEventsUntil([&] { return plotix.Graphs().size() >= count; });
}

TEST(TableCommands, OpenTakesTablesBesideFiles) {
    TServedTable table;
    TDataDir dir;
    TModalScript script;
    TStartedApp plotix({"--open", dir.Write("f.txt", "t u\n0 1\n1 2\n"),
                        table.Url("/default.t?columns=a,c"), table.Url("/default")});
    WaitForGraphs(plotix, 3);
    EXPECT_EQ(Captions(plotix.Graphs()),
              QStringList({QStringLiteral("u / t"), QStringLiteral("a / t \u2014 default.t"),
                           QStringLiteral("c / t \u2014 default.t")}));
    EXPECT_EQ(plotix.Window().windowTitle(),
              QStringLiteral("Tracé des courbes de la table default.t sur ") + table.At);
    // The Graphes commands offer the table's columns, as the newest file's.
    const std::span<const std::string> names = plotix.Client().ColumnNames();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"t", "a", "c"}));
    ASSERT_EQ(script.Boxes.size(), 1u);
    EXPECT_EQ(script.Boxes[0].Text,
              QStringLiteral("Adresse de table incorrecte : BASE.TABLE attendu après le serveur"));
}

TEST(TableCommands, TheEnvironmentGivesTheUserAndPassword) {
    TServedTable table;
    const struct {
        const char* Password;
        bool Opens;
    } cases[] = {{TClickHouseServer::kPassword, true}, {"wrong-Pw", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Password);
        qputenv("PLOTIX_CLICKHOUSE_USER", "plotix");
        qputenv("PLOTIX_CLICKHOUSE_PASSWORD", c.Password);
        TModalScript script;
        TStartedApp plotix({"--open", table.Url("/default.t")});
        RunEventsUntil([&] { return !plotix.Graphs().empty() || !script.Boxes.empty(); });
        qunsetenv("PLOTIX_CLICKHOUSE_USER");
        qunsetenv("PLOTIX_CLICKHOUSE_PASSWORD");
        EXPECT_EQ(plotix.Graphs().size(), c.Opens ? 3u : 0u);
        for (const TShownBox& box : script.Boxes) {
            EXPECT_EQ(box.Text, QStringLiteral("Le serveur ClickHouse ") + table.At +
                                    QStringLiteral(" refuse l'utilisateur ou le mot de passe"));
        }
        for (TChildGraphWindow* window : plotix.Graphs()) {
            EXPECT_FALSE(window->GetCaption().contains(QStringLiteral("Pw")));
        }
    }
}

QLineEdit* EditOf(QDialog& dialog, int id) {
    auto* owner = static_cast<TDialog*>(TWindow::FromHandle(&dialog));
    return owner ? qobject_cast<QLineEdit*>(owner->GetTemplateControl(id)) : nullptr;
}

QListWidget* ListOf(QDialog& dialog, int id) {
    auto* owner = static_cast<TDialog*>(TWindow::FromHandle(&dialog));
    return owner ? qobject_cast<QListWidget*>(owner->GetTemplateControl(id)) : nullptr;
}

TEST(TableCommands, TheDialogOffersTheServersColumnsAndMasksThePassword) {
    TServedTable table;
    TStartedApp plotix({"--open"});
    QStringList offered, times;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    TModalScript script({[&](QDialog& dialog) {
        EditOf(dialog, 101)
            ->setText(QStringLiteral("127.0.0.1:") + QString::number(table.Server.HttpPort()));
        EditOf(dialog, 103)->setText(QStringLiteral("t"));
        EditOf(dialog, 104)->setText(QStringLiteral("plotix"));
        EditOf(dialog, 105)->setText(QString::fromUtf8(TClickHouseServer::kPassword));
        echo = EditOf(dialog, 105)->echoMode();
        ButtonOf(dialog, 106)->click();
        QComboBox* time = ComboOf(dialog, 107);
        RunEventsUntil([&] { return time->count() > 0; });
        times = EntriesOf(*time);
        QListWidget* columns = ListOf(dialog, 108);
        for (int i = 0; i < columns->count(); ++i) {
            offered << columns->item(i)->text();
        }
        columns->item(3)->setSelected(true);  // c
        columns->item(1)->setSelected(true);  // a
        ButtonOf(dialog, IDOK)->click();
    }});
    plotix.Command(CM_FILEOPENTABLE);
    WaitForGraphs(plotix, 2);
    EXPECT_EQ(echo, QLineEdit::Password);
    const QStringList drawable{QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("b"),
                               QStringLiteral("c")};
    EXPECT_EQ(times, drawable) << "numeric columns only";
    EXPECT_EQ(offered, drawable);
    EXPECT_EQ(Captions(plotix.Graphs()), QStringList({QStringLiteral("a / t \u2014 default.t"),
                                                      QStringLiteral("c / t \u2014 default.t")}));

    // Asked again, the dialog starts from the last table, without its password.
    QString server, user, password;
    TModalScript again({[&](QDialog& dialog) {
        server = EditOf(dialog, 101)->text();
        user = EditOf(dialog, 104)->text();
        password = EditOf(dialog, 105)->text();
        // A table that reads no address stays in the dialog, which says why.
        EditOf(dialog, 103)->setText(QString());
        ButtonOf(dialog, IDOK)->click();
        auto* owner = static_cast<TDialog*>(TWindow::FromHandle(&dialog));
        EXPECT_EQ(qobject_cast<QLabel*>(owner->GetTemplateControl(109))->text(),
                  QStringLiteral("Adresse de table incorrecte : nom vide"));
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    }});
    plotix.Command(CM_FILEOPENTABLE);
    EXPECT_EQ(again.DialogsRun, 1);
    EXPECT_EQ(server, QStringLiteral("127.0.0.1:") + QString::number(table.Server.HttpPort()));
    EXPECT_EQ(user, QStringLiteral("plotix"));
    EXPECT_EQ(password, QString());
    EXPECT_EQ(plotix.Graphs().size(), 2u);
}

TEST(TableCommands, ExportDrawsATableAsItsFile) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    const TData dense = DenseColumns();
    Fill(server, "default.dense", dense);
    TDataDir dir;
    const std::string path = dir.Write("dense.txt", FileText(dense));
    TScratchDir scratch;
    const std::string table =
        "clickhouse://127.0.0.1:" + std::to_string(server.HttpPort()) + "/default.dense";
    // The pixels, file by file.
    for (const std::vector<std::string>& columns :
         {std::vector<std::string>{}, std::vector<std::string>{"c", "a"}}) {
        TExportRequest request;
        request.Width = 500;
        request.Height = 300;
        request.Columns = columns;
        request.Legend = true;
        request.DataFile = path;
        request.Output = scratch.Path(QStringLiteral("file.png")).toStdString();
        ASSERT_EQ(RunExport(request), 0);
        request.DataFile = table;
        request.Output = scratch.Path(QStringLiteral("table.png")).toStdString();
        ASSERT_EQ(RunExport(request), 0);
        for (const QString& name : columns.empty() ? QStringList{"-1-a.png", "-2-b.png", "-3-c.png"}
                                                   : QStringList{".png"}) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray file = FileContent(scratch.Path(QStringLiteral("file") + name));
            ASSERT_FALSE(file.isEmpty());
            EXPECT_EQ(FileContent(scratch.Path(QStringLiteral("table") + name)), file);
        }
    }
    // The drawings of the other types: the same figure, whatever the order of its lines.
    TTableExport exported;
    ASSERT_TRUE(exported.Open(table));
    const auto file =
        std::make_shared<const TDataFile>("dense", TColumnStore{dense.Names, dense.Columns});
    for (std::size_t c = 1; c < dense.Names.size(); ++c) {
        TGraph fromTable = OneCurveGraph(exported.Names(), 0, c);
        ASSERT_TRUE(exported.Prepare(fromTable, {500, 300}));
        const TGraph fromFile = OneCurveGraph(file, 0, c);
        const auto recorded = [](const TGraph& graph) {
            TMetaFileDC dc({0, 0, 500, 300});
            DrawGraph(dc, TPlotMapping(FullViewOf(graph.Curves), 500, 300), graph);
            return Figure(dc.Records());
        };
        EXPECT_EQ(recorded(fromTable), recorded(fromFile)) << dense.Names[c];
    }
    TExportRequest missing;
    missing.DataFile = table + "?columns=nope";
    missing.Output = scratch.Path(QStringLiteral("none.png")).toStdString();
    EXPECT_EQ(RunExport(missing), 1);
    EXPECT_FALSE(QFile::exists(scratch.Path(QStringLiteral("none.png"))));
}

TEST(TableCommands, InfoSaysHowTheTableIsRead) {
    TClickHouseServer server;
    ASSERT_TRUE(server.Started());
    server.Run(
        "CREATE TABLE default.info (t Float64, a Float64, d DateTime, `n\\tx` Nullable(Float64), "
        "s String) ENGINE = MergeTree ORDER BY t");
    server.Run(
        "INSERT INTO default.info VALUES (0.5, nan, 1798208700, NULL, 'x') (1, -2.25, "
        "1798212305, 3, 'y') (2, 0.1, 1798212306, NULL, 'z')");
    const std::string address = "clickhouse://127.0.0.1:" + std::to_string(server.HttpPort()) +
                                "/default.info?columns=a,d,n%09x";
    const QString at = QStringLiteral("127.0.0.1:") + QString::number(server.HttpPort());
    QProcess plotix;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLOTIX_CLICKHOUSE_USER"), QStringLiteral("plotix"));
    environment.insert(QStringLiteral("PLOTIX_CLICKHOUSE_PASSWORD"),
                       QString::fromUtf8(TClickHouseServer::kPassword));
    environment.remove(QStringLiteral("DISPLAY"));
    plotix.setProcessEnvironment(environment);
    plotix.start(QStringLiteral(PLOTIX_BINARY),
                 {QStringLiteral("--info"), QString::fromStdString(address)});
    ASSERT_TRUE(plotix.waitForFinished(120000));
    EXPECT_EQ(plotix.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(plotix.readAllStandardOutput()),
              QStringLiteral("# table : default.info sur ") + at +
                  QStringLiteral(", 3 lignes datées (temps « t »)\n"
                                 "colonne\ttype\tvaleurs\tmanquantes\tmin\tmax\n"
                                 "t\tnombre\t3\t0\t0.5\t2\n"
                                 "a\tnombre\t2\t1\t-2.25\t0.1\n"
                                 "d\tdate\t3\t0\t2026-12-25T14:25:00Z\t2026-12-25T15:25:06Z\n"
                                 "n\\x09x\tnombre\t1\t2\t3\t3\n"));
    EXPECT_EQ(plotix.readAllStandardError(), QByteArray());

    // A table has no dialect to force.
    plotix.start(QStringLiteral(PLOTIX_BINARY),
                 {QStringLiteral("--info"), QStringLiteral("--separator"), QStringLiteral(";"),
                  QString::fromStdString(address)});
    ASSERT_TRUE(plotix.waitForFinished(120000));
    EXPECT_EQ(plotix.exitCode(), 1);
    EXPECT_EQ(plotix.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(QString::fromUtf8(plotix.readAllStandardError()),
              QStringLiteral("Erreur d'appel: Les options de lecture ne s'appliquent pas à une "
                             "table\n"));

    environment.insert(QStringLiteral("PLOTIX_CLICKHOUSE_PASSWORD"), QStringLiteral("wr0ng-Pw"));
    plotix.setProcessEnvironment(environment);
    plotix.start(QStringLiteral(PLOTIX_BINARY),
                 {QStringLiteral("--info"), QString::fromStdString(address)});
    ASSERT_TRUE(plotix.waitForFinished(120000));
    EXPECT_EQ(plotix.exitCode(), 1);
    EXPECT_EQ(plotix.readAllStandardOutput(), QByteArray());
    const QString error = QString::fromUtf8(plotix.readAllStandardError());
    EXPECT_EQ(error, QStringLiteral("Erreur de lecture: Le serveur ClickHouse ") + at +
                         QStringLiteral(" refuse l'utilisateur ou le mot de passe\n"));
}

}  // namespace

// Start-up: the command line, loading the data file, the start-up graphs and the frame's caption.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "resources/Resources.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

struct TStartupCase {
    const char* What;
    std::string Bytes;
    QStringList Captions;
};

TEST(Startup, OpensOneGraphPerColumnAfterTheFirstTheLastActive) {
    const TStartupCase cases[] = {
        {"four columns", "t x v e\n0 1 2 3\n1 2 3 4\n", {"x / t", "v / t", "e / t"}},
        {"one column", "t\n0\n1\n", {}},
        {"a header and no body", "t a b", {"a / t", "b / t"}},
        {"a short last row", "t a b\n0 1 2\n1 2\n", {"a / t", "b / t"}},
        {"names in Windows-1252", "t temp\xe9rature\n0 1\n", {"température / t"}},
    };
    for (const TStartupCase& c : cases) {
        SCOPED_TRACE(c.What);
        TDataDir dir;
        TStartedApp plotix({dir.Write("data.txt", c.Bytes)});
        EXPECT_FALSE(plotix.App().StartupEnded());
        EXPECT_TRUE(plotix.Window().isVisible());
        const auto graphs = plotix.Graphs();
        EXPECT_EQ(Captions(graphs), c.Captions);
        if (!graphs.empty()) {
            EXPECT_EQ(plotix.ActiveGraph(), graphs.back());
            for (const TChildGraphWindow* g : graphs) {
                EXPECT_FALSE(Probe(*g).HasScrollBars);
            }
        }
    }
}

// Many columns: the start-up graphs of the first columns only, in column order, the last one
// active; the store keeps every column and the Graphes commands reach the others.
TEST(Startup, ManyColumnsOpenTheFirstColumnsGraphsOnly) {
    constexpr int columns = 5000;
    std::string file = "t";
    for (int c = 1; c < columns; ++c) {
        file += " c" + std::to_string(c);
    }
    file += "\n";
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < columns; ++c) {
            file += std::to_string(r + c) + " ";
        }
    }
    TDataDir dir;
    TStartedApp plotix({dir.Write("wide.txt", file)});
    ASSERT_FALSE(plotix.App().StartupEnded());
    EXPECT_EQ(plotix.Client().ColumnCount(), columns);
    const auto graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), std::size_t(TMDIGraphWindow::MaxStartupGraphs));
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        ASSERT_EQ(graphs[i]->GetCaption(), QStringLiteral("c%1 / t").arg(i + 1)) << i;
        ASSERT_TRUE(graphs[i]->GetFrame()->isVisible()) << i;
    }
    EXPECT_EQ(plotix.ActiveGraph(), graphs.back());
    // The status bar says what was left out, and where to find it.
    EXPECT_EQ(plotix.Window().statusBar()->currentMessage(),
              QStringLiteral("1 000 graphes ouverts sur 4 999 colonnes ; les autres par le menu "
                             "Graphes"));

    TModalScript script({[](QDialog& d) {
        Pick(*ComboOf(d, 102), columns - 1);
        ButtonOf(d, IDOK)->click();
    }});
    plotix.Command(CM_TIMEGRAPH);
    ASSERT_NE(plotix.ActiveGraph(), nullptr);
    EXPECT_EQ(plotix.ActiveGraph()->GetCaption(), QStringLiteral("c%1 / t").arg(columns - 1));
}

TEST(Startup, FillsTheColumnStoreInFileOrder) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("data.txt", "t a b\n0 1 2\n3 4 5\n6 7\n")});
    const TMDIGraphWindow& client = plotix.Client();
    ASSERT_EQ(client.ColumnCount(), 3);
    ASSERT_EQ(client.CurrentFile()->ColumnCount(), 3u);
    EXPECT_EQ(client.CurrentFile()->FileName(), dir.PathOf("data.txt"));
    EXPECT_EQ(client.CurrentFile()->ColumnName(0), "t");
    EXPECT_EQ(client.CurrentFile()->ColumnName(1), "a");
    EXPECT_EQ(client.CurrentFile()->ColumnName(2), "b");
    const std::vector<std::vector<double>> expected{{0, 3, 6}, {1, 4, 7}, {2, 5}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto values = client.CurrentFile()->Column(i).Values();
        EXPECT_EQ(std::vector<double>(values.begin(), values.end()), expected[i]) << i;
    }
    // The start-up graphs read the store itself; with every column shown, the status bar has
    // nothing to say.
    const auto graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(plotix.Window().statusBar()->currentMessage(), QString());
    EXPECT_EQ(Probe(*graphs[1]).File, client.CurrentFile());
    EXPECT_EQ(&graphs[1]->XData(), &client.CurrentFile()->Column(0));
    EXPECT_EQ(&graphs[1]->YData(), &client.CurrentFile()->Column(2));
    EXPECT_EQ(Probe(*graphs[1]).YName, client.CurrentFile()->ColumnName(2));
}

// Records what the start-up had put in place when the frame first showed.
class TFirstShowWatch : public QObject {
  public:
    explicit TFirstShowWatch(TStartedApp& plotix) : Plotix(plotix) {
        Plotix.Window().installEventFilter(this);
    }
    int Shows = 0;
    int ColumnsThen = -1;
    std::size_t GraphsThen = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && Shows++ == 0) {
            ColumnsThen = Plotix.Client().ColumnCount();
            GraphsThen = Plotix.Client().GetMDIChildren().size();
        }
        return false;
    }

  private:
    TStartedApp& Plotix;
};

// The file loads on a worker while nothing of the frame shows; the frame shows once, with the
// store installed and the start-up graphs in place.
TEST(Startup, TheFrameShowsOnlyOnceTheGraphsAreInPlace) {
    TDataDir dir;
    std::string file = "t a b\n";
    for (int i = 0; i < 200'000; ++i) {
        file += std::to_string(i) + " 1.5 -2\n";
    }
    TStartedApp plotix({dir.Write("data.txt", file)}, false);
    TFirstShowWatch watch(plotix);
    EXPECT_TRUE(plotix.App().StartupHeld());
    EXPECT_FALSE(plotix.Window().isVisible());
    WaitForStartup(plotix.App());
    ASSERT_FALSE(plotix.App().StartupEnded());
    EXPECT_TRUE(plotix.Window().isVisible());
    EXPECT_EQ(watch.Shows, 1);
    EXPECT_EQ(watch.ColumnsThen, 3);
    EXPECT_EQ(watch.GraphsThen, 2u);
}

// Leaving while the file still loads: the load is stopped and nothing comes of it.
TEST(Startup, ClosingWhileTheFileLoadsIsSafe) {
    TDataDir dir;
    std::string file = "t a\n";
    for (int i = 0; i < 200'000; ++i) {
        file += std::to_string(i) + " 1.5\n";
    }
    const std::string path = dir.Write("data.txt", file);
    for (int round = 0; round < 3; ++round) {
        TModalScript script;
        {
            TStartedApp plotix({path}, false);
            EXPECT_TRUE(plotix.App().StartupHeld());
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(script.Boxes.empty());
    }
}

TEST(Startup, FrameCaptionShowsTheArgumentAsGiven) {
    TDataDir dir;
    const std::string full = dir.Write("data.txt", "t x\n0 1\n");
    {
        TStartedApp plotix({full});
        EXPECT_EQ(plotix.Window().windowTitle(),
                  QStringLiteral("Tracé des courbes de ") + QString::fromStdString(full));
    }
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.PathOf(""))));
    {
        TStartedApp plotix({"data.txt"});
        EXPECT_EQ(plotix.Window().windowTitle(), QStringLiteral("Tracé des courbes de data.txt"));
        EXPECT_EQ(plotix.Graphs().size(), 1u);
    }
    QDir::setCurrent(before);
    {
        // A name that is not UTF-8 is shown as Windows-1252.
        const std::string latin = dir.Write(
            "donn\xe9"
            "es.txt",
            "t x\n0 1\n");
        TStartedApp plotix({latin});
        EXPECT_EQ(plotix.Window().windowTitle(),
                  QStringLiteral("Tracé des courbes de ") +
                      QString::fromStdString(dir.PathOf("données.txt")));
    }
}

struct TFailureCase {
    const char* What;
    std::vector<std::string> Arguments;
    QString Text;
    QString Caption;
};

// Runs plotix to its end; a start-up that wrongly went on to the message loop is ended by a
// guard, so the test fails instead of hanging.
int RunToExit(const std::vector<std::string>& arguments, bool& mainWindowShown) {
    TModule module(ProgramResources());
    TModule::SetDefault(&module);
    SetArguments(arguments);
    int status;
    {
        TGraphApp app;
        QObject guard;
        QTimer::singleShot(kWaitDeadlineMs, &guard, [] { QCoreApplication::exit(99); });
        status = app.Run();
        mainWindowShown = app.GetMainWindow() && app.GetMainWindow()->GetMainWindow() &&
                          app.GetMainWindow()->GetMainWindow()->isVisible();
        EXPECT_TRUE(app.StartupEnded());
    }
    TModule::SetDefault(nullptr);
    return status;
}

// A regular file that opens and fails to read: this process's memory at the unmapped address 0.
const std::string kReadError = "/proc/self/mem";
const std::string kShrinking = "/sys/devices/system/cpu/online";

TEST(Startup, ErrorsShowTheirMessageAndEndWithStatusOne) {
    TDataDir dir;
    const std::string good = dir.Write("good.txt", "t x\n0 1\n");
    const std::string missing = dir.PathOf("<b>absent</b>.txt");
    const std::string folder = dir.PathOf("");
    const std::string empty = dir.Write("empty.txt", "");
    // A blank first line before rows, names on the second line over rows and a decimal comma
    // read as delimited text: these are refused by every reading.
    const std::string blank = dir.Write("blank.txt", "  \t \r\n");
    const std::string late = dir.Write("late.txt", "\nt x\n");
    const std::string comma = dir.Write("comma.txt", "t x\n0 1.5.1\n");
    const std::string fifo = dir.PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = dir.Write("locked.txt", "t x\n0 1\n");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write);
    const QString call = QStringLiteral("Pas assez d'arguments en ligne de commande");
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    const TFailureCase cases[] = {
        {"no argument", {}, call, "Erreur d'appel"},
        {"two arguments", {good, good}, call, "Erreur d'appel"},
        {"a missing file",
         {missing},
         "Fichier " + q(missing) + " introuvable",
         "Erreur de lecture"},
        {"a directory",
         {folder},
         "Impossible de lire le fichier " + q(folder),
         "Erreur de lecture"},
        {"a FIFO", {fifo}, "Impossible de lire le fichier " + q(fifo), "Erreur de lecture"},
        {"a read error",
         {kReadError},
         "Impossible de lire le fichier " + q(kReadError),
         "Erreur de lecture"},
        {"an empty file", {empty}, "Mauvais format du fichier " + q(empty), "Erreur de lecture"},
        {"a blank header", {blank}, "Mauvais format du fichier " + q(blank), "Erreur de lecture"},
        {"names on the second line",
         {late},
         "Mauvais format du fichier " + q(late),
         "Erreur de lecture"},
        {"a malformed number",
         {comma},
         "Mauvais format du fichier " + q(comma),
         "Erreur de lecture"},
    };
    std::vector<TFailureCase> all(std::begin(cases), std::end(cases));
    // Permission bits do not stop root.
    if (::geteuid() != 0) {
        all.push_back({"no read permission",
                       {locked},
                       "Impossible de lire le fichier " + q(locked),
                       "Erreur de lecture"});
    }
    // A sysfs attribute tells a size of a page and holds a few bytes: to a reader, a file that
    // became shorter while it was read.
    if (std::filesystem::is_regular_file(kShrinking) &&
        std::filesystem::file_size(kShrinking) > 64) {
        all.push_back({"a file changed while read",
                       {kShrinking},
                       "Le fichier " + q(kShrinking) + " a changé pendant la lecture",
                       "Erreur de lecture"});
    }
    for (const TFailureCase& c : all) {
        SCOPED_TRACE(c.What);
        TModalScript script;
        bool shown = true;
        EXPECT_EQ(RunToExit(c.Arguments, shown), 1);
        EXPECT_FALSE(shown);
        ASSERT_EQ(script.Boxes.size(), 1u);
        EXPECT_EQ(script.Boxes[0].Text, c.Text);
        EXPECT_EQ(script.Boxes[0].Caption, c.Caption);
        EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Critical);
        EXPECT_EQ(script.Boxes[0].Format, Qt::PlainText);
    }
}

TEST(Startup, RefusedTokenIsNamedOnStandardError) {
    TDataDir dir;
    const std::string comma = dir.Write("comma.txt", "t x\n0 1\n2 3.5.5\n");
    TModalScript script;
    bool shown = true;
    testing::internal::CaptureStderr();
    const int status = RunToExit({comma}, shown);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("Mauvais format du fichier"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 3"), std::string::npos) << errors;
    EXPECT_NE(errors.find("3.5.5"), std::string::npos) << errors;
}

TEST(Startup, OnlyAnExactOptionAsksForHelpOrTheVersion) {
    const std::pair<std::vector<std::string>, TStartMode> cases[] = {
        {{"plotix"}, TStartMode::Plot},
        {{"plotix", "data.txt"}, TStartMode::Plot},
        {{"plotix", "--help"}, TStartMode::Help},
        {{"plotix", "--version"}, TStartMode::Version},
        {{"plotix", "data.txt", "--help"}, TStartMode::Help},
        {{"plotix", "./--help"}, TStartMode::Plot},
        {{"plotix", "--helpme"}, TStartMode::Plot},
        {{"plotix", "-help"}, TStartMode::Plot},
        {{"--help"}, TStartMode::Plot},  // the program's own name is no option
    };
    for (const auto& [line, mode] : cases) {
        std::string joined;
        for (const std::string& part : line) {
            joined += part + ' ';
        }
        EXPECT_EQ(StartModeOf(line), mode) << joined;
    }
    EXPECT_EQ(VersionText(), "plotix 1.0\n");
}

}  // namespace

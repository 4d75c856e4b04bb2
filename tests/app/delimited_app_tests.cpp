// Files the original format refuses, at start-up and while followed: read as delimited text, in
// the dialect the command line forces when it does, refused with where in the message.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QStatusBar>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/FileFollower.h"

namespace {

std::vector<double> Values(const TDdoubleColl& column) {
    const auto values = column.Values();
    return {values.begin(), values.end()};
}

TEST(DelimitedStartup, ADelimitedFileOpensItsColumnsOfNumbers) {
    TDataDir dir;
    const std::string path =
        dir.Write("mesures.csv",
                  "Date;Time;Tension;état\n16/12/2006;17:24:00;1,5;OK\n16/12/2006;17:25:00;;OK\n");
    TModalScript script;
    TStartedApp plotix({path});
    EXPECT_TRUE(script.Boxes.empty());
    const std::shared_ptr<const TDataFile> file = plotix.Client().CurrentFile();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->ColumnCount(), 2u);
    EXPECT_EQ(file->ColumnName(0), "Date Time");
    EXPECT_EQ(file->ColumnName(1), "Tension");
    EXPECT_EQ(file->ColumnReading(0)->Kind, TColumnKind::Date);
    EXPECT_EQ(Values(file->Column(0)), (std::vector<double>{1166289840, 1166289900}));
    EXPECT_EQ(file->Column(1)[0], 1.5);
    EXPECT_TRUE(std::isnan(file->Column(1)[1]));
    // One graph per kept column after the first, as for any file; the column of words is named.
    EXPECT_EQ(Captions(plotix.Graphs()), QStringList{QStringLiteral("Tension / Date Time")});
    EXPECT_EQ(plotix.Window().statusBar()->currentMessage(),
              QStringLiteral("Colonnes ignorées (texte) : état"));
}

TEST(DelimitedStartup, TheCommandLineForcesTheDialect) {
    TDataDir dir;
    // Found alone, the first line would be the names and the second their units.
    const std::string path = dir.Write("essai.txt", "Sample;1000\nt;x\n0;1\n1;2\n");
    TStartedApp plotix({"--header-line", "2", path, "--separator", ";"});
    const std::shared_ptr<const TDataFile> file = plotix.Client().CurrentFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(std::vector<std::string>(file->ColumnNames().begin(), file->ColumnNames().end()),
              (std::vector<std::string>{"t", "x"}));
    EXPECT_EQ(file->Reading().Forced, (TDialectChoice{';', {}, 2}));
    EXPECT_EQ(plotix.Window().windowTitle(),
              QStringLiteral("Tracé des courbes de ") + QString::fromStdString(path));
}

TEST(DelimitedStartup, RefusalsSayWhereAndWrongOptionsWhatIsExpected) {
    TDataDir dir;
    const std::string bad = dir.Write("bad.csv", "t;x\n0;1\n1;1.2.3\n2;3\n");
    const std::string good = dir.Write("good.csv", "t;x\n0;1\n");
    const struct {
        const char* What;
        std::vector<std::string> Arguments;
        QString Text;
        QString Caption;
    } cases[] = {
        {"a value that does not read",
         {bad},
         QStringLiteral("Mauvais format du fichier ") + QString::fromStdString(bad) +
             QStringLiteral("\nligne 3, colonne « x » : « 1.2.3 »"),
         QStringLiteral("Erreur de lecture")},
        {"a separator that is none",
         {"--separator", "::", good},
         QStringLiteral("Séparateur incorrect : :: (« , », « ; », « | », « tab » ou « blanc »)"),
         QStringLiteral("Erreur d'appel")},
        {"the same mark twice",
         {"--separator", ",", "--decimal", ",", good},
         QStringLiteral("Le séparateur et la décimale ne peuvent être le même caractère"),
         QStringLiteral("Erreur d'appel")},
        {"an option without its value",
         {good, "--header-line"},
         QStringLiteral("Valeur manquante après --header-line"),
         QStringLiteral("Erreur d'appel")},
        {"options but no file",
         {"--decimal", ","},
         QStringLiteral("Pas assez d'arguments en ligne de commande"),
         QStringLiteral("Erreur d'appel")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TModalScript script;
        TStartedApp plotix(c.Arguments);
        EXPECT_TRUE(plotix.App().StartupEnded());
        EXPECT_FALSE(plotix.Client().CurrentFile());
        ASSERT_EQ(script.Boxes.size(), 1u);
        EXPECT_EQ(script.Boxes[0].Text, c.Text);
        EXPECT_EQ(script.Boxes[0].Caption, c.Caption);
        EXPECT_EQ(script.Boxes[0].Format, Qt::PlainText);
    }
}

// Following a delimited file reads the rows appended, in the dialect it was first read in: the
// windows show them, the file grows in place and its reading counts them. A file rewritten is
// read again whole, in that dialect still.
TEST(FollowDelimited, AChangedFileIsReadAgainInItsDialect) {
    TDataDir dir;
    const std::string path = dir.Write("log.txt", "Sample;1000\nt;x\n0;1\n1;2\n");
    TStartedApp plotix({"--header-line", "2", path});
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    ASSERT_EQ(graphs.size(), 1u);
    const std::shared_ptr<const TDataFile> before = Probe(*graphs[0]).File;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fputs("2;NA\n3;4\n", file);
    std::fclose(file);
    TFileFollower& follower = Probe(plotix.Files()).NewestFollower();
    follower.Check();
    RunEventsUntil([&] { return follower.Idle(); });
    const std::shared_ptr<const TDataFile> shown = Probe(*graphs[0]).File;
    EXPECT_EQ(shown, before);
    EXPECT_EQ(shown->ColumnName(1), "x");
    EXPECT_EQ(Values(shown->Column(0)), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_TRUE(std::isnan(shown->Column(1)[2]));
    EXPECT_EQ(shown->Column(1)[3], 4);
    ASSERT_EQ(shown->Reading().Columns.size(), 2u);
    EXPECT_EQ(shown->Reading().Columns[1].Values, 3u);
    EXPECT_EQ(shown->Reading().Columns[1].Missing, 1u);

    // A new line of settings: no continuation of what was read.
    dir.Write("log.txt", "Sample;2000\nt;x\n0;5\n1;6\n");
    follower.Check();
    RunEventsUntil([&] { return follower.Idle(); });
    const std::shared_ptr<const TDataFile> reread = Probe(*graphs[0]).File;
    EXPECT_NE(reread, before);
    EXPECT_EQ(reread->Reading().HeaderLine, 2u);
    EXPECT_EQ(Values(reread->Column(1)), (std::vector<double>{5, 6}));
}

}  // namespace

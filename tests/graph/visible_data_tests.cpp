// "Exporter les données visibles...": the samples within the view's abscissas as CSV text, read
// back by the project's loader and by Python's csv module, and the command's dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ExportUser.h"
#include "GraphTestSupport.h"
#include "TestFiles.h"
#include "data/Loader.h"
#include "framework/Application.h"
#include "graph/GraphView.h"
#include "graph/VisibleData.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// The text WriteVisibleData hands over, pieces joined.
std::string Csv(const TGraph& graph, double low, double high) {
    std::string text;
    WriteVisibleData(graph, low, high, [&](std::span<const std::uint8_t> piece) {
        text.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return true;
    });
    return text;
}

std::vector<TDdoubleColl> Columns(std::vector<std::vector<double>> values) {
    std::vector<TDdoubleColl> columns;
    for (const std::vector<double>& column : values) {
        columns.emplace_back();
        for (double v : column) {
            columns.back().Add(v);
        }
    }
    return columns;
}

// Curve i: column pairs[i].second against column pairs[i].first of one file.
TGraph GraphOf(std::vector<std::string> names, std::vector<std::vector<double>> values,
               std::vector<std::pair<std::size_t, std::size_t>> pairs) {
    const auto file = DataFileOf(std::move(names), Columns(std::move(values)));
    TGraph graph{file->ColumnName(pairs.front().first), file->ColumnName(pairs.front().second), {}};
    for (const auto& [x, y] : pairs) {
        graph.Curves.push_back({file, x, y, TPen(TColor())});
    }
    return graph;
}

TEST(VisibleData, TheFileHoldsTheSamplesWithinTheViewsAbscissas) {
    struct TCase {
        const char* What;
        TGraph Graph;
        double Low, High;
        std::string Text;
    };
    const std::vector<double> t{0, 1, 2, 3, 4};
    const TCase cases[] = {
        {"one curve, bounds included", GraphOf({"t", "v"}, {t, {0, 10, 20, 30, 40}}, {{0, 1}}), 1,
         3, "t,v\n1,10\n2,20\n3,30\n"},
        {"a reversed view, between samples",
         GraphOf({"t", "v"}, {t, {0, 10, 20, 30, 40}}, {{0, 1}}), 3.5, 0.5,
         "t,v\n1,10\n2,20\n3,30\n"},
        {"nothing visible: the header alone",
         GraphOf({"t", "v"}, {t, {0, 10, 20, 30, 40}}, {{0, 1}}), 5, 6, "t,v\n"},
        {"curves against time: a row per sample, a field left empty by a short last row",
         GraphOf({"t", "a", "b"}, {t, {5, 6, 7, 8, 9}, {1, 2, 3, 4}}, {{0, 1}, {0, 2}}), 2, 10,
         "t,a,b\n2,7,3\n3,8,4\n4,9,\n"},
        {"the same column twice is written once",
         GraphOf({"t", "a"}, {t, {5, 6, 7, 8, 9}}, {{0, 1}, {0, 1}, {0, 0}}), 3, 4,
         "t,a\n3,8\n4,9\n"},
        {"phase curves: their pairs, at the samples where one of them is visible",
         GraphOf({"t", "x", "y", "u", "w"},
                 {t, {0, 5, 1, 9, 2}, {1, 2, 3, 4, 5}, {9, 9, 0.5, 9, 9}, {6, 7, 8, 9, 10}},
                 {{1, 2}, {3, 4}}),
         0, 1, "x,y,u,w\n0,1,9,6\n1,3,0.5,8\n"},
        {"an abscissa out of order is walked",
         GraphOf({"t", "v"}, {{3, 1, 2, 0}, {30, 10, 20, 0}}, {{0, 1}}), 1, 2, "t,v\n1,10\n2,20\n"},
        {"numbers as the shortest text that reads back",
         GraphOf({"t", "v"},
                 {{0.1, 0.3, 1e21, 1.5e300}, {-2.5e-300, 123456789012345680.0, -0.0, 5e-324}},
                 {{0, 1}}),
         0, DBL_MAX, "t,v\n0.1,-2.5e-300\n0.3,123456789012345680\n1e+21,-0\n1.5e+300,5e-324\n"},
        {"names in UTF-8, quoted where CSV needs it",
         GraphOf({"t", "a,b", "say\"hi\"", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
                 {{0}, {1}, {2}, {3}, {4}}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}}),
         0, 0, "t,\"a,b\",\"say\"\"hi\"\"\",\xC3\xA9t\xC3\xA9,\xC3\xA9t\xC3\xA9\n0,1,2,3,4\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Csv(c.Graph, c.Low, c.High), c.Text);
    }
}

// Values of every kind, many rows: the file in pieces, read back to the same doubles.
struct VisibleDataReadBack : ::testing::Test {
    TScratchDir Dir;
    std::vector<std::vector<double>> Values{{}, {}, {}};

    void SetUp() override {
        std::mt19937_64 random(25);
        std::uniform_real_distribution<double> uniform(-1e6, 1e6);
        const double special[] = {0.0,    -0.0,   DBL_MAX, -DBL_MAX, DBL_MIN,
                                  5e-324, 1e-310, 1.0 / 3, 1e22,     123456.789};
        for (std::size_t k = 0; k < 60000; ++k) {
            Values[0].push_back(double(k) * 0.001);
            Values[1].push_back(k < std::size(special) ? special[k] : uniform(random));
            // Any sign and mantissa, any exponent of a finite double.
            const std::uint64_t bits =
                (random() & ~(std::uint64_t{0x7FF} << 52)) | (std::uint64_t{random() % 2047} << 52);
            Values[2].push_back(std::bit_cast<double>(bits));
        }
    }
    // The samples from `first` on that the file holds: every column's values [first, last).
    std::vector<std::vector<double>> Expected(std::size_t first, std::size_t last) const {
        std::vector<std::vector<double>> expected;
        for (const auto& column : Values) {
            expected.emplace_back(column.begin() + std::ptrdiff_t(first),
                                  column.begin() + std::ptrdiff_t(last));
        }
        return expected;
    }
    TGraph Graph() const { return GraphOf({"t", "a", "b"}, Values, {{0, 1}, {0, 2}}); }
};

TEST_F(VisibleDataReadBack, TheProjectsLoaderReadsTheSameDoubles) {
    const std::string path = QFile::encodeName(Dir.Path("visible.csv")).toStdString();
    ASSERT_EQ(WriteVisibleDataFile(Graph(), 1.0, 59.0, path), 0);
    const QByteArray bytes = FileContent(Dir.Path("visible.csv"));
    ASSERT_GT(bytes.size(), 1 << 21) << "written in several pieces";
    // The loader reads white space: the commas become blanks, the numbers stay as written.
    std::string text = bytes.toStdString();
    std::replace(text.begin(), text.end(), ',', ' ');
    const TLoadResult loaded = ParseColumnTextSequential(text);
    ASSERT_EQ(loaded.Status, TLoadStatus::Ok) << loaded.Detail;
    EXPECT_EQ(loaded.Store.Names, (std::vector<std::string>{"t", "a", "b"}));
    const std::vector<std::vector<double>> expected = Expected(1000, 59001);
    ASSERT_EQ(loaded.Store.Columns.size(), 3u);
    for (std::size_t c = 0; c < 3; ++c) {
        const std::span<const double> read = loaded.Store.Columns[c].Values();
        ASSERT_EQ(read.size(), expected[c].size()) << c;
        for (std::size_t k = 0; k < read.size(); ++k) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(read[k]),
                      std::bit_cast<std::uint64_t>(expected[c][k]))
                << "column " << c << ", row " << k;
        }
    }
}

TEST_F(VisibleDataReadBack, PythonsCsvModuleReadsTheSameDoubles) {
    const QString python = QStandardPaths::findExecutable("python3");
    ASSERT_FALSE(python.isEmpty()) << "python3 is one of the test's tools (tools/deps.sh)";
    std::vector<std::vector<double>> values = Values;
    // A column one sample short: its field of the last row is empty.
    values[2].pop_back();
    const TGraph graph = GraphOf({"t", "a,1", "b"}, values, {{0, 1}, {0, 2}});
    const std::string path = QFile::encodeName(Dir.Path("visible.csv")).toStdString();
    ASSERT_EQ(WriteVisibleDataFile(graph, 0, 1e9, path), 0);
    // Each field as the bits of the double Python reads, "-" for an empty one.
    const char* script = R"(
import csv, struct, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
print("|".join(rows[0]))
for row in rows[1:]:
    print(" ".join(struct.pack(">d", float(x)).hex() if x else "-" for x in row))
)";
    QProcess process;
    process.start(python, {"-c", script, Dir.Path("visible.csv")});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    ASSERT_EQ(lines.size(), qsizetype(Values[0].size() + 2));
    EXPECT_EQ(lines[0], "t|a,1|b");
    for (std::size_t k = 0; k < Values[0].size(); ++k) {
        std::string expected;
        for (std::size_t c = 0; c < 3; ++c) {
            char bits[17] = "-";
            if (k < values[c].size()) {
                std::snprintf(
                    bits, sizeof bits, "%016llx",
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(values[c][k])));
            }
            if (c > 0) {
                expected += ' ';
            }
            expected += bits;
        }
        ASSERT_EQ(lines[qsizetype(k) + 1].toStdString(), expected) << "row " << k;
    }
}

// Seconds of a time of Christmas 2026, UTC.
double Christmas(int hour, int minute, double second) {
    return static_cast<double>(DaysFromCivil(2026, 12, 25) * 86'400 + hour * 3600 + minute * 60) +
           second;
}

// Dates leave as ISO 8601 as the file wrote them, and Python's datetime reads them back to the
// instant each stands for.
TEST(VisibleData, DatesAreWrittenInIso8601ThatPythonReadsBack) {
    const TGraph graph = OneCurveGraph(DataFileOfText("t,v\n2026-12-25T14:03:17+01:00,1\n"
                                                      "2026-12-25T15:10:00.25+01:00,2\n"
                                                      "2026-12-25T16:47:52.5+01:00,3\n"),
                                       0, 1);
    const TView full = FullViewOf(graph.Curves);
    const std::string text = Csv(graph, full.XMin, full.XMax);
    EXPECT_EQ(text,
              "t,v\n2026-12-25T14:03:17.00+01:00,1\n2026-12-25T15:10:00.25+01:00,2\n"
              "2026-12-25T16:47:52.50+01:00,3\n");
    const QString python = QStandardPaths::findExecutable("python3");
    ASSERT_FALSE(python.isEmpty()) << "python3 is one of the test's tools (tools/deps.sh)";
    const char* script = R"(
import csv, io, sys
from datetime import datetime
rows = list(csv.reader(io.StringIO(sys.argv[1])))
for row in rows[1:]:
    print(repr(datetime.fromisoformat(row[0]).timestamp()))
)";
    QProcess process;
    process.start(python, {"-c", script, QString::fromStdString(text)});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].toDouble(), Christmas(13, 3, 17));
    EXPECT_EQ(lines[1].toDouble(), Christmas(14, 10, 0.25));
    EXPECT_EQ(lines[2].toDouble(), Christmas(15, 47, 52.5));
}

class TTestApp : public TApplication {
  public:
    TTestApp() : TApplication("plotix") {}

  protected:
    void InitMainWindow() override {}
};

struct ExportData : ::testing::Test {
    TTestApp App;
    TScratchDir Dir;
    TGraphFixture Graph;

    // v = 10 t for t = 0..4, on the view 1..3.
    TChildGraphWindow& Open() {
        auto& w = Graph.Open(Column({0, 1, 2, 3, 4}), Column({0, 10, 20, 30, 40}));
        Probe(w).View = {1, 0, 3, 40};
        return w;
    }
    TExportUser Run(TChildGraphWindow& w, const QString& path, bool replace = true) {
        TExportUser user;
        user.Path = path;
        user.Replace = replace;
        TExportHook hook(user);
        EXPECT_TRUE(w.Dispatch(TEventKey::Command(CM_FILEEXPORTDATA)));
        return user;
    }
};

TEST_F(ExportData, TheDialogOffersACsvFileNamedAfterTheColumn) {
    TChildGraphWindow& w = Open();
    const TExportUser user = Run(w, Dir.Path("mesures"));
    ASSERT_TRUE(user.Dialog);
    EXPECT_EQ(user.Dialog->Title, QString::fromUtf8("Exporter les données visibles"));
    EXPECT_FALSE(user.Dialog->Native);
    EXPECT_EQ(user.Dialog->Filters, QStringList{"Fichiers CSV (*.csv)"});
    EXPECT_EQ(user.Dialog->File, QStringLiteral("v.csv"));
    EXPECT_TRUE(user.Boxes.empty());
    EXPECT_EQ(Dir.Entries(), QStringList{"mesures.csv"}) << "the filter's extension is added";
    EXPECT_EQ(FileContent(Dir.Path("mesures.csv")), QByteArray("t,v\n1,10\n2,20\n3,30\n"));
}

TEST_F(ExportData, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    TChildGraphWindow& w = Open();
    const QString path = Dir.Path("v.csv");
    WritePrevious(path);
    TExportUser user = Run(w, path, false);
    ASSERT_EQ(user.Boxes.size(), 1u);
    EXPECT_EQ(user.Boxes[0].Title, QString::fromUtf8("Exporter les données visibles"));
    EXPECT_EQ(user.Boxes[0].Text, ReplaceQuestion(path));
    EXPECT_EQ(FileContent(path), QByteArray("previous"));
    user = Run(w, path);
    EXPECT_EQ(user.Boxes.size(), 1u);
    EXPECT_EQ(FileContent(path), QByteArray("t,v\n1,10\n2,20\n3,30\n"));
    EXPECT_EQ(Dir.Entries(), QStringList{"v.csv"}) << "nothing left beside it";
}

TEST_F(ExportData, AFileThatCannotBeWrittenIsReported) {
    TChildGraphWindow& w = Open();
    const QString path = Dir.Path("gone/v.csv");
    ASSERT_TRUE(QDir(Dir.Path("")).mkdir("gone"));
    TExportUser user;
    user.Path = path;
    user.BeforeAccept = [&] { QDir(Dir.Path("")).rmdir("gone"); };
    {
        TExportHook hook(user);
        w.Dispatch(TEventKey::Command(CM_FILEEXPORTDATA));
    }
    ASSERT_EQ(user.Boxes.size(), 1u);
    EXPECT_EQ(user.Boxes[0].Text, QString::fromUtf8("Impossible d'écrire le fichier ") + path +
                                      QString::fromUtf8(" : le répertoire n'existe pas"));
    EXPECT_EQ(user.Boxes[0].Title, QString::fromUtf8("Erreur d'écriture"));
    EXPECT_TRUE(Dir.Entries().isEmpty());
}

}  // namespace

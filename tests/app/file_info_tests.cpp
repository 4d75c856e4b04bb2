// "Informations sur le fichier...": how the active graph's file was read, shown as --info tells
// it, and the file read again with the options the user gives.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/FileFollower.h"
#include "dialogs/FileInfoDialog.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

std::vector<double> Values(const TDdoubleColl& column) {
    const auto values = column.Values();
    return {values.begin(), values.end()};
}

QWidget* ControlOf(QDialog& dialog, int id) {
    auto* owner = static_cast<TDialog*>(TWindow::FromHandle(&dialog));
    return owner ? owner->GetTemplateControl(id) : nullptr;
}

// What the information dialog showed: its caption, its format line and its table, headings
// first, each row's cells joined by tabs.
struct TShownFacts {
    QString Caption;
    QString Format;
    Qt::TextFormat FormatKind = Qt::AutoText;
    QStringList Rows;
};

TModalScript::TStep ReadFacts(TShownFacts& shown) {
    return [&shown](QDialog& dialog) {
        shown.Caption = dialog.windowTitle();
        if (auto* label = qobject_cast<QLabel*>(ControlOf(dialog, 101))) {
            shown.Format = label->text();
            shown.FormatKind = label->textFormat();
        }
        const auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("columns"));
        ASSERT_NE(table, nullptr);
        QStringList headings;
        for (int j = 0; j < table->columnCount(); ++j) {
            headings << table->horizontalHeaderItem(j)->text();
        }
        shown.Rows << headings.join(QLatin1Char('\t'));
        for (int i = 0; i < table->rowCount(); ++i) {
            QStringList cells;
            for (int j = 0; j < table->columnCount(); ++j) {
                cells << table->item(i, j)->text();
            }
            shown.Rows << cells.join(QLatin1Char('\t'));
        }
    };
}

// The facts of a delimited file and of one in the original format, the names shown as written,
// markup included; the command is there only while a graph window is active.
TEST(FileInfo, TheDialogShowsHowTheActiveGraphsFileWasRead) {
    struct TCase {
        const char* Name;
        const char* Bytes;
        QString Format;
        QStringList Rows;
    };
    const TCase cases[] = {
        {"mesures.csv",
         "Date;Time;Tension;état\n16/12/2006;17:24:00;1,5;OK\n16/12/2006;17:25:00;;OK\n",
         QStringLiteral("Format : séparateur « ; », décimale « , », en-tête ligne 1"),
         {QStringLiteral("colonne\ttype\tvaleurs\tmanquantes\tmin\tmax"),
          QStringLiteral("Date Time\tdate\t2\t0\t2006-12-16T17:24:00\t2006-12-16T17:25:00"),
          QStringLiteral("Tension\tnombre\t1\t1\t1.5\t1.5"),
          QStringLiteral("état\ttexte\t2\t0\t-\t-")}},
        {"essai.txt",
         "t <b>v</b>\n0 1\n1 2.5\n",
         QStringLiteral("Format : d'origine (noms sur la première ligne, nombres séparés par des "
                        "blancs)"),
         {QStringLiteral("colonne\ttype\tvaleurs\tmanquantes\tmin\tmax"),
          QStringLiteral("t\tnombre\t2\t0\t0\t1"),
          QStringLiteral("<b>v</b>\tnombre\t2\t0\t1\t2.5")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDataDir dir;
        const std::string path = dir.Write(c.Name, c.Bytes);
        TStartedApp plotix({path});
        ASSERT_NE(plotix.ActiveGraph(), nullptr);
        EXPECT_TRUE(plotix.Frame().IsCommandHandled(CM_FILEINFO));
        TShownFacts shown;
        TModalScript script({ReadFacts(shown)});
        plotix.Command(CM_FILEINFO);
        EXPECT_EQ(script.DialogsRun, 1);
        EXPECT_EQ(shown.Caption,
                  QStringLiteral("Informations sur le fichier ") + QString::fromStdString(path));
        EXPECT_EQ(shown.Format, c.Format);
        EXPECT_EQ(shown.FormatKind, Qt::PlainText);
        EXPECT_EQ(shown.Rows, c.Rows);
        EXPECT_TRUE(script.Boxes.empty());
    }
    TStartedApp empty({"--open"});
    EXPECT_FALSE(empty.Frame().IsCommandHandled(CM_FILEINFO));
}

// plotix showing one file, and the information dialog run to read it again with the options a
// step gives.
class TReadAgain {
  public:
    explicit TReadAgain(const std::string& bytes)
        : Path(Dir.Write("data.txt", bytes)), Plotix({Path}) {}

    // Runs "Relire..." with `separator` and `decimal` (entries of their lists) and `header`,
    // then waits until the file is read.
    void Run(int separator, int decimal, const QString& header) {
        Script.reset();  // its hook goes before the next one comes
        Script = std::make_unique<TModalScript>(std::vector<TModalScript::TStep>{
            [](QDialog& dialog) { ButtonOf(dialog, 102)->click(); },
            [=](QDialog& dialog) {
                Pick(*ComboOf(dialog, 101), separator);
                Pick(*ComboOf(dialog, 102), decimal);
                qobject_cast<QLineEdit*>(ControlOf(dialog, 103))->setText(header);
                ButtonOf(dialog, 1)->click();
            }});
        Plotix.Command(CM_FILEINFO);
        RunEventsUntil([this] { return !Plotix.Files().Opening(); });
    }
    QString Status() { return Plotix.Window().statusBar()->currentMessage(); }

    TDataDir Dir;
    std::string Path;
    TStartedApp Plotix;
    std::unique_ptr<TModalScript> Script;
};

// The separators' entries: virgule, point-virgule, tabulation, barre, blancs; the decimals':
// point, virgule.
constexpr int kTab = 2;
constexpr int kComma = 0;
constexpr int kPoint = 0;

// A file the original format took, read again as the tab-separated table it is: the windows
// whose columns are gone keep their data and the status bar names them; the file is followed
// in the new layout from then on.
TEST(FileInfo, ReadAgainWithAForcedSeparatorChangesTheColumns) {
    TReadAgain plotix("t\tx y\n0\t1\n1\t2\n");
    const std::vector<TChildGraphWindow*> graphs = plotix.Plotix.Graphs();
    ASSERT_EQ(graphs.size(), 2u);  // x and y against t
    const std::shared_ptr<const TDataFile> before = Probe(*graphs[0]).File;
    plotix.Run(kTab, kPoint, QStringLiteral("1"));
    EXPECT_TRUE(plotix.Script->Boxes.empty());
    const std::shared_ptr<const TDataFile> reread = plotix.Plotix.Client().CurrentFile();
    ASSERT_NE(reread, before);
    ASSERT_EQ(reread->ColumnCount(), 2u);
    EXPECT_EQ(reread->ColumnName(1), "x y");
    EXPECT_EQ(reread->Reading().Forced, (TDialectChoice{'\t', '.', 1}));
    EXPECT_EQ(Values(reread->Column(1)), (std::vector<double>{1, 2}));
    EXPECT_EQ(Probe(*graphs[0]).File, before);
    EXPECT_TRUE(plotix.Status().contains(QStringLiteral(" a changé de colonnes : ")))
        << plotix.Status().toStdString();

    std::FILE* file = std::fopen(plotix.Path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fputs("2\t3\n", file);
    std::fclose(file);
    TFileFollower& follower = Probe(plotix.Plotix.Files()).NewestFollower();
    follower.Check();
    RunEventsUntil([&] { return follower.Idle(); });
    EXPECT_EQ(plotix.Plotix.Client().CurrentFile(), reread);
    EXPECT_EQ(Values(reread->Column(1)), (std::vector<double>{1, 2, 3}));
}

// A reading the file refuses says why, as an open does, and changes nothing; options no file
// can be read with are refused in the dialog itself.
TEST(FileInfo, ARefusedReadAgainKeepsTheDataAndSaysWhy) {
    TReadAgain plotix("id;v,w\n1;2,5\n3;4,5\n");
    const std::shared_ptr<const TDataFile> before = plotix.Plotix.Client().CurrentFile();
    plotix.Run(kComma, kPoint, QStringLiteral("1"));
    ASSERT_EQ(plotix.Script->Boxes.size(), 1u);
    EXPECT_EQ(plotix.Script->Boxes[0].Caption, QStringLiteral("Erreur de lecture"));
    EXPECT_EQ(plotix.Script->Boxes[0].Text,
              QStringLiteral("Mauvais format du fichier ") + QString::fromStdString(plotix.Path) +
                  QStringLiteral("\nligne 2, colonne « id;v » : « 1;2 »"));
    EXPECT_EQ(plotix.Plotix.Client().CurrentFile(), before);
    EXPECT_EQ(Probe(*plotix.Plotix.Graphs()[0]).File, before);

    // The same mark twice, then a header line that is no number: the dialog says so and stays
    // open (the script leaves it, cancelled).
    for (const QString& header : {QStringLiteral("1"), QStringLiteral("deux")}) {
        SCOPED_TRACE(header.toStdString());
        const int decimal = header == QStringLiteral("1") ? 1 : kPoint;
        plotix.Run(kComma, decimal, header);
        ASSERT_EQ(plotix.Script->Boxes.size(), 1u);
        EXPECT_EQ(plotix.Script->Boxes[0].Caption, QStringLiteral("Erreur de selection"));
        EXPECT_EQ(plotix.Script->Boxes[0].Text,
                  header == QStringLiteral("1")
                      ? QStringLiteral("Le séparateur et la décimale ne peuvent être le même "
                                       "caractère")
                      : QStringLiteral("Ligne d'en-tête incorrecte : deux (un numéro de ligne, 0 "
                                       "pour aucune)"));
        EXPECT_EQ(plotix.Plotix.Client().CurrentFile(), before);
    }
}

}  // namespace

// Opening files once the program runs: "Ouvrir..." through its dialog, and files dropped on the
// main window. Each opens as the start-up's file does; one that cannot be read changes nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "framework/CommandIds.h"
#include "framework/MetaFile.h"

namespace {

// What the open dialog showed, and the user's choice of `path`.
struct TOpenUser {
    explicit TOpenUser(std::string path) : Path(std::move(path)) {}
    TModalScript::TStep Step() {
        return [this](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(dialog, nullptr);
            Title = dialog->windowTitle();
            Directory = dialog->directory().absolutePath();
            Filters = dialog->nameFilters();
            Native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
            dialog->selectFile(QString::fromStdString(Path));
            static_cast<QDialog*>(dialog)->accept();
        };
    }
    std::string Path;
    QString Title, Directory;
    QStringList Filters;
    bool Native = true;
};

void WaitForOpens(TStartedApp& plotix) {
    RunEventsUntil([&plotix] { return !plotix.Files().Opening(); });
    QCoreApplication::processEvents();
}

TEST(Open, OuvrirOpensTheFileBesideTheWindowsOfTheFirst) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("first.txt", "t a\n0 1\n1 3\n2 -2\n3 5\n")});
    TMDIGraphWindow& client = plotix.Client();
    const std::vector<TChildGraphWindow*> firstWindows = plotix.Graphs();
    ASSERT_EQ(firstWindows.size(), 1u);
    const std::vector<TGdiRecord> firstPicture = RecordPaint(*firstWindows[0]);
    const std::weak_ptr<const TDataFile> first = client.CurrentFile();

    TOpenUser user(dir.Write("second.dat", "u b c\n5 6 7\n8 9 10\n"));
    TModalScript script({user.Step()});
    plotix.Command(CM_FILEOPEN);
    WaitForOpens(plotix);

    EXPECT_TRUE(script.Boxes.empty());
    EXPECT_EQ(user.Title, QStringLiteral("Ouvrir un fichier de données"));
    EXPECT_EQ(user.Filters,
              (QStringList{"Fichiers de données (*.txt *.dat)", "Tous les fichiers (*)"}));
    EXPECT_FALSE(user.Native);
    EXPECT_EQ(user.Directory,
              QFileInfo(QString::fromStdString(dir.PathOf("first.txt"))).absolutePath());
    EXPECT_EQ(plotix.Window().windowTitle(),
              QStringLiteral("Tracé des courbes de ") + QString::fromStdString(user.Path));
    EXPECT_EQ(client.CurrentFile()->FileName(), user.Path);
    ASSERT_EQ(client.ColumnCount(), 3);
    const std::vector<TChildGraphWindow*> graphs = plotix.Graphs();
    // With two files open, each window names its own.
    EXPECT_EQ(Captions(graphs), (QStringList{"a / t \u2014 first.txt", "b / u \u2014 second.dat",
                                             "c / u \u2014 second.dat"}));
    EXPECT_EQ(plotix.ActiveGraph(), graphs.back());

    // The client holds the second file only; the first window keeps its own and draws it as
    // before.
    ASSERT_FALSE(first.expired());
    EXPECT_NE(client.CurrentFile(), first.lock());
    EXPECT_EQ(Probe(*graphs[0]).File, first.lock());
    EXPECT_TRUE(RecordPaint(*graphs[0]) == firstPicture);
    EXPECT_EQ(graphs[0]->XData().GetItemsInContainer(), 4u);
}

TEST(Open, AFileThatCannotBeReadChangesNothingAndTheProgramGoesOn) {
    TDataDir dir;
    const std::string path = dir.Write("first.txt", "t a\n0 1\n1 3\n");
    TStartedApp plotix({path});
    TMDIGraphWindow& client = plotix.Client();
    const std::shared_ptr<const TDataFile> before = client.CurrentFile();
    const QString title = plotix.Window().windowTitle();
    struct TCase {
        const char* What;
        std::string Path;
        QString Text;
    };
    const std::string bad = dir.Write("bad.txt", "t a\n0 1.2.3\n");
    const std::string missing = dir.PathOf("missing.txt");
    const TCase cases[] = {
        {"refused", bad,
         QStringLiteral("Mauvais format du fichier ") + QString::fromStdString(bad)},
        {"missing", missing,
         QStringLiteral("Fichier ") + QString::fromStdString(missing) +
             QStringLiteral(" introuvable")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TModalScript script;
        client.OpenFile(c.Path);
        WaitForOpens(plotix);
        ASSERT_EQ(script.Boxes.size(), 1u);
        EXPECT_EQ(script.Boxes[0].Text, c.Text);
        EXPECT_EQ(script.Boxes[0].Caption, QStringLiteral("Erreur de lecture"));
        EXPECT_FALSE(plotix.App().StartupEnded());
        EXPECT_TRUE(plotix.Window().isVisible());
        EXPECT_EQ(client.CurrentFile(), before);
        EXPECT_EQ(client.CurrentFile()->FileName(), path);
        EXPECT_EQ(plotix.Window().windowTitle(), title);
        EXPECT_EQ(plotix.Graphs().size(), 1u);
    }
}

TEST(Open, FilesDroppedOnTheFrameOpenInTurn) {
    TDataDir dir;
    TStartedApp plotix({dir.Write("first.txt", "t a\n0 1\n")});
    const std::string second = dir.Write("second.txt", "t b\n0 2\n1 4\n");
    const std::string third = dir.Write("third.txt", "s c d\n0 2 3\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(second)),
                  QUrl(QStringLiteral("https://example.org/remote.txt")),
                  QUrl::fromLocalFile(QString::fromStdString(third))});
    // As the window system delivers it: to the main window, the one part of it taking drops.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&plotix.Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&plotix.Window(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    TModalScript script;
    WaitForOpens(plotix);
    EXPECT_TRUE(script.Boxes.empty());
    EXPECT_EQ(Captions(plotix.Graphs()),
              (QStringList{"a / t \u2014 first.txt", "b / t \u2014 second.txt",
                           "c / s \u2014 third.txt", "d / s \u2014 third.txt"}));
    EXPECT_EQ(plotix.Window().windowTitle(),
              QStringLiteral("Tracé des courbes de ") + QString::fromStdString(third));

    // Nothing local: not taken.
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/remote.txt"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &remote, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(&plotix.Window(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

}  // namespace

// The Ouvrir and Exporter file dialogs speak French in every text they show: their own texts,
// Qt's, and the list's columns (a folder's type, a file's size, type and date).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeView>

#include "AppTestSupport.h"
#include "framework/CommandIds.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// Everything the dialog shows as text: titles, labels, buttons and their tips, the lists'
// headers and every cell of the list of files once the folder is read.
QStringList ShownTexts(QFileDialog& dialog) {
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* l : dialog.findChildren<QLabel*>()) {
        texts << l->text();
    }
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        texts << b->text() << b->toolTip();
    }
    for (const QComboBox* c : dialog.findChildren<QComboBox*>()) {
        for (int i = 0; i < c->count(); ++i) {
            texts << c->itemText(i);
        }
    }
    auto* view = dialog.findChild<QTreeView*>();
    EXPECT_NE(view, nullptr);
    // The side bar's places.
    for (const QAbstractItemView* list : dialog.findChildren<QAbstractItemView*>()) {
        if (list != view && list->model()) {
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                texts << list->model()->index(r, 0).data().toString();
            }
        }
    }
    if (!view) {
        return texts;
    }
    QAbstractItemModel* model = view->model();
    const QModelIndex folder = view->rootIndex();
    // The folder is read on Qt's own thread; its rows come as events.
    RunEventsUntil([&] { return model->rowCount(folder) >= 2; });
    for (int c = 0; c < model->columnCount(folder); ++c) {
        texts << model->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < model->rowCount(folder); ++r) {
            texts << model->index(r, c, folder).data().toString();
        }
    }
    return texts;
}

TEST(FileDialogs, OuvrirAndExporterSpeakFrench) {
    TDataDir dir;
    const std::string data = dir.Write("mesure.txt", "t x\n0 1\n1 2\n");
    dir.Write("graphe.png", "");
    const QString folder = QString::fromStdString(dir.PathOf(""));
    ASSERT_TRUE(QDir(folder).mkdir("essais"));
    const QString date =
        QLocale(QLocale::French, QLocale::France)
            .toString(QFileInfo(folder + "essais").lastModified(), QLocale::ShortFormat);
    TStartedApp plotix({data});
    struct TCase {
        const char* What;
        uint Command;
        // The list's cells of the file the dialog's first filter shows.
        const char* Size;
        const char* Type;
    };
    const TCase cases[] = {
        {"Ouvrir", CM_FILEOPEN, "12 octets", "document texte brut"},
        {"Exporter", CM_FILEEXPORT, "0 octets", "image PNG"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        QStringList texts;
        TModalScript script({[&](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(folder);
            dialog->setViewMode(QFileDialog::Detail);
            texts = ShownTexts(*dialog);
        }});
        plotix.Command(c.Command);
        ASSERT_EQ(script.DialogsRun, 1);
        const std::string all = texts.join('|').toStdString();
        for (const QString& french :
             {QStringLiteral("Dossier"), QString::fromUtf8(c.Size), QString::fromUtf8(c.Type), date,
              QStringLiteral("Taille"), QStringLiteral("Annuler")}) {
            EXPECT_TRUE(texts.contains(french)) << french.toStdString() << " in " << all;
        }
        for (const char* english :
             {"Folder", "bytes", "plain text document", "PNG image", "Size", "Date Modified",
              "Cancel", "Open", "Save", "Look in:", "File name:", "Files of type:", "Back",
              "Forward", "Parent Directory", "Create New Folder", "List View", "Detail View",
              "Computer"}) {
            EXPECT_EQ(all.find(english), std::string::npos) << english << " in " << all;
        }
    }
}

}  // namespace

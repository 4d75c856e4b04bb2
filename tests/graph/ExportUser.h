// A user working the save dialog of an export and answering its message boxes, for the tests of
// "Exporter..." and "Exporter les données visibles...".
#pragma once

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSize>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ScopedModalHook.h"

// What the user does in the save dialog: `filter` chosen when given, `path` typed, `size` typed
// in a picture's size fields when given; and what the dialogs showed. Message boxes are logged
// and answered with `replace` for the question.
struct TExportUser {
    QString Path;
    QString Filter;
    std::optional<QSize> Size;
    bool Cancel = false;  // the dialog's Annuler instead of its Enregistrer
    bool Replace = true;
    std::function<void()> BeforeAccept;

    struct TSeen {
        QString Title, Directory, File;
        QStringList Filters;
        bool Native = true;
        QString Filter;
        // A picture's size fields: the size offered, and the unit and scale shown once the
        // user's size is typed.
        std::optional<QSize> Size;
        QString Scale;
    };
    std::optional<TSeen> Dialog;
    struct TBox {
        QString Text, Title;
    };
    std::vector<TBox> Boxes;
};

class TExportHook : public TScopedModalHook {
  public:
    explicit TExportHook(TExportUser& user)
        : TScopedModalHook([&user](QDialog& d) {
              if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                  // As read: without the zero-width marks where a long name may wrap.
                  user.Boxes.push_back({box->text().remove(QChar(0x200B)), box->windowTitle()});
                  QAbstractButton* answer =
                      box->button(user.Replace ? QMessageBox::Yes : QMessageBox::No);
                  if (answer) {
                      answer->click();
                  } else {
                      box->accept();
                  }
              } else if (auto* dialog = qobject_cast<QFileDialog*>(&d)) {
                  const QStringList files = dialog->selectedFiles();
                  auto* width = dialog->findChild<QSpinBox*>("pictureWidth");
                  auto* height = dialog->findChild<QSpinBox*>("pictureHeight");
                  user.Dialog = TExportUser::TSeen{
                      dialog->windowTitle(),
                      dialog->directory().absolutePath(),
                      files.isEmpty() ? QString() : QFileInfo(files[0]).fileName(),
                      dialog->nameFilters(),
                      !dialog->testOption(QFileDialog::DontUseNativeDialog),
                      dialog->selectedNameFilter(),
                      width && height ? std::optional(QSize(width->value(), height->value()))
                                      : std::nullopt,
                      {}};
                  if (!user.Filter.isEmpty()) {
                      dialog->selectNameFilter(user.Filter);
                  }
                  dialog->selectFile(user.Path);
                  if (user.Size && width && height) {
                      // Typed as a user does, each field's text replaced.
                      for (const auto& [field, value] : {std::pair(width, user.Size->width()),
                                                         std::pair(height, user.Size->height())}) {
                          field->selectAll();
                          QTest::keyClicks(field, QString::number(value));
                      }
                  }
                  if (auto* scale = dialog->findChild<QLabel*>("pictureScale")) {
                      user.Dialog->Scale = scale->text();
                  }
                  if (user.BeforeAccept) {
                      user.BeforeAccept();
                  }
                  if (user.Cancel) {
                      dialog->reject();
                      return;
                  }
                  // The dialog's own accept, which checks the name as the OK button does.
                  static_cast<QDialog*>(dialog)->accept();
              }
          }) {}
};

// Writes "previous" to `path`, the file that an export must not replace unasked.
inline void WritePrevious(const QString& path) {
    QFile previous(path);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("previous");
}

// The question asked before an existing file is replaced.
inline QString ReplaceQuestion(const QString& path) {
    return QStringLiteral("Le fichier ") + path +
           QString::fromUtf8(" existe déjà. Voulez-vous le remplacer ?");
}

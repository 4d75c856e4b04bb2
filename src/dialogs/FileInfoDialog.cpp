#include "dialogs/FileInfoDialog.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <utility>

#include "dialogs/ReadAgainDialog.h"
#include "framework/Controls.h"

namespace {

// Where the table of the columns lies, in dialog units, between the format line and the buttons.
constexpr int kTableX = 7;
constexpr int kTableY = 30;
constexpr int kTableWidth = 316;
constexpr int kTableHeight = 126;

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TFileInfoDialog::TFileInfoDialog(TWindow* parent, const char* resourceName, const QString& fileName,
                                 std::string format, std::vector<std::vector<std::string>> rows,
                                 TDialectChoice current)
    : TDialog(parent, resourceName),
      FileName(fileName),
      Format(std::move(format)),
      Rows(std::move(rows)),
      Current(std::move(current)) {
    new TButton(this, 102);
}

void TFileInfoDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetCaption(QStringLiteral("Informations sur le fichier ") + FileName);
    // Texts of the file are shown as they are, never read as markup.
    if (auto* label = qobject_cast<QLabel*>(GetTemplateControl(101))) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setText(QStringLiteral("Format : ") + Utf8(Format));
    }
    QDialog* dialog = GetDialog();
    if (dialog == nullptr || Rows.empty()) {
        return;
    }
    auto* table = new QTableWidget(static_cast<int>(Rows.size() - 1),
                                   static_cast<int>(Rows.front().size()), dialog);
    table->setObjectName(QStringLiteral("columns"));
    table->setGeometry(MapDialogRect(kTableX, kTableY, kTableWidth, kTableHeight));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        for (std::size_t j = 0; j < Rows[i].size(); ++j) {
            auto* item = new QTableWidgetItem(Utf8(Rows[i][j]));
            if (i == 0) {
                table->setHorizontalHeaderItem(static_cast<int>(j), item);
            } else {
                table->setItem(static_cast<int>(i - 1), static_cast<int>(j), item);
            }
        }
    }
    table->resizeColumnsToContents();
    table->show();
}

void TFileInfoDialog::CmReadAgain() {
    TDialectChoice choice = Current;
    if (TReadAgainDialog(this, "DIALOG_RELIRE", choice).Execute() == IDOK) {
        Current = choice;
        EndDialog(ReadAgainResult);
    }
}

const TResponseEntry* TFileInfoDialog::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvNotify(102, BN_CLICKED, &TFileInfoDialog::CmReadAgain),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TDialog::Find(key);
}

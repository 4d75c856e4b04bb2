#include "framework/WindowList.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/Modal.h"

QString WindowEntryText(const QString& caption) {
    constexpr qsizetype limit = 80;
    if (caption.size() <= limit) {
        return caption;
    }
    qsizetype kept = limit - 1;
    if (caption[kept - 1].isHighSurrogate()) {
        --kept;
    }
    return caption.left(kept) + QChar(0x2026);
}

int ChooseWindow(QWidget* parent, const QStringList& captions, int current) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Sélectionner une fenêtre"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("&Fenêtres ouvertes :"), &dialog);
    auto* list = new QListWidget(&dialog);
    label->setBuddy(list);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // Captions are the names of the data, shown as they are.
        list->addItem(QString::number(i + 1) + QLatin1Char(' ') + WindowEntryText(captions[i]));
    }
    if (current >= 0 && current < list->count()) {
        list->setCurrentRow(current);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    list->setFocus();
    if (ExecModal(dialog) != IDOK) {
        return -1;
    }
    return list->currentRow();
}

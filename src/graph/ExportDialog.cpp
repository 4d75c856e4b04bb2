#include "graph/ExportDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <new>

#include "framework/FileDialog.h"
#include "framework/FileReplace.h"
#include "framework/Modal.h"
#include "graph/GraphWindow.h"
#include "resources/Messages.h"

namespace {

// The directory of the last export, for every window: the next one starts there.
QString& LastDirectory() {
    static QString directory = QDir::currentPath();
    return directory;
}

QWidget* DialogOwner(TChildGraphWindow& window) {
    return window.GetHandle() ? window.GetHandle()->window() : nullptr;
}

}  // namespace

QString AskSaveName(TChildGraphWindow& window, const QString& title,
                    std::span<const TSaveFilter> filters, const QString& name, std::size_t selected,
                    const std::function<void(QFileDialog&)>& addFields) {
    QFileDialog dialog(DialogOwner(window), title, LastDirectory());
    UseFrenchFileDialog(dialog);
    // Asked by the caller, once the name is final, through the modal entry.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList names;
    for (const TSaveFilter& filter : filters) {
        names << QString::fromUtf8(filter.Filter);
    }
    dialog.setNameFilters(names);
    if (selected < filters.size()) {
        dialog.selectNameFilter(names[qsizetype(selected)]);
    }
    dialog.selectFile(name);
    if (addFields) {
        addFields(dialog);
    }
    if (ExecModal(dialog) != IDOK || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    QString chosen = dialog.selectedFiles().constFirst();
    if (QFileInfo(chosen).suffix().isEmpty() && !filters.empty()) {
        const qsizetype filter = names.indexOf(dialog.selectedNameFilter());
        chosen += QStringLiteral(".") +
                  QString::fromLatin1(filters[filter < 0 ? 0 : std::size_t(filter)].Extension);
    }
    return chosen;
}

bool MayWrite(TChildGraphWindow& window, const QString& title, const QString& path) {
    const QFileInfo target(path);
    if (!target.exists() && !target.isSymLink()) {
        return true;
    }
    QMessageBox box(DialogOwner(window));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(title);
    box.setText(QStringLiteral("Le fichier ") + path +
                QStringLiteral(" existe déjà. Voulez-vous le remplacer ?"));
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.addButton(QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    ExecModal(box);
    return box.clickedButton() == yes;
}

void RememberExportDirectory(const QString& path) {
    LastDirectory() = QFileInfo(path).absolutePath();
}

void WriteReporting(TChildGraphWindow& window, const std::string& path,
                    const std::function<int()>& write) {
    try {
        if (const int error = write(); error != 0) {
            window.MessageBox(WriteErrorText(path, error), WriteErrorCaption(),
                              MB_OK | MB_ICONHAND);
        }
    } catch (const std::bad_alloc&) {
        window.MessageBox(OutOfMemoryText(), AllocationErrorCaption(), MB_OK | MB_ICONHAND);
    }
}

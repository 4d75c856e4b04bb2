// Opening more files once the program runs: "Ouvrir..." and files dropped on the main window.
// Each opens as the start-up's file does, one after the other.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QObject>
#include <QUrl>
#include <utility>

#include "app/MDIGraphWindow.h"
#include "framework/FileDialog.h"
#include "framework/Modal.h"
#include "framework/TextCodec.h"
#include "resources/Messages.h"

namespace {

bool HasLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) {
        return false;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return true;
        }
    }
    return false;
}

// On the main window: the drops onto any of its parts come to it, as none of them takes drops.
class TDropFilter : public QObject {
  public:
    TDropFilter(TMDIGraphWindow& client, QObject* parent) : QObject(parent), Client(client) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (HasLocalFile(drag->mimeData())) {
                    drag->acceptProposedAction();
                } else {
                    drag->ignore();
                }
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                if (!HasLocalFile(drop->mimeData())) {
                    drop->ignore();
                    return true;
                }
                drop->acceptProposedAction();
                // Files of other places (a web page's, a remote share's) are left out.
                for (const QUrl& url : drop->mimeData()->urls()) {
                    if (url.isLocalFile()) {
                        Client.OpenFile(QFile::encodeName(url.toLocalFile()).toStdString());
                    }
                }
                return true;
            }
            default:
                return QObject::eventFilter(watched, event);
        }
    }

  private:
    TMDIGraphWindow& Client;
};

}  // namespace

void TMDIGraphWindow::AcceptDroppedFiles() {
    QWidget* frame = GetHandle() ? GetHandle()->window() : nullptr;
    if (!frame) {
        return;
    }
    frame->setAcceptDrops(true);
    frame->installEventFilter(new TDropFilter(*this, frame));
}

void TMDIGraphWindow::CmFileOpen() {
    const std::shared_ptr<const TDataFile> current = CurrentFile();
    const QString last =
        current ? QFile::decodeName(QByteArray::fromStdString(current->FileName())) : QString();
    QFileDialog dialog(GetHandle() ? GetHandle()->window() : nullptr,
                       QStringLiteral("Ouvrir un fichier de données"),
                       last.isEmpty() ? QString() : QFileInfo(last).absolutePath());
    UseFrenchFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Fichiers de données (*.txt *.dat)"),
                           QStringLiteral("Tous les fichiers (*)")});
    if (ExecModal(dialog) != IDOK || dialog.selectedFiles().isEmpty()) {
        return;
    }
    OpenFile(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
}

void TMDIGraphWindow::OpenFile(std::string path) {
    Files.Open(path, [this, path](const TOpenFiles::TOpened& opened) { OnOpened(opened, path); });
}

void TMDIGraphWindow::OnOpened(const TOpenFiles::TOpened& opened, const std::string& path) {
    if (opened.Loading) {
        OpenStartupGraphs(opened.File);
        return;
    }
    if (!opened.File) {
        // The windows of a file whose load failed or was cancelled go: nothing else changes.
        CloseWindowsOf(opened.ShownWhileLoading);
        ReportOpenFailure(opened, path);
        return;
    }
    // A file open already keeps its windows, and a new graph of it opens from Graphes.
    if (opened.AlreadyOpen) {
        BringForward(opened.File);
    } else {
        ShowIgnoredColumns(*opened.File);
        if (!opened.ShownWhileLoading) {
            OpenStartupGraphs(opened.File);
        }
    }
}

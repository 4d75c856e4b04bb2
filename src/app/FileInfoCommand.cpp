// "Informations sur le fichier...": how the active graph's file was read, and reading it again
// with the options the user gives.
#include <string>

#include "app/FileFacts.h"
#include "app/MDIGraphWindow.h"
#include "dialogs/FileInfoDialog.h"
#include "framework/TextCodec.h"
#include "graph/CurveFeed.h"
#include "graph/GraphWindow.h"

namespace {

// The options a file was read with, all three set: what the user changes from.
TDialectChoice ReadWith(const TFileReading& reading) {
    if (!reading.Delimited) {
        return {' ', '.', 1};
    }
    return {reading.Dialect.Separator, reading.Dialect.Decimal, reading.HeaderLine};
}

}  // namespace

bool TMDIGraphWindow::FileGraphActive() const {
    if (dynamic_cast<const TChildGraphWindow*>(GetActiveMDIChild()) == nullptr) {
        return false;
    }
    // A table's curves come from its server: there is no file to tell of or read again.
    const std::shared_ptr<const TDataFile> file = OfferedFile();
    return file && !CurveSourceOf(*file);
}

void TMDIGraphWindow::CmFileInfo() {
    const std::shared_ptr<const TDataFile> file = OfferedFile();
    if (!file) {
        return;
    }
    const TFileFacts facts = FileFacts(*file);
    TFileInfoDialog dialog(this, "DIALOG_INFORMATIONS", DecodeText(file->FileName()), facts.Format,
                           facts.Rows, ReadWith(file->Reading()));
    if (dialog.Execute() != TFileInfoDialog::ReadAgainResult) {
        return;
    }
    const std::string path = file->FileName();
    Files.ReadAgain(path, dialog.Choice(), [this, path](const TOpenFiles::TOpened& opened) {
        if (!opened.File) {
            ReportOpenFailure(opened, path);
            return;
        }
        FilesShownChanged();
    });
}

// Opening a table: "Ouvrir une table ClickHouse...", and a table's address given to --open.
#include <QMessageBox>
#include <utility>

#include "app/LoadMessages.h"
#include "app/MDIGraphWindow.h"
#include "app/TableDialog.h"
#include "framework/Module.h"
#include "framework/TextCodec.h"
#include "resources/Messages.h"

namespace {

// The dialog's last choice, for the next time: never its password.
TTableChoice& LastChoice() {
    static TTableChoice choice;
    return choice;
}

}  // namespace

void TMDIGraphWindow::CmFileOpenTable() {
    TTableChoice choice = LastChoice();
    auto* dialog = new TTableDialog(this, choice);
    if (GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    TTableAddress address;
    QString error;
    if (!TableAddressOf(choice, address, error)) {
        return;  // the dialog only closes on an address that reads
    }
    const TCredentials credentials =
        ResolveCredentials(choice.User.empty() ? std::nullopt : std::optional(choice.User),
                           choice.Password.empty() ? std::nullopt : std::optional(choice.Password));
    choice.Password.clear();
    LastChoice() = std::move(choice);
    OpenTable(std::move(address), credentials);
}

void TMDIGraphWindow::OpenArgument(const std::string& argument) {
    if (!IsTableAddress(argument)) {
        OpenFile(argument);
        return;
    }
    TTableAddress address;
    QString error;
    if (!ParseTableAddress(argument, address, error)) {
        MessageBox(error, CallErrorCaption(), MB_OK | MB_ICONHAND);
        return;
    }
    OpenTable(std::move(address), ResolveCredentials({}, {}));
}

void TMDIGraphWindow::OpenTable(TTableAddress address, TCredentials credentials,
                                TTableSettings settings) {
    const QString shown = TableName(address);
    ShowStatus(QStringLiteral("Lecture de la table ") + shown + QStringLiteral("..."));
    Files.Tables().Open(std::move(address), std::move(credentials), settings,
                        [this](const TOpenTables::TOpened& opened) {
                            ShowStatus(QString());
                            if (!opened.Source) {
                                MessageBox(opened.Error, ReadErrorCaption(), MB_OK | MB_ICONHAND);
                                return;
                            }
                            Files.MakeNewest(opened.Source->Names());
                            OpenStartupGraphs(opened.Source->Names());
                        });
}

// "Ouvrir une table ClickHouse...": the server, the base and the table, the user and the password
// (masked; left empty, each is taken from the environment), then the time column and the columns
// to draw, offered from the server's list of the table's columns once it is read.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "remote/ClickHouseTable.h"

class QLabel;
class QListWidget;
class TComboBox;

// What the dialog asks for. The texts are as typed, in the system's 8-bit text.
struct TTableChoice {
    std::string Server = "localhost:8123";  // HOST[:PORT], or with clickhouse:// or https://
    std::string Database = "default";
    std::string Table;
    std::string User;
    std::string Password;
    // Chosen from the list read: the time column (empty: the table's first numeric column) and
    // the columns (none: every other numeric column).
    std::string TimeColumn;
    std::vector<std::string> Columns;
};

// The table that `choice` names, or false with the reason in French.
bool TableAddressOf(const TTableChoice& choice, TTableAddress& address, QString& error);

class TTableDialog : public TDialog {
  public:
    // Fills `choice` when the user accepts a choice that names a table.
    TTableDialog(TWindow* parent, TTableChoice& choice);
    ~TTableDialog() override;

    const TResponseEntry* Find(const TEventKey& key) const override;
    bool CanClose() override;

  protected:
    void SetupWindow() override;

    // "Lire les colonnes": the table's columns asked of the server, offered once they come.
    void CmReadColumns();

  private:
    void ColumnsRead(const TTableDescription& description);
    void Say(const QString& text);
    // The time column and the columns as chosen in the lists.
    void TakeColumns();

    TTableChoice& Choice;
    TTransferBuffer Fields;
    TComboBox* TimeCombo = nullptr;  // control 107, owned as a child
    // The drawable columns of the table, in its order, as offered.
    std::vector<std::string> Offered;
    // The client that reads the list, for as long as the dialog runs.
    std::unique_ptr<TClickHouseTable> Reading;
};

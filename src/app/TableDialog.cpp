#include "app/TableDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "framework/Controls.h"
#include "framework/Module.h"
#include "framework/TextCodec.h"

namespace {

// The controls of DIALOG_CLICKHOUSE.
enum : int {
    kServer = 101,
    kDatabase = 102,
    kTable = 103,
    kUser = 104,
    kPassword = 105,
    kReadColumns = 106,
    kTime = 107,
    kColumns = 108,
    kStatus = 109,
};

// Every byte but letters and digits written %XX, so that any name reads back as itself.
std::string Encoded(const std::string& name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= 'a' && byte <= 'z')) {
            out.push_back(c);
        } else {
            out += {'%', digits[byte >> 4], digits[byte & 15]};
        }
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

bool TableAddressOf(const TTableChoice& choice, TTableAddress& address, QString& error) {
    std::string server = Trimmed(choice.Server);
    if (!IsTableAddress(server)) {
        server = "clickhouse://" + server;
    }
    if (server.find('/', server.find("://") + 3) != std::string::npos) {
        error = QStringLiteral("Adresse de table incorrecte : HOTE:PORT attendu pour le serveur");
        return false;
    }
    std::string text = server + "/" + Encoded(choice.Database) + "." + Encoded(choice.Table);
    if (!choice.TimeColumn.empty()) {
        text += "?time=" + Encoded(choice.TimeColumn);
    }
    for (std::size_t i = 0; i < choice.Columns.size(); ++i) {
        if (i == 0) {
            text += choice.TimeColumn.empty() ? "?columns=" : "&columns=";
        } else {
            text += ',';
        }
        text += Encoded(choice.Columns[i]);
    }
    return ParseTableAddress(text, address, error);
}

TTableDialog::TTableDialog(TWindow* parent, TTableChoice& choice)
    : TDialog(parent, "DIALOG_CLICKHOUSE"), Choice(choice) {
    for (const int id : {kServer, kDatabase, kTable, kUser, kPassword}) {
        new TEdit(this, id);
    }
    TimeCombo = new TComboBox(this, kTime);
    Fields = {&Choice.Server, &Choice.Database, &Choice.Table, &Choice.User, &Choice.Password};
    SetTransferBuffer(&Fields);
}

TTableDialog::~TTableDialog() = default;

const TResponseEntry* TTableDialog::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvNotify(kReadColumns, BN_CLICKED, &TTableDialog::CmReadColumns),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TDialog::Find(key);
}

void TTableDialog::SetupWindow() {
    TDialog::SetupWindow();
    if (auto* password = qobject_cast<QLineEdit*>(GetTemplateControl(kPassword))) {
        password->setEchoMode(QLineEdit::Password);
    }
    if (auto* columns = qobject_cast<QListWidget*>(GetTemplateControl(kColumns))) {
        columns->setSelectionMode(QAbstractItemView::MultiSelection);
    }
}

void TTableDialog::Say(const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(GetTemplateControl(kStatus))) {
        label->setText(text);
    }
}

void TTableDialog::CmReadColumns() {
    TransferData(TTransferDirection::GetData);
    TTableChoice asked = Choice;
    asked.TimeColumn.clear();
    asked.Columns.clear();
    TTableAddress address;
    QString error;
    if (!TableAddressOf(asked, address, error)) {
        Say(error);
        return;
    }
    Say(QStringLiteral("Lecture des colonnes de la table ") + TableName(address) +
        QStringLiteral("..."));
    Reading = std::make_unique<TClickHouseTable>(
        address, ResolveCredentials(
                     Choice.User.empty() ? std::nullopt : std::optional(Choice.User),
                     Choice.Password.empty() ? std::nullopt : std::optional(Choice.Password)));
    Reading->ListColumns([this](TTableDescription description) { ColumnsRead(description); });
}

void TTableDialog::ColumnsRead(const TTableDescription& description) {
    auto* list = qobject_cast<QListWidget*>(GetTemplateControl(kColumns));
    TimeCombo->ClearList();
    if (list) {
        list->clear();
    }
    Offered.clear();
    if (!description.Error.isEmpty()) {
        Say(description.Error);
        return;
    }
    for (const TTableColumn& column : description.Catalogue) {
        if (column.Type.Drawable()) {
            Offered.push_back(column.Name);
            TimeCombo->AddString(column.Name);
            if (list) {
                list->addItem(DecodeText(column.Name));
            }
        }
    }
    if (Offered.empty()) {
        Say(QStringLiteral("La table ") + TableName(Reading->Address()) +
            QStringLiteral(" n'a pas de colonne numérique"));
        return;
    }
    TimeCombo->SetSelIndex(0);
    Say(QStringLiteral("Choisissez le temps et les colonnes (aucune : toutes les autres)"));
}

void TTableDialog::TakeColumns() {
    Choice.TimeColumn.clear();
    Choice.Columns.clear();
    if (Offered.empty()) {
        return;
    }
    const int time = TimeCombo->GetSelIndex();
    if (time >= 0 && std::size_t(time) < Offered.size()) {
        Choice.TimeColumn = Offered[std::size_t(time)];
    }
    if (auto* list = qobject_cast<QListWidget*>(GetTemplateControl(kColumns))) {
        for (int row = 0; row < list->count() && std::size_t(row) < Offered.size(); ++row) {
            if (list->item(row)->isSelected() && Offered[std::size_t(row)] != Choice.TimeColumn) {
                Choice.Columns.push_back(Offered[std::size_t(row)]);
            }
        }
    }
}

bool TTableDialog::CanClose() {
    TransferData(TTransferDirection::GetData);
    TakeColumns();
    TTableAddress address;
    QString error;
    if (!TableAddressOf(Choice, address, error)) {
        Say(error);
        return false;
    }
    return true;
}

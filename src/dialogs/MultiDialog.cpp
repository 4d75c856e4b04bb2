#include "dialogs/MultiDialog.h"

#include "framework/Controls.h"

TMultiDialog::TMultiDialog(TWindow* parent, const char* resourceName,
                           std::span<const std::string> columnNames, int columnCount,
                           TIntArray* selection)
    : TDialog(parent, resourceName),
      ColumnNames(columnNames),
      ColumnCount(columnCount),
      Selection(selection) {
    new TButton(this, 104);
    new TButton(this, 105);
    SelectedList = new TListBox(this, 103);
    ColumnCombo = new TComboBox(this, 102);
}

void TMultiDialog::SetupWindow() {
    TDialog::SetupWindow();
    Side().Setup();
}

const TResponseEntry* TMultiDialog::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvNotify(104, BN_CLICKED, &TMultiDialog::CmAdd),
        EvNotify(105, BN_CLICKED, &TMultiDialog::CmRemove),
        EvNotify(103, LBN_SELCHANGE, &TMultiDialog::LbnSelChange),
        EvNotify(102, CBN_SELCHANGE, &TMultiDialog::CbnSelChange),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TDialog::Find(key);
}

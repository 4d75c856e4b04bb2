#include "dialogs/MultiDialog.h"

#include "framework/Controls.h"

namespace {

// An offset is a number of a few characters.
constexpr uint OffsetTextLimit = 32;

}  // namespace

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

TMultiDialog::TMultiDialog(TWindow* parent, const char* resourceName, const TColumnChoice& choice,
                           TIntArray* selection, std::vector<std::string>* offsets)
    : TMultiDialog(parent, resourceName, choice.Names, static_cast<int>(choice.Names.size()),
                   selection) {
    Choice = &choice;
    Offsets = offsets;
    FileCombo = new TComboBox(this, 110);
    OffsetEdit = new TEdit(this, 111, OffsetTextLimit);
}

void TMultiDialog::SetupWindow() {
    TDialog::SetupWindow();
    Side().Setup();
    if (Choice) {
        ShowOffsetOfChosenFile();
    }
}

void TMultiDialog::KeepOffset() {
    if (OffsetFile >= 0 && static_cast<std::size_t>(OffsetFile) < Offsets->size()) {
        (*Offsets)[static_cast<std::size_t>(OffsetFile)] = OffsetEdit->GetText();
    }
}

void TMultiDialog::ShowOffsetOfChosenFile() {
    const int file = FileCombo->GetSelIndex();
    if (file == OffsetFile || file < 0 || static_cast<std::size_t>(file) >= Offsets->size()) {
        return;
    }
    KeepOffset();
    OffsetFile = file;
    OffsetEdit->SetText((*Offsets)[static_cast<std::size_t>(file)]);
}

void TMultiDialog::CmRemove() {
    Side().Remove();
    if (Choice) {
        ShowOffsetOfChosenFile();
    }
}

void TMultiDialog::LbnSelChange() {
    Side().ListSelChange();
    if (Choice) {
        ShowOffsetOfChosenFile();
    }
}

void TMultiDialog::CbnFileSelChange() {
    Side().FileSelChange();
    ShowOffsetOfChosenFile();
}

bool TMultiDialog::CanClose() {
    if (Choice) {
        KeepOffset();
    }
    return TDialog::CanClose();
}

const TResponseEntry* TMultiDialog::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvNotify(104, BN_CLICKED, &TMultiDialog::CmAdd),
        EvNotify(105, BN_CLICKED, &TMultiDialog::CmRemove),
        EvNotify(103, LBN_SELCHANGE, &TMultiDialog::LbnSelChange),
        EvNotify(102, CBN_SELCHANGE, &TMultiDialog::CbnSelChange),
        EvNotify(110, CBN_SELCHANGE, &TMultiDialog::CbnFileSelChange),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TDialog::Find(key);
}

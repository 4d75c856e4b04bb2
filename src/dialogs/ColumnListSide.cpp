#include "dialogs/ColumnListSide.h"

#include <algorithm>

#include "framework/Controls.h"

TColumnListSide::TColumnListSide(std::span<const std::string> columnNames, int columnCount,
                                 TIntArray* selection, TListBox* list, TComboBox* combo)
    // A name list shorter than the count would leave columns without a name to show.
    : ColumnNames(columnNames),
      ColumnCount(std::clamp(columnCount, 0, static_cast<int>(columnNames.size()))),
      Selection(selection),
      List(list),
      Combo(combo) {}

void TColumnListSide::Setup() {
    for (int i = 0; i < ColumnCount; ++i) {
        Combo->AddString(ColumnNames[static_cast<std::size_t>(i)]);
    }
    if (ColumnCount == 0) {
        return;
    }
    // Column 1 is the first after time; a store of one column only has column 0 to offer.
    const int first = std::min(1, ColumnCount - 1);
    if (!Append(first)) {
        return;
    }
    List->SetSelIndex(0);
    Combo->SetSelIndex(first);
}

bool TColumnListSide::Append(int column) {
    // A full array takes nothing more, and the list never shows what the array does not hold.
    if (!Selection->Add(TInt{column})) {
        return false;
    }
    List->AddString(ColumnNames[static_cast<std::size_t>(column)]);
    return true;
}

void TColumnListSide::SelectLast() {
    List->SetSelIndex(List->GetCount() - 1);
}

void TColumnListSide::Add() {
    if (ColumnCount == 0) {
        return;
    }
    const int c = Combo->GetSelIndex();
    int k = std::min(1, ColumnCount - 1);
    if (c >= 0) {
        k = c;
        if (c < ColumnCount - 1 && List->GetSelIndex() >= 0) {
            k = c + 1;
        }
    }
    if (!Append(k)) {
        return;
    }
    Combo->SetSelIndex(k);
    SelectLast();
}

void TColumnListSide::Remove() {
    const int l = List->GetSelIndex();
    if (l < 0) {
        return;
    }
    Selection->Detach(l);
    List->DeleteString(l);
    SelectLast();
    // With the list empty the combo box keeps the column it shows.
    if (const int count = Selection->GetItemsInContainer(); count > 0) {
        Combo->SetSelIndex((*Selection)[count - 1].Value);
    }
}

void TColumnListSide::ListSelChange() {
    if (const int l = List->GetSelIndex(); l >= 0) {
        Combo->SetSelIndex((*Selection)[l].Value);
    }
}

void TColumnListSide::ComboSelChange() {
    const int l = List->GetSelIndex();
    const int c = Combo->GetSelIndex();
    if (l < 0 || c < 0) {
        return;
    }
    // Removing first leaves room for the replacement in any array.
    Selection->Detach(l);
    List->DeleteString(l);
    Append(c);
    SelectLast();
}

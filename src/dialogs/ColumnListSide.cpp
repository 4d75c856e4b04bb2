#include "dialogs/ColumnListSide.h"

#include <algorithm>

#include "framework/Controls.h"

TColumnListSide::TColumnListSide(std::span<const std::string> columnNames, int columnCount,
                                 TIntArray* selection, TListBox* list, TComboBox* combo)
    // A name list shorter than the count would leave columns without a name to show.
    : ColumnNames(columnNames),
      EntryNames(columnNames),
      ColumnCount(std::clamp(columnCount, 0, static_cast<int>(columnNames.size()))),
      Selection(selection),
      List(list),
      Combo(combo) {}

TColumnListSide::TColumnListSide(const TColumnChoice& choice, TIntArray* selection, TListBox* list,
                                 TComboBox* combo, TComboBox* fileCombo)
    : TColumnListSide(choice.Names, static_cast<int>(choice.Names.size()), selection, list, combo) {
    EntryNames = choice.Entries;
    Files = choice.Files;
    FirstFile = choice.ShownFile;
    FileCombo = fileCombo;
}

TColumnListSide::TShown TColumnListSide::Shown() const {
    if (Files.empty()) {
        return {0, ColumnCount};
    }
    const int file = std::clamp(FileCombo->GetSelIndex(), 0, static_cast<int>(Files.size()) - 1);
    return {Files[static_cast<std::size_t>(file)].First,
            Files[static_cast<std::size_t>(file)].Count};
}

void TColumnListSide::FillCombo() {
    Combo->ClearList();
    const TShown shown = Shown();
    for (int i = 0; i < shown.Count; ++i) {
        Combo->AddString(ColumnNames[static_cast<std::size_t>(shown.First + i)]);
    }
}

void TColumnListSide::Setup() {
    if (!Files.empty()) {
        for (const TColumnFile& file : Files) {
            FileCombo->AddString(file.Title);
        }
        FileCombo->SetSelIndex(FirstFile);
    }
    FillCombo();
    const TShown shown = Shown();
    if (shown.Count == 0) {
        return;
    }
    // Column 1 is the first after time; a store of one column only has column 0 to offer.
    const int first = std::min(1, shown.Count - 1);
    if (!Append(shown.First + first)) {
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
    List->AddString(EntryNames[static_cast<std::size_t>(column)]);
    return true;
}

void TColumnListSide::SelectLast() {
    List->SetSelIndex(List->GetCount() - 1);
}

void TColumnListSide::ShowColumn(int column) {
    for (std::size_t f = 0; f < Files.size(); ++f) {
        const TColumnFile& file = Files[f];
        if (column >= file.First && column < file.First + file.Count) {
            if (FileCombo->GetSelIndex() != static_cast<int>(f)) {
                FileCombo->SetSelIndex(static_cast<int>(f));
                FillCombo();
            }
            break;
        }
    }
    Combo->SetSelIndex(column - Shown().First);
}

void TColumnListSide::Add() {
    const TShown shown = Shown();
    if (shown.Count == 0) {
        return;
    }
    const int c = Combo->GetSelIndex();
    int k = std::min(1, shown.Count - 1);
    if (c >= 0) {
        k = c;
        if (c < shown.Count - 1 && List->GetSelIndex() >= 0) {
            k = c + 1;
        }
    }
    if (!Append(shown.First + k)) {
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
        ShowColumn((*Selection)[count - 1].Value);
    }
}

void TColumnListSide::ListSelChange() {
    if (const int l = List->GetSelIndex(); l >= 0) {
        ShowColumn((*Selection)[l].Value);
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
    Append(Shown().First + c);
    SelectLast();
}

void TColumnListSide::FileSelChange() {
    FillCombo();
}

// One ordered list of chosen columns: a list box mirrored entry by entry into the caller's
// column-index array, and a combo box of every column. The multi-curve dialogs are made of one
// or two of these, each touching only its own controls and array. A side is a view over its
// dialog's fields and keeps no state of its own.
#pragma once

#include <span>
#include <string>

#include "framework/Containers.h"

class TComboBox;
class TListBox;

class TColumnListSide {
  public:
    TColumnListSide(std::span<const std::string> columnNames, int columnCount, TIntArray* selection,
                    TListBox* list, TComboBox* combo);

    // Fills the combo box and starts the list with column 1 (column 0 in a store of one column).
    void Setup();
    // "&Ajouter": appends the column after the combo box's one when an entry is selected, else
    // the combo box's column.
    void Add();
    // "&Enlever": removes the selected entry and selects the last one.
    void Remove();
    // The user selected an entry: the combo box shows its column.
    void ListSelChange();
    // The user picked a column: it replaces the selected entry, moved to the end of the list.
    void ComboSelChange();

  private:
    // False, changing nothing, when the array is full.
    bool Append(int column);
    void SelectLast();

    std::span<const std::string> ColumnNames;
    int ColumnCount;
    TIntArray* Selection;
    TListBox* List;
    TComboBox* Combo;
};

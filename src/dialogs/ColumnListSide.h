// One ordered list of chosen columns: a list box mirrored entry by entry into the caller's
// column-index array, and a combo box of every column. The multi-curve dialogs are made of one
// or two of these, each touching only its own controls and array. A side is a view over its
// dialog's fields and keeps no state of its own.
//
// With several files open, the columns offered are those of every file, file after file, an
// index naming a column among all of them; a chooser above the list picks the file whose columns
// the combo box offers, and the list names each entry's file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "framework/Containers.h"

class TComboBox;
class TListBox;

// One file's columns among those offered: indices First to First + Count - 1.
struct TColumnFile {
    std::string Title;  // as the chooser names the file
    int First = 0;
    int Count = 0;
};

// The columns of several files, offered together.
struct TColumnChoice {
    std::vector<std::string> Names;    // every column, file after file
    std::vector<std::string> Entries;  // the same, as the list of chosen columns names them
    std::vector<TColumnFile> Files;    // in the chooser's order
    int ShownFile = 0;                 // the file the chooser starts on
};

class TColumnListSide {
  public:
    TColumnListSide(std::span<const std::string> columnNames, int columnCount, TIntArray* selection,
                    TListBox* list, TComboBox* combo);
    // Over the columns of several files, the file shown chosen in `fileCombo`.
    TColumnListSide(const TColumnChoice& choice, TIntArray* selection, TListBox* list,
                    TComboBox* combo, TComboBox* fileCombo);

    // Fills the combo box and starts the list with column 1 (column 0 in a store of one column);
    // with several files, fills the chooser and does so for the file it starts on.
    void Setup();
    // "&Ajouter": appends the column after the combo box's one when an entry is selected, else
    // the combo box's column.
    void Add();
    // "&Enlever": removes the selected entry and selects the last one.
    void Remove();
    // The user selected an entry: the combo box shows its column (the chooser its file).
    void ListSelChange();
    // The user picked a column: it replaces the selected entry, moved to the end of the list.
    void ComboSelChange();
    // The user picked a file: the combo box offers its columns, none of them selected.
    void FileSelChange();

  private:
    // The columns the combo box offers: First to First + Count - 1.
    struct TShown {
        int First = 0;
        int Count = 0;
    };
    TShown Shown() const;
    void FillCombo();
    // Shows `column` in the combo box, after choosing its file.
    void ShowColumn(int column);
    // False, changing nothing, when the array is full.
    bool Append(int column);
    void SelectLast();

    std::span<const std::string> ColumnNames;
    std::span<const std::string> EntryNames;
    int ColumnCount;
    std::span<const TColumnFile> Files;  // empty: the columns of one file
    int FirstFile = 0;
    TIntArray* Selection;
    TListBox* List;
    TComboBox* Combo;
    TComboBox* FileCombo = nullptr;
};

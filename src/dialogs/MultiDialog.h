// The dialog in which the user builds the ordered list of columns drawn together against time.
// Every edit of the list is mirrored at once into the caller's array.
//
// With several files open it offers the columns of every file, through a file chooser above the
// list, and a time offset for each file ("Décalage en temps"), the one of the file chosen shown
// in its field.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "dialogs/ColumnListSide.h"
#include "framework/Containers.h"
#include "framework/Dialog.h"

class TComboBox;
class TEdit;
class TListBox;

class TMultiDialog : public TDialog {
  public:
    TMultiDialog(TWindow* parent, const char* resourceName,
                 std::span<const std::string> columnNames, int columnCount, TIntArray* selection);
    // Over the columns of several files: `offsets` holds one text per file of `choice`, which
    // the dialog shows and keeps up to date, and `choice` outlives the dialog. The template has
    // the chooser (110) and the offset's field (111).
    TMultiDialog(TWindow* parent, const char* resourceName, const TColumnChoice& choice,
                 TIntArray* selection, std::vector<std::string>* offsets);

    const TResponseEntry* Find(const TEventKey& key) const override;
    // Keeps the offset being typed.
    bool CanClose() override;

  protected:
    void SetupWindow() override;

    void CmAdd() { Side().Add(); }
    void CmRemove();
    void LbnSelChange();
    void CbnSelChange() { Side().ComboSelChange(); }
    void CbnFileSelChange();

  private:
    std::span<const std::string> ColumnNames;
    int ColumnCount;
    TIntArray* Selection;
    TListBox* SelectedList;  // control 103, owned as a child
    TComboBox* ColumnCombo;  // control 102, owned as a child
    // With several files.
    const TColumnChoice* Choice = nullptr;
    std::vector<std::string>* Offsets = nullptr;
    TComboBox* FileCombo = nullptr;  // control 110
    TEdit* OffsetEdit = nullptr;     // control 111
    int OffsetFile = -1;             // the file whose offset the field shows

    TColumnListSide Side() const {
        return Choice ? TColumnListSide(*Choice, Selection, SelectedList, ColumnCombo, FileCombo)
                      : TColumnListSide(ColumnNames, ColumnCount, Selection, SelectedList,
                                        ColumnCombo);
    }
    // The offset's field shows the offset of the file chosen, once the one it showed is kept.
    void ShowOffsetOfChosenFile();
    void KeepOffset();
};

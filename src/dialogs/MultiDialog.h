// The dialog in which the user builds the ordered list of columns drawn together against time.
// Every edit of the list is mirrored at once into the caller's array.
#pragma once

#include <span>
#include <string>

#include "dialogs/ColumnListSide.h"
#include "framework/Containers.h"
#include "framework/Dialog.h"

class TComboBox;
class TListBox;

class TMultiDialog : public TDialog {
  public:
    TMultiDialog(TWindow* parent, const char* resourceName,
                 std::span<const std::string> columnNames, int columnCount, TIntArray* selection);

    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    void SetupWindow() override;

    void CmAdd() { Side().Add(); }
    void CmRemove() { Side().Remove(); }
    void LbnSelChange() { Side().ListSelChange(); }
    void CbnSelChange() { Side().ComboSelChange(); }

  private:
    std::span<const std::string> ColumnNames;
    int ColumnCount;
    TIntArray* Selection;
    TListBox* SelectedList;  // control 103, owned as a child
    TComboBox* ColumnCombo;  // control 102, owned as a child

    TColumnListSide Side() const {
        return {ColumnNames, ColumnCount, Selection, SelectedList, ColumnCombo};
    }
};

// The dialog in which the user builds the curves of a multi phase-plane graph: a list of
// abscissa columns and a list of ordinate columns, paired by position. The two halves work
// alike and never touch each other; the lists may differ in length.
#pragma once

#include <span>
#include <string>

#include "dialogs/ColumnListSide.h"
#include "framework/Containers.h"
#include "framework/Dialog.h"

class TComboBox;
class TListBox;

class TMultiPhaseDialog : public TDialog {
  public:
    TMultiPhaseDialog(TWindow* parent, const char* resourceName,
                      std::span<const std::string> columnNames, int columnCount,
                      TIntArray* abscissae, TIntArray* ordinates);

    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    void SetupWindow() override;

    void CmAddAbscissa() { AbscissaSide().Add(); }
    void CmRemoveAbscissa() { AbscissaSide().Remove(); }
    void LbnAbscissaSelChange() { AbscissaSide().ListSelChange(); }
    void CbnAbscissaSelChange() { AbscissaSide().ComboSelChange(); }
    void CmAddOrdinate() { OrdinateSide().Add(); }
    void CmRemoveOrdinate() { OrdinateSide().Remove(); }
    void LbnOrdinateSelChange() { OrdinateSide().ListSelChange(); }
    void CbnOrdinateSelChange() { OrdinateSide().ComboSelChange(); }

  private:
    std::span<const std::string> ColumnNames;
    int ColumnCount;
    TIntArray* Abscissae;
    TIntArray* Ordinates;
    TListBox* AbscissaList;    // control 103, owned as a child
    TListBox* OrdinateList;    // control 106
    TComboBox* AbscissaCombo;  // control 102
    TComboBox* OrdinateCombo;  // control 109

    TColumnListSide AbscissaSide() const {
        return {ColumnNames, ColumnCount, Abscissae, AbscissaList, AbscissaCombo};
    }
    TColumnListSide OrdinateSide() const {
        return {ColumnNames, ColumnCount, Ordinates, OrdinateList, OrdinateCombo};
    }
};

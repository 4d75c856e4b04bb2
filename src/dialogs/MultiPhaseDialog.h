// The dialog in which the user builds the curves of a multi phase-plane graph: a list of
// abscissa columns and a list of ordinate columns, paired by position. The two halves work
// alike and never touch each other; the lists may differ in length. With several files open,
// each half offers the columns of every file through a file chooser of its own.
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
    // Over the columns of several files, each half with its own file chooser (110 and 111 in the
    // template); `choice` outlives the dialog.
    TMultiPhaseDialog(TWindow* parent, const char* resourceName, const TColumnChoice& choice,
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
    void CbnAbscissaFileSelChange() { AbscissaSide().FileSelChange(); }
    void CbnOrdinateFileSelChange() { OrdinateSide().FileSelChange(); }

  private:
    std::span<const std::string> ColumnNames;
    int ColumnCount;
    TIntArray* Abscissae;
    TIntArray* Ordinates;
    TListBox* AbscissaList;    // control 103, owned as a child
    TListBox* OrdinateList;    // control 106
    TComboBox* AbscissaCombo;  // control 102
    TComboBox* OrdinateCombo;  // control 109
    // With several files.
    const TColumnChoice* Choice = nullptr;
    TComboBox* AbscissaFileCombo = nullptr;  // control 110
    TComboBox* OrdinateFileCombo = nullptr;  // control 111

    TColumnListSide SideOf(TIntArray* selection, TListBox* list, TComboBox* combo,
                           TComboBox* fileCombo) const {
        return Choice ? TColumnListSide(*Choice, selection, list, combo, fileCombo)
                      : TColumnListSide(ColumnNames, ColumnCount, selection, list, combo);
    }
    TColumnListSide AbscissaSide() const {
        return SideOf(Abscissae, AbscissaList, AbscissaCombo, AbscissaFileCombo);
    }
    TColumnListSide OrdinateSide() const {
        return SideOf(Ordinates, OrdinateList, OrdinateCombo, OrdinateFileCombo);
    }
};

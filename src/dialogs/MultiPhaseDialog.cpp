#include "dialogs/MultiPhaseDialog.h"

#include "framework/Controls.h"

TMultiPhaseDialog::TMultiPhaseDialog(TWindow* parent, const char* resourceName,
                                     std::span<const std::string> columnNames, int columnCount,
                                     TIntArray* abscissae, TIntArray* ordinates)
    : TDialog(parent, resourceName),
      ColumnNames(columnNames),
      ColumnCount(columnCount),
      Abscissae(abscissae),
      Ordinates(ordinates) {
    for (int id : {104, 105, 107, 108}) {
        new TButton(this, id);
    }
    AbscissaList = new TListBox(this, 103);
    AbscissaCombo = new TComboBox(this, 102);
    OrdinateList = new TListBox(this, 106);
    OrdinateCombo = new TComboBox(this, 109);
}

TMultiPhaseDialog::TMultiPhaseDialog(TWindow* parent, const char* resourceName,
                                     const TColumnChoice& choice, TIntArray* abscissae,
                                     TIntArray* ordinates)
    : TMultiPhaseDialog(parent, resourceName, choice.Names, static_cast<int>(choice.Names.size()),
                        abscissae, ordinates) {
    Choice = &choice;
    AbscissaFileCombo = new TComboBox(this, 110);
    OrdinateFileCombo = new TComboBox(this, 111);
}

void TMultiPhaseDialog::SetupWindow() {
    TDialog::SetupWindow();
    AbscissaSide().Setup();
    OrdinateSide().Setup();
}

const TResponseEntry* TMultiPhaseDialog::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvNotify(104, BN_CLICKED, &TMultiPhaseDialog::CmAddAbscissa),
        EvNotify(105, BN_CLICKED, &TMultiPhaseDialog::CmRemoveAbscissa),
        EvNotify(107, BN_CLICKED, &TMultiPhaseDialog::CmAddOrdinate),
        EvNotify(108, BN_CLICKED, &TMultiPhaseDialog::CmRemoveOrdinate),
        EvNotify(103, LBN_SELCHANGE, &TMultiPhaseDialog::LbnAbscissaSelChange),
        EvNotify(102, CBN_SELCHANGE, &TMultiPhaseDialog::CbnAbscissaSelChange),
        EvNotify(106, LBN_SELCHANGE, &TMultiPhaseDialog::LbnOrdinateSelChange),
        EvNotify(109, CBN_SELCHANGE, &TMultiPhaseDialog::CbnOrdinateSelChange),
        EvNotify(110, CBN_SELCHANGE, &TMultiPhaseDialog::CbnAbscissaFileSelChange),
        EvNotify(111, CBN_SELCHANGE, &TMultiPhaseDialog::CbnOrdinateFileSelChange),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TDialog::Find(key);
}

// The curve properties dialog of the multi-curve windows: pick a curve, change its line style or
// its colour. Each change replaces the curve's pen in the window's array at once and repaints the
// window; "OK" and "Annuler" only close the dialog.
#pragma once

#include "Containers.h"
#include "Dialog.h"

class TComboBox;
class TPen;

class TProprietesDialog : public TDialog {
  public:
    // `pens` is the window's array of `curveCount` pens, which stays the window's; the dialog
    // replaces entries, deleting the pen it replaces.
    TProprietesDialog(TWindow* parent, const char* resourceName, TNameList* curveNames, TPen** pens,
                      int curveCount);

    const TResponseEntry* Find(const TEventKey& key) const override;

    TNameList* CurveNames;
    TPen** Pens;
    int CurveCount;
    TComboBox* CurveCombo;  // control 102, one entry per curve, owned as a child
    TComboBox* StyleCombo;  // control 101, the five line styles

  protected:
    void SetupWindow() override;

    void CmColor();
    void CbnCurveSelChange();
    void CbnStyleSelChange();

  private:
    // The selected curve, or -1.
    int SelectedCurve() const;
    // Shows the style of curve i's pen; a style outside the table leaves the box as it is.
    void ShowStyleOf(int i);
    // Replaces curve i's pen and repaints the window.
    void ReplacePen(int i, const TPen& pen);
};

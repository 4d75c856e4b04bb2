// The curve properties dialog of the multi-curve windows: pick a curve, change its line style or
// its colour. Each change replaces the curve's pen in the window at once and repaints the window;
// "OK" and "Annuler" only close the dialog.
#pragma once

#include <string>
#include <vector>

#include "framework/Dc.h"
#include "framework/Dialog.h"

class TComboBox;

class TProprietesDialog : public TDialog {
  public:
    // pens[i] is the pen of curve i, which stays the window's; the dialog replaces it. Curve i
    // is named curveNames[i]; the dialog offers the curves that have both.
    TProprietesDialog(TWindow* parent, const char* resourceName,
                      std::vector<std::string> curveNames, std::vector<TPen*> pens);

    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    void SetupWindow() override;

    void CmColor();
    void CbnCurveSelChange();
    void CbnStyleSelChange();

  private:
    std::vector<std::string> CurveNames;
    std::vector<TPen*> Pens;
    int CurveCount;
    TComboBox* CurveCombo;  // control 102, one entry per curve, owned as a child
    TComboBox* StyleCombo;  // control 101, the five line styles

    // The selected curve, or -1.
    int SelectedCurve() const;
    // Shows the style of curve i's pen; a style outside the table leaves the box as it is.
    void ShowStyleOf(int i);
    // Replaces curve i's pen and repaints the window.
    void ReplacePen(int i, const TPen& pen);
};

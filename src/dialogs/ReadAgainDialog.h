// The small dialog of "Relire...": the separator, the decimal mark and the header line to read
// a file with, all three forced. It closes only on options a file can be read with.
#pragma once

#include "data/Dialect.h"
#include "framework/Dialog.h"

class TComboBox;
class TEdit;

class TReadAgainDialog : public TDialog {
  public:
    // Shows `choice` first (each of its three options set) and leaves the options chosen in it
    // on IDOK.
    TReadAgainDialog(TWindow* parent, const char* resourceName, TDialectChoice& choice);

    bool CanClose() override;

  protected:
    void SetupWindow() override;

  private:
    TDialectChoice& Choice;
    TComboBox* SeparatorCombo;  // control 101
    TComboBox* DecimalCombo;    // control 102
    TEdit* HeaderEdit;          // control 103
};

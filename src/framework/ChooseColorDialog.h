// The common colour dialog: Qt's own colour dialog (never the platform's), so that the custom
// colours can be given and tests can work it through the modal seam.
#pragma once

#include <array>
#include <cstdint>

#include "framework/WinTypes.h"

class TWindow;

class TChooseColorDialog {
  public:
    struct TData {
        uint32_t Flags = 0;                   // CC_RGBINIT: the dialog opens on Color
        TColor Color;                         // the initial colour, then the chosen one
        std::array<TColor, 16> CustColors{};  // given to the dialog, read back when it ends
    };

    TChooseColorDialog(TWindow* parent, TData& data) : Parent(parent), Data(data) {}

    // Runs the dialog modally: IDOK with the chosen colour in Data.Color, else IDCANCEL with
    // Data.Color unchanged. The custom colours are read back either way, as the user left them.
    int Execute();

  private:
    TWindow* Parent;
    TData& Data;
};

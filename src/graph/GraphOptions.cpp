// The manual scales, the line options of a one-curve window, the legend and the grid.
#include <array>

#include "framework/Controls.h"
#include "framework/Module.h"
#include "graph/GraphWindow.h"
#include "graph/NumberText.h"

void TChildGraphWindow::CmScales() {
    auto* dialog = new TDialog(this, "DIALOG_ECHELLES");
    // The fields take the whole six-digit text of any bound, exponent forms included.
    for (int id : {101, 102, 103, 104}) {
        new TEdit(dialog, id, 0);
    }
    std::array<std::string, 4> texts{
        FormatSignificant(View.XMin, 6), FormatSignificant(View.XMax, 6),
        FormatSignificant(View.YMin, 6), FormatSignificant(View.YMax, 6)};
    TTransferBuffer buffer{&texts[0], &texts[1], &texts[2], &texts[3]};
    dialog->SetTransferBuffer(&buffer);
    if (GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    View = {.XMin = ReadDecimalPrefix(texts[0]),
            .YMin = ReadDecimalPrefix(texts[2]),
            .XMax = ReadDecimalPrefix(texts[1]),
            .YMax = ReadDecimalPrefix(texts[3])};
    const TRect client = GetClientRect();
    UpdateScales(client.Width(), client.Height());
    Invalidate(true);
}

void TChildGraphWindow::CmLineOptions() {
    auto* dialog = new TDialog(this, "DIALOG_MonoProprietes");
    new TRadioButton(dialog, 101);
    new TRadioButton(dialog, 102);
    uint16_t solid = Options.Points ? 0 : 1;
    uint16_t points = Options.Points ? 1 : 0;
    TTransferBuffer buffer{&solid, &points};
    dialog->SetTransferBuffer(&buffer);
    if (GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    Options.Points = points != 0;
    Invalidate(true);
}

void TChildGraphWindow::CmLegend() {
    Options.Legend = !Options.Legend;
    Invalidate(true);
}

void TChildGraphWindow::CmGrid() {
    Options.Grid = !Options.Grid;
    Invalidate(true);
}

void TChildGraphWindow::CeLegend(TCommandEnabler& enabler) {
    enabler.SetCheck(Options.Legend);
}

void TChildGraphWindow::CeGrid(TCommandEnabler& enabler) {
    enabler.SetCheck(Options.Grid);
}

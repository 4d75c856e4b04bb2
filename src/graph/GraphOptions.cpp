// The manual scales and logarithmic axes, the line options of a one-curve window, the legend and
// the grid.
#include <array>
#include <string>

#include "framework/Controls.h"
#include "framework/Module.h"
#include "graph/GraphWindow.h"
#include "graph/NumberText.h"

namespace {

// A field of the scales dialog holds nine characters (a limit of 10 with the terminating zero).
constexpr uint ScaleTextLimit = 10;

// A bound in six significant digits, or in as many fewer as make its text fit in a field: the
// field then shows the bound rounded rather than a text cut short into another number.
std::string ScaleText(double value) {
    std::string text;
    for (int digits = 6; digits >= 1; --digits) {
        text = FormatSignificant(value, digits);
        if (text.size() < ScaleTextLimit) {
            break;
        }
    }
    return text;
}

}  // namespace

void TChildGraphWindow::CmScales() {
    auto* dialog = new TDialog(this, "DIALOG_ECHELLES");
    for (int id : {101, 102, 103, 104}) {
        new TEdit(dialog, id, ScaleTextLimit);
    }
    new TCheckBox(dialog, 105);
    new TCheckBox(dialog, 106);
    std::array<std::string, 4> texts{ScaleText(View.XMin), ScaleText(View.XMax),
                                     ScaleText(View.YMin), ScaleText(View.YMax)};
    uint16_t logX = Logarithmic.X ? 1 : 0;
    uint16_t logY = Logarithmic.Y ? 1 : 0;
    TTransferBuffer buffer{&texts[0], &texts[1], &texts[2], &texts[3], &logX, &logY};
    dialog->SetTransferBuffer(&buffer);
    if (GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    const TView typed{.XMin = ReadDecimalPrefix(texts[0]),
                      .YMin = ReadDecimalPrefix(texts[2]),
                      .XMax = ReadDecimalPrefix(texts[1]),
                      .YMax = ReadDecimalPrefix(texts[3])};
    const TLogAxes logarithmic{logX != 0, logY != 0};
    const bool changed = logarithmic != Logarithmic;
    if (changed) {
        // The full and previous views become those of the new axes.
        Logarithmic = logarithmic;
        AutoScale();
    }
    // A bound that a logarithmic axis cannot show (at or below zero) is its full view's.
    const auto shown = [](double bound, double full, bool log) {
        return log && !(bound > 0) ? full : bound;
    };
    View = {.XMin = shown(typed.XMin, FullView.XMin, Logarithmic.X),
            .YMin = shown(typed.YMin, FullView.YMin, Logarithmic.Y),
            .XMax = shown(typed.XMax, FullView.XMax, Logarithmic.X),
            .YMax = shown(typed.YMax, FullView.YMax, Logarithmic.Y)};
    if (changed) {
        SyncScrollBars();
    }
    const TRect client = GetClientRect();
    UpdateScales(client.Width(), client.Height());
    Invalidate(true);
    ViewChanged();
    TellLink(TAbscissaChange::Range);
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

void TChildGraphWindow::CmFollowEnd() {
    FollowEnd = !FollowEnd;
    if (FollowEnd) {
        SlideToEnd(FullView);
        SyncScrollBars();
        Invalidate(true);
        ViewChanged();
        TellLink(TAbscissaChange::Range);
    }
}

void TChildGraphWindow::CeLegend(TCommandEnabler& enabler) {
    enabler.SetCheck(Options.Legend);
}

void TChildGraphWindow::CeGrid(TCommandEnabler& enabler) {
    enabler.SetCheck(Options.Grid);
}

void TChildGraphWindow::CeFollowEnd(TCommandEnabler& enabler) {
    enabler.SetCheck(FollowEnd);
}

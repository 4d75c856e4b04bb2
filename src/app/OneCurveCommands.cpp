// CM_TIMEGRAPH, CM_TIMEGRAPHSCROLL and CM_PHASEGRAPH: one curve against time, with or without
// scroll bars, and one column against another.
#include <span>
#include <string>

#include "app/MDIGraphWindow.h"
#include "framework/Controls.h"
#include "framework/Module.h"
#include "framework/TextCodec.h"
#include "resources/Messages.h"

namespace {

// Every column name in column order, none selected: a list index is a column index.
TComboBoxData ColumnChoices(std::span<const std::string> names) {
    TComboBoxData data;
    for (const std::string& name : names) {
        data.AddString(name);
    }
    return data;
}

}  // namespace

void TMDIGraphWindow::CmTimeGraph() {
    OpenTimeGraph(false);
}

void TMDIGraphWindow::CmTimeGraphScroll() {
    OpenTimeGraph(true);
}

void TMDIGraphWindow::OpenTimeGraph(bool scrollBars) {
    const std::shared_ptr<const TDataFile> file = OfferedFile();
    const std::span<const std::string> names = ColumnNamesOf(file);
    TComboBoxData ordinate = ColumnChoices(names);
    TTransferBuffer fields{&ordinate};
    auto* dialog = new TDialog(this, "DIALOG_CARTESIEN");
    new TComboBox(dialog, 102);
    dialog->SetTransferBuffer(&fields);
    if (GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    const int k = ordinate.GetSelIndex();
    if (k < 0 || static_cast<std::size_t>(k) >= names.size()) {
        MessageBox(QStringLiteral("Sélectionnez une entrée"), SelectionErrorCaption(),
                   MB_OK | MB_ICONHAND);
        return;
    }
    const auto y = static_cast<std::size_t>(k);
    OpenGraph(ChosenFile(file), 0, y, scrollBars, DecodeText(names[y]));
}

void TMDIGraphWindow::CmPhaseGraph() {
    const std::shared_ptr<const TDataFile> file = OfferedFile();
    const std::span<const std::string> names = ColumnNamesOf(file);
    TComboBoxData abscissa = ColumnChoices(names);
    TComboBoxData ordinate = ColumnChoices(names);
    TTransferBuffer fields{&abscissa, &ordinate};
    auto* dialog = new TDialog(this, "DIALOG_PHASE");
    // Created in control order, so the first field goes to 101 and the second to 102.
    new TComboBox(dialog, 101);
    new TComboBox(dialog, 102);
    dialog->SetTransferBuffer(&fields);
    if (GetModule()->ExecDialog(dialog) != IDOK) {
        return;
    }
    const int x = abscissa.GetSelIndex();
    const int y = ordinate.GetSelIndex();
    const auto count = static_cast<int>(names.size());
    if (x < 0 || x >= count || y < 0 || y >= count) {
        MessageBox(QStringLiteral("Sélectionnez les deux entrees"), SelectionErrorCaption(),
                   MB_OK | MB_ICONHAND);
        return;
    }
    const auto xColumn = static_cast<std::size_t>(x);
    const auto yColumn = static_cast<std::size_t>(y);
    OpenGraph(ChosenFile(file), xColumn, yColumn, false,
              DecodeText(names[yColumn]) + QStringLiteral(" / ") + DecodeText(names[xColumn]));
}

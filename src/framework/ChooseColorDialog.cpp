#include "framework/ChooseColorDialog.h"

#include <QColorDialog>

#include "framework/DcSupport.h"
#include "framework/Modal.h"
#include "framework/Window.h"

namespace {
TColor FromQColor(const QColor& c) {
    return TColor(c.red(), c.green(), c.blue());
}
}  // namespace

int TChooseColorDialog::Execute() {
    // Qt keeps one set of custom colours for the whole application: set all of them each run.
    for (int i = 0; i < static_cast<int>(Data.CustColors.size()); ++i) {
        QColorDialog::setCustomColor(i, ToQColor(Data.CustColors[static_cast<std::size_t>(i)]));
    }
    QColorDialog dialog(Parent ? Parent->GetHandle() : nullptr);
    dialog.setOptions(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(Data.Flags & CC_RGBINIT ? ToQColor(Data.Color) : QColor(Qt::black));
    const int result = ExecModal(dialog);
    for (int i = 0; i < static_cast<int>(Data.CustColors.size()); ++i) {
        Data.CustColors[static_cast<std::size_t>(i)] = FromQColor(QColorDialog::customColor(i));
    }
    if (result != IDOK) {
        return IDCANCEL;
    }
    Data.Color = FromQColor(dialog.selectedColor());
    return IDOK;
}

#include "framework/Printer.h"

#include <QPainter>

#include "framework/Modal.h"
#include "framework/Printout.h"
#include "framework/Window.h"

bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt) {
    Data.ApplyTo(Device);
    Device.setDocName(printout.GetTitle());
    if (prompt) {
        // The dialog that comes before printing is the print dialog, whatever the set-up left.
        Data.Flags &= ~uint32_t(PD_PRINTSETUP);
        if (TPrintDialog(parent, Data, &Device).Execute() != IDOK) {
            return false;
        }
    }
    const QString target = Device.outputFormat() == QPrinter::PdfFormat ? Device.outputFileName()
                                                                        : Device.printerName();
    QPainter painter;
    if (!painter.begin(&Device)) {
        ReportError(parent, QStringLiteral("Cannot start printing on ") + target);
        return false;
    }
    printout.PrintPage(painter, QRect(0, 0, Device.width(), Device.height()));
    const bool ended = painter.end();
    if (Device.printerState() == QPrinter::Aborted) {
        ReportError(parent, QStringLiteral("Printing canceled"));
        return false;
    }
    if (!ended || Device.printerState() == QPrinter::Error) {
        ReportError(parent, QStringLiteral("Cannot finish printing on ") + target);
        return false;
    }
    return true;
}

void TPrinter::ReportError(TWindow* parent, const QString& text) {
    const QString caption = QStringLiteral("Print Error");
    if (parent) {
        parent->MessageBox(text, caption, MB_OK | MB_ICONHAND);
    } else {
        ShowMessageBox(nullptr, text, caption, MB_OK | MB_ICONHAND);
    }
}

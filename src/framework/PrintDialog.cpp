#include "framework/PrintDialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

#include "framework/Modal.h"
#include "framework/Window.h"

void TPrintDialog::TData::ApplyTo(QPrinter& printer) const {
    if (!OutputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(OutputFileName);
    } else if (!PrinterName.isEmpty()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(PrinterName);
    }
    if (PageLayout) {
        printer.setPageLayout(*PageLayout);
    }
    printer.setCopyCount(Copies);
    printer.setCollateCopies(Collate);
    printer.setColorMode(ColorMode);
    printer.setDuplex(Duplex);
    printer.setPageOrder(PageOrder);
}

void TPrintDialog::TData::ReadFrom(const QPrinter& printer) {
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    PrinterName = toFile ? QString() : printer.printerName();
    OutputFileName = toFile ? printer.outputFileName() : QString();
    PageLayout = printer.pageLayout();
    Copies = printer.copyCount();
    Collate = printer.collateCopies();
    ColorMode = printer.colorMode();
    Duplex = printer.duplex();
    PageOrder = printer.pageOrder();
}

int TPrintDialog::Execute() {
    std::optional<QPrinter> own;
    QPrinter* printer = Printer;
    if (!printer) {
        printer = &own.emplace();
        Data.ApplyTo(*printer);
    }
    QPrintDialog dialog(printer, Parent ? Parent->GetHandle() : nullptr);
    // One page: there is no range to choose.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (Data.Flags & PD_PRINTSETUP) {
        dialog.setWindowTitle(QStringLiteral("Configuration de l'impression"));
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                ok->setText(QStringLiteral("OK"));
            }
        }
    }
    if (ExecModal(dialog) != IDOK) {
        return IDCANCEL;
    }
    Data.ReadFrom(*printer);
    return IDOK;
}

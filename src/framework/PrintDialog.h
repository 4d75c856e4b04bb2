// The print and printer set-up dialogs, on settings that outlive them.
#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <cstdint>
#include <optional>

#include "framework/WinTypes.h"

class TWindow;

class TPrintDialog {
  public:
    // The settings the dialogs edit, kept between runs. The defaults are the system's: its
    // default printer, or a PDF file when it has none, with that printer's default page.
    struct TData {
        uint32_t Flags = 0;      // PD_PRINTSETUP: the set-up dialog rather than the print dialog
        QString PrinterName;     // empty: the system's default printer
        QString OutputFileName;  // not empty: printing goes to this PDF file
        std::optional<QPageLayout> PageLayout;  // page size, orientation and margins
        int Copies = 1;
        bool Collate = true;
        QPrinter::ColorMode ColorMode = QPrinter::Color;
        QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;
        QPrinter::PageOrder PageOrder = QPrinter::FirstPageFirst;

        // Gives a printer these settings; what is unset keeps the printer's own.
        void ApplyTo(QPrinter& printer) const;
        // Takes the settings a dialog left in the printer.
        void ReadFrom(const QPrinter& printer);
    };

    // Runs on `printer` when given (the printer then holds the choice too), else on a printer of
    // its own made from `data`.
    TPrintDialog(TWindow* parent, TData& data, QPrinter* printer = nullptr)
        : Parent(parent), Data(data), Printer(printer) {}

    // Qt's print dialog, through the modal seam. With PD_PRINTSETUP it is the set-up dialog:
    // the same dialog, titled "Configuration de l'impression", whose button says OK, because on
    // Linux choosing a printer and its properties (page size, orientation, margins, options) is
    // the print dialog's part; Qt's page set-up dialog chooses no printer. Like the print dialog
    // it is the system's, so it speaks the system's language, French, as Qt's own texts do; only
    // the framework's messages are English. IDOK stores the choice in the data; IDCANCEL
    // changes nothing.
    int Execute();

  private:
    TWindow* Parent;
    TData& Data;
    QPrinter* Printer;
};

// A printer: Qt's printer with the settings of a print dialog's data, printing printouts.
#pragma once

#include <QPrinter>

#include "framework/PrintDialog.h"

class TPrintout;
class TWindow;

class TPrinter {
  public:
    // Prints with `data`, the settings its owner keeps: what the set-up dialog chose, and what
    // the print dialog chooses, stays there for the next run of either.
    explicit TPrinter(TPrintDialog::TData& data) : Data(data) {}
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Prints the printout's page. With `prompt` the print dialog comes first; cancelling it
    // prints nothing and is no error. A printer that can't start or finish, or a job that ends
    // aborted ("Printing canceled"), is reported in a message box titled "Print Error", owned by
    // `parent`. Returns whether the page was printed.
    bool Print(TWindow* parent, TPrintout& printout, bool prompt);

  private:
    void ReportError(TWindow* parent, const QString& text);

    TPrintDialog::TData& Data;
    // At the screen's resolution, Qt's default, like the window's image: the texts, sized in
    // points, then keep their size against the lines when the client area is mapped onto the
    // page.
    QPrinter Device{QPrinter::ScreenResolution};
};

// Copy to the clipboard and printing: both draw the window's own picture through Paint.
#include "Clipboard.h"
#include "DiskMetaFile.h"
#include "GraphWindow.h"
#include "MetaFilePict.h"
#include "Printout.h"

void TChildGraphWindow::CmCopy() {
    // Recorded in the window's logical coordinates, over its client area as it is now.
    TDiskMetaFileDC dc("z$$$$$.WMF", GetClientRect());
    TRect none;
    Paint(dc, true, none);
    TMetaFilePict picture = dc.Close(this);
    TClipboard clipboard(*this);
    clipboard.EmptyClipboard();
    picture.ToClipboard(clipboard);
}

void TChildGraphWindow::CmPrint() {
    if (!Printer) {
        Printer = std::make_unique<TPrinter>(PrintData);
    }
    TWindowPrintout printout(YName, this);
    printout.SetBanding(true);
    Printer->Print(this, printout, true);
}

void TChildGraphWindow::CmPrinterSetup() {
    PrintData.Flags |= PD_PRINTSETUP;
    TPrintDialog(this, PrintData).Execute();
}

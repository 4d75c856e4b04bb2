// Copy to the clipboard and printing: both draw the window's own picture through Paint.
#include <new>
#include <string>

#include "framework/Clipboard.h"
#include "framework/DiskMetaFile.h"
#include "framework/MetaFilePict.h"
#include "framework/Printout.h"
#include "graph/GraphWindow.h"
#include "resources/Messages.h"

void TChildGraphWindow::CmCopy() {
    try {
        // Recorded in the window's logical coordinates, over its client area as it is now.
        TDiskMetaFileDC dc("z$$$$$.WMF", GetClientRect());
        TRect none;
        Paint(dc, true, none);
        TMetaFilePict picture = dc.Close(this);
        TClipboard clipboard(*this);
        clipboard.EmptyClipboard();
        picture.ToClipboard(clipboard);
    } catch (const std::bad_alloc&) {
        // The picture is dropped, which gives its memory back; the program and its windows go on.
        MessageBox(OutOfMemoryText(), AllocationErrorCaption(), MB_OK | MB_ICONHAND);
    }
}

void TChildGraphWindow::CmPrint() {
    if (!Printer) {
        Printer = std::make_unique<TPrinter>(PrintData);
    }
    // Qt prints each page whole: there are no bands to ask for.
    TWindowPrintout printout(Graph.YName.c_str(), this);
    Printer->Print(this, printout, true);
}

void TChildGraphWindow::CmPrinterSetup() {
    PrintData.Flags |= PD_PRINTSETUP;
    TPrintDialog(this, PrintData).Execute();
}

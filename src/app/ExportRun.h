// plotix --export: the pictures of a data file, drawn as the graph windows draw them but with no
// window, no MDI client and no event loop, and written to files. Needs a QApplication for its
// fonts (any platform; main starts the offscreen one).
#pragma once

#include "app/ExportArguments.h"

// Loads the data file as start-up does, draws the pictures the request asks for and writes each
// whole or not at all, stopping at the first that fails. Messages go to standard error as
// "caption: text". Returns the exit status: 0 when every picture was written, else 1.
int RunExport(const TExportRequest& request);

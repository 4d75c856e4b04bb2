// plotix --export: the pictures of a data file, drawn as the graph windows draw them but with no
// window, no MDI client and no event loop, and written to files. Needs a QApplication for its
// fonts (any platform; main starts the offscreen one).
#pragma once

#include "app/ExportArguments.h"

// Loads the data file as start-up does and draws the pictures the request asks for, each written
// beside its file; once all are written they are put in place, their names printed on standard
// output one per line. A picture that fails leaves every file as it was; no picture replaces the
// data file. Messages go to standard error as "caption: text". Returns the exit status: 0 when
// every picture was written, else 1.
int RunExport(const TExportRequest& request);

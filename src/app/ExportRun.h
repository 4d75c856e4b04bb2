// plotix --export: the pictures of a data file drawn by the graph windows themselves, made in a
// client that is never on screen, and written to files. Needs a QApplication (any platform;
// main starts the offscreen one) and the program's resources as the default module.
#pragma once

#include "app/ExportArguments.h"

// Loads the data file as start-up does, draws the pictures the request asks for and writes each
// whole or not at all, stopping at the first that fails. Messages go to standard error as
// "caption: text". Returns the exit status: 0 when every picture was written, else 1.
int RunExport(const TExportRequest& request);

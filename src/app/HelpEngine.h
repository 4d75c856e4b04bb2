// The help engine: shows a help file's contents, or the page on using help, in the program's
// help window. The help files are compiled into the program.
#pragma once

#include "framework/WinTypes.h"  // HELP_CONTENTS, HELP_HELPONHELP

class TWindow;

// Opens the help window over `owner`'s main window at the page the command asks for; `data` is
// unused by these two commands. A help file or page that cannot be read is reported inside the
// help window. False for a command the engine does not know.
bool WinHelp(TWindow& owner, const char* helpFile, uint command, uint data);

// The program's resources: menu, accelerator table, hint strings, dialog templates, icons,
// tool-bar glyphs and help pages.
#pragma once

#include "framework/ResourceTypes.h"

// Registers the compiled-in files (icons, tool-bar glyphs, help pages) under ":/". The files live
// in a static library, so nothing registers them unless some code calls this. Calling it again
// does no harm.
void InitProgramResources();

// Every resource of the program. The first call registers the files that its paths name.
const TResourceSet& ProgramResources();

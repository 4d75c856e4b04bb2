// plotix --info: how a data file reads, told on standard output with no window and no display.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/Loader.h"

// What --info prints for a file that was read (`result` is Ok): a line saying how it was read,
// then one line per column, tab-separated, the columns of words included: its name, its type
// ("nombre", "date" or "texte"), how many values it has and misses, and its extremes (numbers as
// the shortest text that reads back to the same double, dates in ISO 8601 with the offset the
// file gives them, "-" when there is none).
std::string FileInfoText(const TLoadResult& result);

// Runs `plotix --info [--separator C] [--decimal C] [--header-line N] FICHIER` (the program's
// name first): prints FileInfoText on `out`, or the message on `errors` as "caption: text".
// Returns the exit status, 0 when the file was read and 1 otherwise.
int RunInfo(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* errors);

// plotix --info: how a data file reads, told on standard output with no window and no display.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/Loader.h"

// A column's name as --info prints it: decoded, its control bytes written \xHH, so that none
// moves the terminal's cursor or splits the line.
std::string InfoName(const std::string& bytes);
// A number as --info prints it: the shortest text that reads back to the same double.
std::string InfoNumber(double value);

// What --info prints for a file that was read (`result` is Ok): a line saying how it was read,
// then one line per column, tab-separated, the columns of words included: its name, its type
// ("nombre", "date" or "texte"), how many values it has and misses, and its extremes (numbers as
// the shortest text that reads back to the same double, dates in ISO 8601 with the offset the
// file gives them, "-" when there is none).
std::string FileInfoText(const TLoadResult& result);

// Runs `plotix --info [--separator C] [--decimal C] [--header-line N] FICHIER` (the program's
// name first): prints FileInfoText on `out`, or the message on `errors` as "caption: text".
// A table's address in place of the file prints what RunTableInfo does (a table takes no
// reading option). Returns the exit status, 0 when the file was read and 1 otherwise.
int RunInfo(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* errors);

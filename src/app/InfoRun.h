// plotix --info: how a data file reads, told on standard output with no window and no display.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs `plotix --info [--separator C] [--decimal C] [--header-line N] FICHIER` (the program's
// name first): prints FileInfoText on `out`, or the message on `errors` as "caption: text".
// A table's address in place of the file prints what RunTableInfo does (a table takes no
// reading option). Returns the exit status, 0 when the file was read and 1 otherwise.
int RunInfo(const std::vector<std::string>& commandLine, std::FILE* out, std::FILE* errors);

// plotix --info of a table: how the program reads it, then one line per column it draws,
// tab-separated: its name, its kind, its values, the rows without one, its extremes.
#pragma once

#include <cstdio>
#include <string>

#include "remote/ClickHouseTable.h"

// The text --info prints of the table `address` described as `description`.
std::string TableInfoText(const TTableAddress& address, const TTableDescription& description);

// Describes the table at `address`, the user and password from the environment, and prints its
// text on `out`: 0. With the message on `errors` as "caption: text" when it cannot: 1. Runs the
// events of the application there is, or of one of its own.
int RunTableInfo(const std::string& address, std::FILE* out, std::FILE* errors);

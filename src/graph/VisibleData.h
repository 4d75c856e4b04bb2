// The samples a graph shows within its visible abscissas, as a CSV file: comma-separated, a
// header of the column names, numbers with a point as the shortest text that reads back to the
// same double.
#pragma once

#include <string>

#include "framework/FileReplace.h"
#include "graph/Curves.h"

// Hands `sink` the CSV text of the samples of `graph` whose abscissa lies from `low` to `high`
// (either way round), bounds included. Its columns are the curves' columns, each once, in curve
// order, each curve's abscissa before its ordinate: for curves against one time column, that
// column then one per curve; for phase curves, their pairs. A row is a sample number at which
// some curve has a pair (both columns hold the sample) whose abscissa is visible; it gives every
// column's value there, and leaves the field empty for a column shorter than that (or a
// missing value). Dates are written in ISO 8601 as the file has them: the date, the time with
// as many digits of a second as its finest value, the offset when it gives one
// ("2026-12-25T14:30:05.250+01:00"), as spreadsheets and Python's datetime read them. Names are
// written in UTF-8, quoted as RFC 4180 quotes them when they hold a comma, a quote or a line
// break; lines end with LF.
void WriteVisibleData(const TGraph& graph, double low, double high, const TByteSink& sink);

// Writes that text to `path`, whole or not at all. Returns the error number of a failure, or 0.
// Throws std::bad_alloc when memory runs out.
int WriteVisibleDataFile(const TGraph& graph, double low, double high, const std::string& path);

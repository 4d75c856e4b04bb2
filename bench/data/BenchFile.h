#pragma once

#include <string>

// A benchmark data file of `rows` rows of 5 columns (about 57 bytes a row), made in the temporary
// directory when absent. Returns its path.
std::string EnsureBenchFile(int rows = 2'000'000);

// The same values in three ways, ROWS rows of a time and four signals (about 70 bytes a row):
// the original format with the time as seconds since 1970, and delimited text with the time as
// an ISO 8601 date-time, comma-separated or semicolon-separated with decimal commas.
enum class TBenchDialect { Seconds, Comma, Semicolon };
std::string EnsureDatedBenchFile(int rows, TBenchDialect dialect);

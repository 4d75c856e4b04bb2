#pragma once

#include <string>

// The benchmark data file: 2,000,000 rows of 5 columns, about 120 MB, made in the temporary
// directory when absent. Returns its path.
std::string EnsureBenchFile();

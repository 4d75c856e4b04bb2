#pragma once

#include <string>

// A benchmark data file of `rows` rows of 5 columns (about 57 bytes a row), made in the temporary
// directory when absent. Returns its path.
std::string EnsureBenchFile(int rows = 2'000'000);

// The cache reader's fuzz check, shared by its fuzz target and the suite: the cache of a small
// data file, written as a load writes it, then changed as the input says and read back. The
// reader must refuse it or give columns that every query reads within, and that take appended
// values; never crash. Unchanged, it must give what reading the text gives.
//
// Input: one byte, whose low 7 bits count the changes and whose high bit leaves the header's hash
// as the changes make it (otherwise it is made right again, so that the checks behind it are
// reached); then the changes, 5 bytes each (a 32-bit offset into the cache, taken modulo its
// size, and a byte xored there); then the data file's text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// What went wrong, empty when nothing did; `folder`, which must exist, takes the data file and
// its cache.
std::string CheckCacheInput(std::string_view input, const std::filesystem::path& folder);

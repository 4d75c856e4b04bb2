// The rules an --export command line and its pictures' names keep whatever the bytes, checked by
// the fuzz target and, on its corpus and fixtures, by the tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// `input` is read as: a first byte that gives the directory's name limit (0: 255), then the
// arguments after the program's name, separated by NUL bytes, up to two NUL bytes in a row,
// then the data file's column names after time, separated by NUL bytes. Returns the first rule
// broken, in words, or nothing when all hold.
std::string ExportInputFault(std::span<const std::uint8_t> input);

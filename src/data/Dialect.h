// How a data file is read: its format as plotix found it, or as the user said it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DateTime.h"

// Delimited text: one row per line, fields between separators.
struct TDialect {
    char Separator = ',';  // ',', ';', '\t', '|', or ' ' for runs of blanks and tabs
    char Decimal = '.';    // '.' or ','; never the separator
    bool Quoting = false;  // double quotes around fields, "" inside for a quote
    friend bool operator==(const TDialect&, const TDialect&) = default;
};

// What the user forces; the rest is found from the file. Forcing anything reads the file as
// delimited text, even one the original format would read.
struct TDialectChoice {
    std::optional<char> Separator;
    std::optional<char> Decimal;
    std::optional<std::uint64_t> HeaderLine;  // 1 for the first line; 0: no header line
    bool Any() const { return Separator || Decimal || HeaderLine; }
    friend bool operator==(const TDialectChoice&, const TDialectChoice&) = default;
};

enum class TColumnKind : std::uint8_t {
    Number,
    Date,  // seconds since 1970-01-01 UTC
    Text,  // words: left out of the columns
};

// One column of the file as it was read.
struct TColumnReading {
    std::string Name;
    TColumnKind Kind = TColumnKind::Number;
    // Dates: the form of the file's values, whether they hold a date and a time of day, and the
    // most fraction digits of their seconds.
    TDateForm Form;
    bool HasDate = false;
    bool HasTime = false;
    unsigned FractionDigits = 0;
    // Dates given with an offset: the offset of the column's first such value (seconds east of
    // UTC), in which the column is shown.
    std::optional<std::int32_t> DisplayOffset;
    // Fields holding a value, and fields missing one (empty, NA, ..., or past a short row's end).
    std::uint64_t Values = 0;
    std::uint64_t Missing = 0;
    friend bool operator==(const TColumnReading&, const TColumnReading&) = default;
};

struct TFileReading {
    // False: the original format (names, then numbers separated by white space); nothing below
    // is then set, and every column is a number.
    bool Delimited = false;
    TDialect Dialect;
    std::uint64_t HeaderLine = 0;    // 0: no header line, the columns are "Colonne 1", ...
    std::uint64_t UnitsLine = 0;     // 0: none
    std::uint64_t SkippedLines = 0;  // before the header (or the first row when there is none)
    std::uint64_t FooterLine = 0;    // a last line left out; 0: none
    // Every column in file order, the left-out text ones included: the columns of the store
    // are those that are not Text, in the same order.
    std::vector<TColumnReading> Columns;
    TDialectChoice Forced;
    friend bool operator==(const TFileReading&, const TFileReading&) = default;
};

// A header line as the user gives it: digits alone, 0 for none; nothing for any other text.
std::optional<std::uint64_t> HeaderLineOf(std::string_view text);

// The reading of the store's column i (i counts the kept columns only); nothing for the
// original format.
const TColumnReading* StoredColumnReading(const TFileReading& reading, std::size_t i);

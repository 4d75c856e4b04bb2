// Finds how a delimited file is written from its first lines: the separator by the consistency
// of the rows' field counts, the decimal mark, quoting, the lines before the table, the header
// and units rows, and what each column holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Dialect.h"

// What the readers do with each field of a row.
enum class TFieldRole : std::uint8_t {
    Number,
    Date,
    DatePart,  // a date whose time of day is the next field's
    TimePart,
    Text,  // counted, not kept
};

struct TFieldPlan {
    TFieldRole Role = TFieldRole::Number;
    std::size_t Column = 0;   // the store's column it fills (not for Text)
    std::size_t Reading = 0;  // its entry in TFileReading::Columns
    TDateForm Form;
    friend bool operator==(const TFieldPlan&, const TFieldPlan&) = default;
};

// Everything the readers need, found once from the first lines.
struct TDelimitedLayout {
    TDialect Dialect;
    std::uint64_t BodyStart = 0;     // where the lines after the header (and units) start
    std::uint64_t BodyLine = 1;      // the line number there
    std::vector<TFieldPlan> Fields;  // a row's fields; more that are empty are ignored
    std::vector<std::string> Names;  // the store's columns
    TFileReading Reading;            // the counts left for the readers
    friend bool operator==(const TDelimitedLayout&, const TDelimitedLayout&) = default;
};

enum class TSniffStatus {
    Found,
    NeedMore,  // the sample holds too few lines to tell: a longer one may
    None,      // no table of numbers: the reason says why
};

struct TSniffResult {
    TSniffStatus Status = TSniffStatus::None;
    TDelimitedLayout Layout;
    std::string Reason;  // in English, for None
    // The sample was the whole file: a longer file may read otherwise.
    bool Whole = false;
};

// About this much of a file's start tells its dialect.
inline constexpr std::size_t kSniffBytes = 64 * 1024;
// The sniffer wants this many rows in its sample, when the file has them.
inline constexpr std::size_t kSniffRows = 20;

// `sample`: the file's first bytes; `whole`: they are all its bytes; `more`: a longer sample
// could be had, so NeedMore may be the answer.
TSniffResult SniffLayout(std::string_view sample, bool whole, const TDialectChoice& forced,
                         bool more = true);

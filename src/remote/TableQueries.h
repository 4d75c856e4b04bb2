// The queries of a table beyond its views' pictures, and the readers of their answers: the rows
// of a phase curve, the values at the cursors and the statistics of a range of time. Each answer
// has a size known before it is asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "remote/Catalogue.h"

// The columns of a layout in the order of its windows' names: the time first, then the values.
std::size_t ColumnCount(const TTableLayout& layout);
const TTableColumn& ColumnAt(const TTableLayout& layout, std::size_t column);

// The rows with a finite time and finite values of the columns `x` and `y`.
std::string PairCountQuery(const TTableLayout& layout, std::size_t x, std::size_t y);
inline constexpr std::size_t kPairCountBytes = 8;
bool ReadPairCount(std::span<const char> answer, std::uint64_t& rows);
// Those rows' pairs in time order; or, for at most `steps` pairs, the pair of the first row of
// each of `steps` equal steps of `times`, in time order.
std::string PairsQuery(const TTableLayout& layout, std::size_t x, std::size_t y);
std::string PairStepsQuery(const TTableLayout& layout, std::size_t x, std::size_t y,
                           const TValueRange& times, std::uint64_t steps);
std::size_t PairsBytes(std::uint64_t pairs);
bool ReadPairs(std::span<const char> answer, TDdoubleColl& xs, TDdoubleColl& ys);

// The values of value column `column` at the cursors: at each, the value of the latest row with
// a finite value at or before it, looked for only from `Low` on (a time at or before that row's,
// when one is known; -inf otherwise).
struct TCursorQuery {
    std::optional<double> A, B;
    double LowA = 0;
    double LowB = 0;
};
struct TCursorValues {
    std::optional<double> A, B;
};
std::string CursorValuesQuery(const TTableLayout& layout, std::size_t column,
                              const TCursorQuery& cursors);
inline constexpr std::size_t kCursorValuesBytes = 4 * 8;
bool ReadCursorValues(std::span<const char> answer, const TCursorQuery& cursors,
                      TCursorValues& values);

// The statistics of value column `column` over the rows whose time lies from `low` to `high`.
struct TColumnStatistics {
    std::uint64_t Count = 0;    // rows with a finite value
    std::uint64_t Missing = 0;  // rows without
    // The rest is meaningful when Count > 0.
    double Min = 0;
    double Max = 0;
    double Mean = 0;
    double StandardDeviation = 0;  // of the population
    double Rms = 0;
    double TimeOfMin = 0;
    double TimeOfMax = 0;
};
std::string StatisticsQuery(const TTableLayout& layout, std::size_t column, double low,
                            double high);
inline constexpr std::size_t kStatisticsBytes = 9 * 8;
bool ReadStatistics(std::span<const char> answer, TColumnStatistics& statistics);

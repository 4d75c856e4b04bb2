// The statistics of some values of a column: how many are present and missing, their extremes and
// where each first stands, their mean, standard deviation and root mean square.
#pragma once

#include <cstddef>

#include "data/ColumnStore.h"

// Of the values present; the extremes, places and moments are 0 when none is. The deviation is
// the population's (the mean square of the differences from the mean, rooted), so that
// Rms^2 = Mean^2 + Deviation^2.
struct TValueStatistics {
    std::size_t Count = 0;  // the values present
    std::size_t Missing = 0;
    double Min = 0, Max = 0;
    std::size_t MinAt = 0, MaxAt = 0;  // the first place of each
    double Mean = 0, Deviation = 0, Rms = 0;
};

// The values [first, last) of `column`, clipped to it. From the column's summary, in proportion to
// the blocks of the range, not its values, except when its largest magnitude is beyond 2^480 or
// below 2^-480, where the values are walked. The mean is within a few units of the last place
// of the largest magnitude, the deviation and the root mean square within 1e-12 of themselves
// and a few units of that last place.
TValueStatistics RangeStatistics(const TDdoubleColl& column, std::size_t first, std::size_t last);

// The statistics of values given one at a time, with their places, in rising order of place:
// what a walk over chosen values of a column gathers. Its sums are long doubles, taken less the
// first value present, so that they neither overflow nor lose a small deviation to a large mean.
class TStatisticsWalk {
  public:
    void Add(std::size_t at, double value);
    TValueStatistics Result() const;

  private:
    TValueStatistics Gathered;
    double Shift = 0;
    long double Sum = 0, Lost = 0;  // Kahan's sum of the differences from Shift
    long double Squares = 0, SquaresLost = 0;
};

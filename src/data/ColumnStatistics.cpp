#include "data/ColumnStatistics.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this largest magnitude the squares of a range would lose their precision to underflow.
constexpr double kSmallest = 0x1p-480;

void AddCompensated(long double& sum, long double& lost, long double value) {
    const long double y = value - lost;
    const long double t = sum + y;
    lost = (t - sum) - y;
    sum = t;
}

// Rounding never takes a result past what the extremes allow: the mean lies between them, and
// the deviation and the root mean square are at most the largest magnitude.
void Bound(TValueStatistics& s) {
    const double magnitude = std::max(std::fabs(s.Min), std::fabs(s.Max));
    s.Mean = std::clamp(s.Mean, s.Min, s.Max);
    s.Deviation = std::min(s.Deviation, magnitude);
    s.Rms = std::min(s.Rms, magnitude);
}

}  // namespace

void TStatisticsWalk::Add(std::size_t at, double value) {
    if (!(value == value)) {
        ++Gathered.Missing;
        return;
    }
    if (Gathered.Count == 0) {
        Shift = value;
        Gathered.Min = Gathered.Max = value;
        Gathered.MinAt = Gathered.MaxAt = at;
    } else if (value < Gathered.Min) {
        Gathered.Min = value;
        Gathered.MinAt = at;
    } else if (value > Gathered.Max) {
        Gathered.Max = value;
        Gathered.MaxAt = at;
    }
    ++Gathered.Count;
    const long double d = static_cast<long double>(value) - Shift;
    AddCompensated(Sum, Lost, d);
    AddCompensated(Squares, SquaresLost, d * d);
}

TValueStatistics TStatisticsWalk::Result() const {
    TValueStatistics s = Gathered;
    if (s.Count == 0) {
        return s;
    }
    const auto n = static_cast<long double>(s.Count);
    const long double meanDifference = Sum / n;
    const long double variance = std::max(0.0L, Squares / n - meanDifference * meanDifference);
    const long double mean = Shift + meanDifference;
    s.Mean = static_cast<double>(mean);
    s.Deviation = static_cast<double>(std::sqrt(variance));
    s.Rms = static_cast<double>(std::sqrt(variance + mean * mean));
    Bound(s);
    return s;
}

TValueStatistics RangeStatistics(const TDdoubleColl& column, std::size_t first, std::size_t last) {
    last = std::min(last, column.GetItemsInContainer());
    TValueStatistics s;
    if (first >= last) {
        return s;
    }
    s.Missing = column.RangeMissing(first, last);
    s.Count = last - first - s.Missing;
    if (s.Count == 0) {
        return s;
    }
    const TValueRange extremes = column.RangeExtremes(first, last);
    const double magnitude = std::max(std::fabs(extremes.Min), std::fabs(extremes.Max));
    if (magnitude > TValueSummary::kSummed || (magnitude < kSmallest && magnitude != 0)) {
        TStatisticsWalk walk;
        for (std::size_t i = first; i < last; ++i) {
            walk.Add(i, column[i]);
        }
        return walk.Result();
    }
    s.Min = extremes.Min;
    s.Max = extremes.Max;
    s.MinAt = column.FirstOf(first, last, extremes.Min, false);
    s.MaxAt = column.FirstOf(first, last, extremes.Max, true);
    const TValueSums sums = column.RangeSums(first, last);
    const auto n = static_cast<double>(s.Count);
    const TCompensated mean = sums.Sum / n;
    const TCompensated spread = sums.Squares - sums.Sum * mean;
    s.Mean = mean.Value();
    s.Deviation = std::sqrt(std::max(0.0, spread.Value() / n));
    s.Rms = std::sqrt(std::max(0.0, sums.Squares.Value() / n));
    Bound(s);
    return s;
}

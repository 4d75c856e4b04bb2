#include "remote/PixelColumns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr long double kTruncLimit = 2305843009213693952.0L;  // 2^61, where TruncToInt64 saturates

// A column's samples in time order, each once: the first, the two extremes, the last, and the
// details of its last row when there are any. Samples at one time keep that order.
class TColumnPoints {
  public:
    explicit TColumnPoints(const TColumnSummary& c) {
        Add(c.First);
        Add(c.Lowest.T <= c.Highest.T ? c.Lowest : c.Highest);
        Add(c.Lowest.T <= c.Highest.T ? c.Highest : c.Lowest);
        Add(c.Last);
    }
    void Add(const TSample& s) {
        if (std::find(Points.begin(), Points.begin() + Count, s) != Points.begin() + Count) {
            return;
        }
        std::size_t i = Count++;
        for (; i > 0 && Points[i - 1].T > s.T; --i) {
            Points[i] = Points[i - 1];
        }
        Points[i] = s;
    }
    std::span<const TSample> Get() const { return {Points.data(), Count}; }

  private:
    std::array<TSample, 6> Points;
    std::size_t Count = 0;
};

// Whether the lines through the points light the row of the last one before reaching it: some
// point before the run of points on that row at the end lies on it.
bool LastRowLit(std::span<const TSample> points, const TLogicalMapping& mapping) {
    const int last = mapping.Y(points.back().V);
    std::size_t run = points.size();
    while (run > 0 && mapping.Y(points[run - 1].V) == last) {
        --run;
    }
    for (std::size_t i = 0; i < run; ++i) {
        if (mapping.Y(points[i].V) == last) {
            return true;
        }
    }
    return false;
}

struct TRows {
    int Lo;
    int Hi;
};

TRows RowsOf(const TColumnSummary& c, const TLogicalMapping& mapping) {
    const int rows[] = {mapping.Y(c.First.V), mapping.Y(c.Last.V), mapping.Y(c.Lowest.V),
                        mapping.Y(c.Highest.V)};
    return {*std::min_element(std::begin(rows), std::end(rows)),
            *std::max_element(std::begin(rows), std::end(rows))};
}

bool Finite(const TSample& s) {
    return std::isfinite(s.T) && std::isfinite(s.V);
}

// The times of the columns listed, from the first's first time to the last's last.
template <class Columns, class ColumnOf>
TTimeRange TimesOf(std::span<const TColumnSummary> summaries, const Columns& listed,
                   ColumnOf columnOf) {
    TTimeRange range{std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()};
    for (const auto& entry : listed) {
        const int x = columnOf(entry);
        const auto it = std::lower_bound(summaries.begin(), summaries.end(), x,
                                         [](const TColumnSummary& c, int v) { return c.X < v; });
        range.Low = std::min(range.Low, it->First.T);
        range.High = std::max(range.High, it->Last.T);
    }
    return range;
}

const TColumnSummary* Summary(std::span<const TColumnSummary> columns, int x) {
    const auto it = std::lower_bound(columns.begin(), columns.end(), x,
                                     [](const TColumnSummary& c, int v) { return c.X < v; });
    return it != columns.end() && it->X == x ? &*it : nullptr;
}

}  // namespace

bool TViewColumns::CanAsk() const {
    const long long width = static_cast<long long>(Clip.right) - Clip.left;
    return Mapping.XScale > 0 && std::isfinite(Mapping.XScale) && width >= 1 &&
           width <= kMaxPixelColumns;
}

TTimeRange TimesOfColumns(const TLogicalMapping& mapping, int left, int right, double offset) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // X(t) = saturate(trunc(t * scale) - base): X(t) >= left needs t * scale > left + base - 1
    // and X(t) < right needs t * scale < right + base, unless the truncation or the saturation
    // puts times beyond any bound in the columns. The margin, a few units in the last place,
    // covers the roundings of the division here and of the product on the server.
    const long double scale = mapping.XScale;
    const long double low = static_cast<long double>(left) + mapping.BaseX - 2;
    const long double high = static_cast<long double>(right) + mapping.BaseX + 1;
    const auto widen = [](long double t, double direction) {
        const double wide = static_cast<double>(t + direction * std::fabs(t) * 0x1p-50L);
        return std::isfinite(wide) ? std::nextafter(wide, direction * kInfinity)
                                   : direction * kInfinity;
    };
    // A curve drawn shifted has its times `offset` before the abscissas they are drawn at.
    TTimeRange range{-kInfinity, kInfinity};
    if (left > -LogicalLimit && low > -kTruncLimit) {
        range.Low = widen(low / scale - offset, -1);
    }
    if (right <= LogicalLimit && high < kTruncLimit) {
        range.High = widen(high / scale - offset, 1);
    }
    return range;
}

bool CheckSummaries(std::vector<TColumnSummary>& columns, const TViewColumns& view) {
    std::sort(columns.begin(), columns.end(),
              [](const TColumnSummary& a, const TColumnSummary& b) { return a.X < b.X; });
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TColumnSummary& c = columns[i];
        const TSample samples[] = {c.First, c.Last, c.Lowest, c.Highest};
        bool valid = c.X >= view.Clip.left && c.X < view.Clip.right &&
                     (i == 0 || columns[i - 1].X < c.X) && c.Count >= 1;
        for (const TSample& s : samples) {
            valid = valid && Finite(s) && view.X(s.T) == c.X && c.First.T <= s.T &&
                    s.T <= c.Last.T && c.Lowest.V <= s.V && s.V <= c.Highest.V;
        }
        if (!valid || c.Count < TColumnPoints(c).Get().size()) {
            return false;
        }
    }
    return true;
}

TDetailPlan PlanDetails(std::span<const TColumnSummary> columns, const TViewColumns& view,
                        std::uint64_t rowBudget) {
    const TLogicalMapping& m = view.Mapping;
    const auto inside = [&](int row) { return row >= view.Clip.top && row < view.Clip.bottom; };
    TDetailPlan plan;
    std::vector<const TColumnSummary*> cut;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TColumnSummary& c = columns[i];
        const TColumnPoints points(c);
        if (c.Count == points.Get().size()) {
            continue;  // every row is a sample
        }
        const TRows rows = RowsOf(c, m);
        if (rows.Hi < view.Clip.top || rows.Lo >= view.Clip.bottom) {
            continue;  // no line of it is drawn
        }
        if (!inside(rows.Lo) || !inside(rows.Hi)) {
            cut.push_back(&c);
            continue;
        }
        const bool lineLeaves = i + 1 < columns.size() && inside(m.Y(columns[i + 1].First.V));
        const int last = m.Y(c.Last.V);
        if (lineLeaves || rows.Lo == rows.Hi || (last != rows.Lo && last != rows.Hi) ||
            LastRowLit(points.Get(), m)) {
            continue;  // the samples light what the rows do
        }
        if (!std::isfinite(m.YScale) || plan.LastRows.size() == kMaxDetailColumns) {
            // No server computes rows on such a scale, and a longer list makes too long a query.
            plan.Approximate = true;
            continue;
        }
        plan.LastRows.push_back({c.X, last});
    }
    std::stable_sort(cut.begin(), cut.end(), [](const TColumnSummary* a, const TColumnSummary* b) {
        return a->Count < b->Count;
    });
    for (const TColumnSummary* c : cut) {
        if (c->Count > rowBudget - plan.Rows || plan.RowColumns.size() == kMaxDetailColumns) {
            plan.Approximate = true;
            continue;
        }
        plan.Rows += c->Count;
        plan.RowColumns.push_back(c->X);
    }
    std::sort(plan.RowColumns.begin(), plan.RowColumns.end());
    plan.RowTimes = TimesOf(columns, plan.RowColumns, [](int x) { return x; });
    plan.LastRowTimes = TimesOf(columns, plan.LastRows, [](const TLastRow& r) { return r.X; });
    return plan;
}

bool CheckRows(std::span<const TSample> rows, std::span<const TColumnSummary> columns,
               const TDetailPlan& plan, const TViewColumns& view) {
    if (rows.size() != plan.Rows) {
        return false;
    }
    std::size_t at = 0;
    for (const int x : plan.RowColumns) {
        const TColumnSummary& c = *Summary(columns, x);
        for (std::uint64_t k = 0; k < c.Count; ++k, ++at) {
            const TSample& s = rows[at];
            if (!Finite(s) || view.X(s.T) != x || (at > 0 && rows[at - 1].T > s.T)) {
                return false;
            }
        }
    }
    return true;
}

bool CheckLastRows(std::vector<TLastRowDetail>& details, std::span<const TColumnSummary> columns,
                   const TDetailPlan& plan, const TViewColumns& view) {
    std::sort(details.begin(), details.end(),
              [](const TLastRowDetail& a, const TLastRowDetail& b) { return a.X < b.X; });
    if (details.size() != plan.LastRows.size()) {
        return false;
    }
    const TLogicalMapping& m = view.Mapping;
    for (std::size_t i = 0; i < details.size(); ++i) {
        const TLastRowDetail& d = details[i];
        const TLastRow& asked = plan.LastRows[i];
        const TColumnSummary& c = *Summary(columns, asked.X);
        const auto inColumn = [&](const TSample& s) {
            return Finite(s) && view.X(s.T) == c.X && c.First.T <= s.T && s.T <= c.Last.T;
        };
        const bool valid =
            d.X == asked.X && d.OnRow >= 1 && d.OnRow + d.OffRow == c.Count &&
            inColumn(d.EarliestOnRow) && m.Y(d.EarliestOnRow.V) == asked.Row &&
            (d.OffRow == 0 || (inColumn(d.LatestOffRow) && m.Y(d.LatestOffRow.V) != asked.Row));
        if (!valid) {
            return false;
        }
    }
    return true;
}

void AssembleCurve(std::span<const TColumnSummary> columns, const TDetailPlan& plan,
                   std::span<const TSample> rows, std::span<const TLastRowDetail> details,
                   TDdoubleColl& times, TDdoubleColl& values) {
    auto readColumn = plan.RowColumns.begin();
    auto detail = details.begin();
    std::size_t row = 0;
    for (const TColumnSummary& c : columns) {
        if (readColumn != plan.RowColumns.end() && *readColumn == c.X) {
            for (std::uint64_t k = 0; k < c.Count; ++k, ++row) {
                times.Add(rows[row].T);
                values.Add(rows[row].V);
            }
            ++readColumn;
            continue;
        }
        TColumnPoints points(c);
        if (detail != details.end() && detail->X == c.X) {
            points.Add(detail->EarliestOnRow);
            if (detail->OffRow > 0) {
                points.Add(detail->LatestOffRow);
            }
            ++detail;
        }
        for (const TSample& s : points.Get()) {
            times.Add(s.T);
            values.Add(s.V);
        }
    }
}

#include "remote/PixelQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/Geometry.h"
#include "remote/RowBinary.h"
#include "remote/SqlText.h"

namespace {

constexpr std::size_t kSummaryRow = 2 * 8 + 8 * 8;
constexpr std::size_t kSampleRow = 2 * 8;
constexpr std::size_t kLastRowRow = 8 + 8 + 2 * 8 + 8 + 2 * 8;

// A coordinate exactly as TLogicalMapping computes it: scaled, truncated toward zero within
// +-2^61, less the base, saturated to +-LogicalLimit.
std::string Coordinate(const std::string& value, double scale, std::int64_t base) {
    const std::string limit = DoubleLiteral(2305843009213693952.0);
    const std::string logical = IntegerLiteral(LogicalLimit);
    return "greatest(least(toInt64(least(greatest(" + value + " * " + DoubleLiteral(scale) + ", " +
           DoubleLiteral(-2305843009213693952.0) + "), " + limit + ")) - " + IntegerLiteral(base) +
           ", " + logical + "), " + IntegerLiteral(-LogicalLimit) + ")";
}

// The parts every query of a view shares: the time and value expressions, the pixel column of a
// row, and the conditions a row meets to be counted.
struct TViewSql {
    TViewSql(const TTableLayout& layout, std::size_t value, const TViewColumns& view)
        : From(layout.From()),
          X(ValueExpression(layout.Time.Name, layout.Time.Type)),
          Y(ValueExpression(layout.Values[value].Name, layout.Values[value].Type)) {
        const TLogicalMapping& m = view.Mapping;
        const TTimeRange times = TimesOfColumns(m, view.Clip.left, view.Clip.right, view.XOffset);
        // Between finite bounds no product reaches a limit of the truncation or of the
        // saturation within the view, so the plain expression gives the same columns there.
        Bounded = std::isfinite(times.Low) && std::isfinite(times.High);
        // The abscissa drawn: the time plus the curve's offset, added as the client adds it.
        const std::string drawn =
            view.XOffset == 0 ? X : "(" + X + " + " + DoubleLiteral(view.XOffset) + ")";
        Column = Bounded ? "(toInt64(" + drawn + " * " + DoubleLiteral(m.XScale) + ") - " +
                               IntegerLiteral(m.BaseX) + ")"
                         : Coordinate(drawn, m.XScale, m.BaseX);
        Row = Coordinate(Y, m.YScale, m.BaseY);
        if (!Bounded && layout.Time.Type.MayBeNonFinite()) {
            Where.push_back("isFinite(" + X + ")");
        }
        if (layout.Values[value].Type.MayBeNonFinite()) {
            Where.push_back("isFinite(" + Y + ")");
        }
        Within(times);
    }

    // Counts only rows within `times`, whose infinite sides bound nothing.
    void Within(const TTimeRange& times) {
        if (std::isfinite(times.Low)) {
            Where.push_back(X + " >= " + DoubleLiteral(times.Low));
        }
        if (std::isfinite(times.High)) {
            Where.push_back(X + " <= " + DoubleLiteral(times.High));
        }
    }

    // ... and only rows of these columns.
    template <class Columns, class ColumnOf>
    void InColumns(const Columns& columns, ColumnOf columnOf) {
        std::string list;
        for (const auto& entry : columns) {
            list += (list.empty() ? "" : ", ") + std::to_string(columnOf(entry));
        }
        Where.push_back(Column + " IN (" + list + ")");
    }

    std::string FromWhere() const {
        std::string text = " FROM " + From;
        for (std::size_t i = 0; i < Where.size(); ++i) {
            text += (i == 0 ? " WHERE " : " AND ") + Where[i];
        }
        return text;
    }

    std::string From;
    std::string X;
    std::string Y;
    bool Bounded = false;
    std::string Column;
    std::string Row;
    std::vector<std::string> Where;
};

std::string Int64Array(const std::vector<TLastRow>& rows, bool column) {
    std::string list;
    for (const TLastRow& r : rows) {
        list += (list.empty() ? "" : ", ") + std::to_string(column ? r.X : r.Row);
    }
    return "CAST([" + list + "] AS Array(Int64))";
}

bool ReadColumnX(TRowBinaryReader& reader, int& x) {
    std::int64_t wide = 0;
    if (!reader.Read(wide) || wide < -LogicalLimit || wide > LogicalLimit) {
        return false;
    }
    x = static_cast<int>(wide);
    return true;
}

bool ReadSample(TRowBinaryReader& reader, TSample& s) {
    return reader.Read(s.T) && reader.Read(s.V);
}

// An answer of rows of `rowBytes` each, read by `read`.
template <class Row, class Read>
bool ReadRowsOf(std::span<const char> answer, std::size_t rowBytes, std::vector<Row>& rows,
                Read read) {
    if (answer.size() % rowBytes != 0) {
        return false;
    }
    TRowBinaryReader reader(answer);
    rows.resize(answer.size() / rowBytes);
    return std::all_of(rows.begin(), rows.end(), [&](Row& row) { return read(reader, row); });
}

}  // namespace

std::string SummaryQuery(const TTableLayout& layout, std::size_t value, const TViewColumns& view) {
    const TViewSql sql(layout, value, view);
    const std::string& x = sql.X;
    const std::string& y = sql.Y;
    return "SELECT " + sql.Column + ", count(), min(" + x + "), argMin(" + y + ", " + x +
           "), max(" + x + "), argMax(" + y + ", " + x + "), argMin(" + x + ", " + y + "), min(" +
           y + "), argMax(" + x + ", " + y + "), max(" + y + ")" + sql.FromWhere() + " GROUP BY " +
           sql.Column + " HAVING " + sql.Column + " >= " + IntegerLiteral(view.Clip.left) +
           " AND " + sql.Column + " < " + IntegerLiteral(view.Clip.right) + " FORMAT RowBinary";
}

std::size_t SummaryBytes(const TViewColumns& view) {
    return std::size_t(std::max(0, view.Clip.right - view.Clip.left)) * kSummaryRow;
}

bool ReadSummaries(std::span<const char> answer, std::vector<TColumnSummary>& columns) {
    return ReadRowsOf(answer, kSummaryRow, columns, [](TRowBinaryReader& r, TColumnSummary& c) {
        return ReadColumnX(r, c.X) && r.Read(c.Count) && ReadSample(r, c.First) &&
               ReadSample(r, c.Last) && ReadSample(r, c.Lowest) && ReadSample(r, c.Highest);
    });
}

std::string RowsQuery(const TTableLayout& layout, std::size_t value, const TViewColumns& view,
                      const TDetailPlan& plan) {
    TViewSql sql(layout, value, view);
    sql.Within(plan.RowTimes);
    sql.InColumns(plan.RowColumns, [](int x) { return x; });
    return "SELECT " + sql.X + ", " + sql.Y + sql.FromWhere() + " ORDER BY " + sql.X +
           " FORMAT RowBinary";
}

std::size_t RowsBytes(const TDetailPlan& plan) {
    return plan.Rows * kSampleRow;
}

bool ReadRows(std::span<const char> answer, std::vector<TSample>& rows) {
    return ReadRowsOf(answer, kSampleRow, rows, ReadSample);
}

std::string LastRowsQuery(const TTableLayout& layout, std::size_t value, const TViewColumns& view,
                          const TDetailPlan& plan) {
    TViewSql sql(layout, value, view);
    sql.Within(plan.LastRowTimes);
    sql.InColumns(plan.LastRows, [](const TLastRow& r) { return r.X; });
    const std::string on = "(" + sql.Row + " = transform(" + sql.Column + ", " +
                           Int64Array(plan.LastRows, true) + ", " +
                           Int64Array(plan.LastRows, false) + ", " + IntegerLiteral(0) + "))";
    const std::string off = "NOT " + on;
    const std::string& x = sql.X;
    const std::string& y = sql.Y;
    return "SELECT " + sql.Column + ", countIf(" + on + "), minIf(" + x + ", " + on +
           "), argMinIf(" + y + ", " + x + ", " + on + "), countIf(" + off + "), maxIf(" + x +
           ", " + off + "), argMaxIf(" + y + ", " + x + ", " + off + ")" + sql.FromWhere() +
           " GROUP BY " + sql.Column + " FORMAT RowBinary";
}

std::size_t LastRowsBytes(const TDetailPlan& plan) {
    return plan.LastRows.size() * kLastRowRow;
}

bool ReadLastRows(std::span<const char> answer, std::vector<TLastRowDetail>& details) {
    return ReadRowsOf(answer, kLastRowRow, details, [](TRowBinaryReader& r, TLastRowDetail& d) {
        return ReadColumnX(r, d.X) && r.Read(d.OnRow) && ReadSample(r, d.EarliestOnRow) &&
               r.Read(d.OffRow) && ReadSample(r, d.LatestOffRow);
    });
}

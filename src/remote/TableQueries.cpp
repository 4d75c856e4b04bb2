#include "remote/TableQueries.h"

#include <cmath>

#include "remote/RowBinary.h"
#include "remote/SqlText.h"

namespace {

std::string Expression(const TTableColumn& column) {
    return ValueExpression(column.Name, column.Type);
}

std::string Finite(const std::string& value) {
    return "isFinite(" + value + ")";
}

constexpr const char* kRowBinary = " FORMAT RowBinary";

// " FROM table WHERE" and the conditions, joined.
std::string FromWhere(const TTableLayout& layout, std::initializer_list<std::string> conditions) {
    std::string text = " FROM " + layout.From();
    const char* join = " WHERE ";
    for (const std::string& condition : conditions) {
        if (!condition.empty()) {
            text += join + condition;
            join = " AND ";
        }
    }
    return text;
}

// The rows of one cursor: from `low` (none when infinite) up to the cursor; none without it.
std::string CursorCondition(const std::string& time, const std::optional<double>& at, double low) {
    if (!at) {
        return "0";
    }
    const std::string upTo = time + " <= " + DoubleLiteral(*at);
    return std::isfinite(low) ? "(" + time + " >= " + DoubleLiteral(low) + " AND " + upTo + ")"
                              : "(" + upTo + ")";
}

std::string Bound(const std::string& time, const char* comparison, double value) {
    return std::isfinite(value) ? time + comparison + DoubleLiteral(value) : std::string();
}

// The pairs' conditions: a finite time and finite values.
std::string PairConditions(const TTableLayout& layout, std::size_t x, std::size_t y) {
    return Finite(Expression(layout.Time)) + " AND " + Finite(Expression(ColumnAt(layout, x))) +
           " AND " + Finite(Expression(ColumnAt(layout, y)));
}

}  // namespace

std::size_t ColumnCount(const TTableLayout& layout) {
    return 1 + layout.Values.size();
}

const TTableColumn& ColumnAt(const TTableLayout& layout, std::size_t column) {
    return column == 0 ? layout.Time : layout.Values[column - 1];
}

std::string PairCountQuery(const TTableLayout& layout, std::size_t x, std::size_t y) {
    return "SELECT count()" + FromWhere(layout, {PairConditions(layout, x, y)}) + kRowBinary;
}

bool ReadPairCount(std::span<const char> answer, std::uint64_t& rows) {
    TRowBinaryReader reader(answer);
    return answer.size() == kPairCountBytes && reader.Read(rows);
}

std::string PairsQuery(const TTableLayout& layout, std::size_t x, std::size_t y) {
    return "SELECT " + Expression(ColumnAt(layout, x)) + ", " + Expression(ColumnAt(layout, y)) +
           FromWhere(layout, {PairConditions(layout, x, y)}) + " ORDER BY " +
           Expression(layout.Time) + kRowBinary;
}

std::string PairStepsQuery(const TTableLayout& layout, std::size_t x, std::size_t y,
                           const TValueRange& times, std::uint64_t steps) {
    const std::string t = Expression(layout.Time);
    const double span = times.Max - times.Min;
    const double scale = span > 0 && std::isfinite(span) ? double(steps) / span : 0.0;
    const std::string step = "least(greatest(toInt64(floor((" + t + " - " +
                             DoubleLiteral(times.Min) + ") * " + DoubleLiteral(scale) + ")), " +
                             IntegerLiteral(0) + "), " +
                             IntegerLiteral(std::int64_t(steps > 0 ? steps - 1 : 0)) + ")";
    return "SELECT argMin(" + Expression(ColumnAt(layout, x)) + ", " + t + "), argMin(" +
           Expression(ColumnAt(layout, y)) + ", " + t + ")" +
           FromWhere(layout, {PairConditions(layout, x, y)}) + " GROUP BY " + step +
           " ORDER BY min(" + t + ")" + kRowBinary;
}

std::size_t PairsBytes(std::uint64_t pairs) {
    return std::size_t(pairs) * 16;
}

bool ReadPairs(std::span<const char> answer, TDdoubleColl& xs, TDdoubleColl& ys) {
    if (answer.size() % 16 != 0) {
        return false;
    }
    TRowBinaryReader reader(answer);
    while (!reader.AtEnd()) {
        double x = 0;
        double y = 0;
        reader.Read(x);
        reader.Read(y);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return false;
        }
        xs.Add(x);
        ys.Add(y);
    }
    return true;
}

std::string CursorValuesQuery(const TTableLayout& layout, std::size_t column,
                              const TCursorQuery& cursors) {
    const std::string t = Expression(layout.Time);
    const std::string v = Expression(layout.Values[column]);
    const std::string a = CursorCondition(t, cursors.A, cursors.LowA);
    const std::string b = CursorCondition(t, cursors.B, cursors.LowB);
    return "SELECT countIf(" + a + "), argMaxIf(" + v + ", " + t + ", " + a + "), countIf(" + b +
           "), argMaxIf(" + v + ", " + t + ", " + b + ")" +
           FromWhere(layout, {Finite(t), Finite(v), "(" + a + " OR " + b + ")"}) + kRowBinary;
}

bool ReadCursorValues(std::span<const char> answer, const TCursorQuery& cursors,
                      TCursorValues& values) {
    if (answer.size() != kCursorValuesBytes) {
        return false;
    }
    TRowBinaryReader reader(answer);
    TCursorValues read;
    for (auto [asked, value] : {std::pair{&cursors.A, &read.A}, std::pair{&cursors.B, &read.B}}) {
        std::uint64_t rows = 0;
        double found = 0;
        reader.Read(rows);
        reader.Read(found);
        if (rows > 0) {
            if (!*asked || !std::isfinite(found)) {
                return false;  // rows for no cursor, or a value the query excludes
            }
            *value = found;
        }
    }
    values = read;
    return true;
}

std::string StatisticsQuery(const TTableLayout& layout, std::size_t column, double low,
                            double high) {
    const std::string t = Expression(layout.Time);
    const std::string v = Expression(layout.Values[column]);
    const std::string f = Finite(v);
    // The time of the first smallest and of the first largest value, whatever order the
    // server's threads meet them in.
    return "SELECT countIf(" + f + "), countIf(NOT " + f + "), minIf(" + v + ", " + f +
           "), maxIf(" + v + ", " + f + "), avgIf(" + v + ", " + f + "), stddevPopIf(" + v + ", " +
           f + "), sqrt(avgIf(" + v + " * " + v + ", " + f + ")), argMinIf(" + t + ", (" + v +
           ", " + t + "), " + f + "), argMaxIf(" + t + ", (" + v + ", -" + t + "), " + f + ")" +
           FromWhere(layout, {Finite(t), Bound(t, " >= ", low), Bound(t, " <= ", high)}) +
           kRowBinary;
}

bool ReadStatistics(std::span<const char> answer, TColumnStatistics& statistics) {
    if (answer.size() != kStatisticsBytes) {
        return false;
    }
    TRowBinaryReader reader(answer);
    TColumnStatistics read;
    reader.Read(read.Count);
    reader.Read(read.Missing);
    for (double* value : {&read.Min, &read.Max, &read.Mean, &read.StandardDeviation, &read.Rms,
                          &read.TimeOfMin, &read.TimeOfMax}) {
        reader.Read(*value);
    }
    if (read.Count > 0) {
        const bool valid = std::isfinite(read.Min) && std::isfinite(read.Max) &&
                           read.Min <= read.Max && std::isfinite(read.TimeOfMin) &&
                           std::isfinite(read.TimeOfMax) && !std::isnan(read.Mean) &&
                           !std::isnan(read.StandardDeviation) && !std::isnan(read.Rms);
        if (!valid) {
            return false;
        }
    } else {
        read = {0, read.Missing};
    }
    statistics = read;
    return true;
}

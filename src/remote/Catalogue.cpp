#include "remote/Catalogue.h"

#include <algorithm>
#include <cmath>

#include "framework/TextCodec.h"
#include "remote/RowBinary.h"

namespace {

// The most one name or type may hold.
constexpr std::size_t kNameBytes = std::size_t(1) << 20;

const TTableColumn* Find(const std::vector<TTableColumn>& catalogue, const std::string& name) {
    const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                 [&](const TTableColumn& c) { return c.Name == name; });
    return it == catalogue.end() ? nullptr : &*it;
}

bool Drawable(const std::vector<TTableColumn>& catalogue, const TTableLayout& layout,
              const std::string& name, TTableColumn& column, QString& error) {
    const TTableColumn* found = Find(catalogue, name);
    const QString shown = QStringLiteral("La colonne « ") + DecodeText(name) + QStringLiteral(" »");
    if (!found) {
        error = shown + QStringLiteral(" n'existe pas dans la table ") +
                DecodeText(layout.Database) + QLatin1Char('.') + DecodeText(layout.Table);
        return false;
    }
    if (!found->Type.Drawable()) {
        error = shown + QStringLiteral(" n'est pas numérique (type ") +
                DecodeText(found->TypeName) + QLatin1Char(')');
        return false;
    }
    column = *found;
    return true;
}

bool IsFiniteRange(const TValueRange& range) {
    return std::isfinite(range.Min) && std::isfinite(range.Max) && range.Min <= range.Max;
}

}  // namespace

std::string CatalogueQuery(const TTableAddress& address) {
    return "SELECT name, type FROM system.columns WHERE database = " +
           QuoteString(address.Database) + " AND table = " + QuoteString(address.Table) +
           " FORMAT RowBinary";
}

bool ReadCatalogue(std::span<const char> answer, std::vector<TTableColumn>& columns) {
    TRowBinaryReader reader(answer);
    std::vector<TTableColumn> read;
    while (!reader.AtEnd()) {
        TTableColumn column;
        if (!reader.ReadString(column.Name, kNameBytes) ||
            !reader.ReadString(column.TypeName, kNameBytes)) {
            return false;
        }
        column.Type = ParseColumnType(column.TypeName);
        read.push_back(std::move(column));
    }
    columns = std::move(read);
    return true;
}

std::string TTableLayout::From() const {
    return QuoteIdentifier(Database) + "." + QuoteIdentifier(Table);
}

bool ResolveLayout(const TTableAddress& address, const std::vector<TTableColumn>& catalogue,
                   TTableLayout& layout, QString& error) {
    TTableLayout resolved;
    resolved.Database = address.Database;
    resolved.Table = address.Table;
    if (catalogue.empty()) {
        error = QStringLiteral("La table ") + TableName(address) +
                QStringLiteral(" n'existe pas sur le serveur ") + ServerName(address.Server);
        return false;
    }
    if (!address.TimeColumn.empty()) {
        if (!Drawable(catalogue, resolved, address.TimeColumn, resolved.Time, error)) {
            return false;
        }
    } else {
        const auto first = std::find_if(catalogue.begin(), catalogue.end(),
                                        [](const TTableColumn& c) { return c.Type.Drawable(); });
        if (first == catalogue.end()) {
            error = QStringLiteral("La table ") + TableName(address) +
                    QStringLiteral(" n'a pas de colonne numérique");
            return false;
        }
        resolved.Time = *first;
    }
    for (const std::string& name : address.Columns) {
        TTableColumn column;
        if (!Drawable(catalogue, resolved, name, column, error)) {
            return false;
        }
        resolved.Values.push_back(std::move(column));
    }
    if (address.Columns.empty()) {
        for (const TTableColumn& column : catalogue) {
            if (column.Type.Drawable() && column.Name != resolved.Time.Name) {
                resolved.Values.push_back(column);
            }
        }
    }
    if (resolved.Values.empty()) {
        error = QStringLiteral("La table ") + TableName(address) +
                QStringLiteral(" n'a pas d'autre colonne numérique que le temps");
        return false;
    }
    layout = std::move(resolved);
    return true;
}

namespace {

// The extent of the rows with a finite time that meet `condition` as well, when it is not empty.
std::string ExtentOf(const TTableLayout& layout, const std::string& condition) {
    const std::string time = ValueExpression(layout.Time.Name, layout.Time.Type);
    std::string query = "SELECT count(), min(" + time + "), max(" + time + ")";
    for (const TTableColumn& column : layout.Values) {
        const std::string value = ValueExpression(column.Name, column.Type);
        const std::string finite = "isFinite(" + value + ")";
        query += ", countIf(" + finite + "), minIf(" + value + ", " + finite + "), maxIf(" + value +
                 ", " + finite + ")";
    }
    return query + " FROM " + layout.From() + " WHERE isFinite(" + time + ")" +
           (condition.empty() ? "" : " AND " + condition) + " FORMAT RowBinary";
}

TValueRange Union(const TValueRange& a, const TValueRange& b) {
    return {std::min(a.Min, b.Min), std::max(a.Max, b.Max)};
}

}  // namespace

std::string ExtentQuery(const TTableLayout& layout) {
    return ExtentOf(layout, {});
}

std::string GrowthQuery(const TTableLayout& layout, double after) {
    return ExtentOf(
        layout, ValueExpression(layout.Time.Name, layout.Time.Type) + " > " + DoubleLiteral(after));
}

std::size_t ExtentBytes(const TTableLayout& layout) {
    return 3 * 8 + layout.Values.size() * 3 * 8;
}

bool ReadExtent(std::span<const char> answer, const TTableLayout& layout, TTableExtent& extent) {
    if (answer.size() != ExtentBytes(layout)) {
        return false;
    }
    TRowBinaryReader reader(answer);
    TTableExtent read;
    reader.Read(read.Rows);
    reader.Read(read.Time.Min);
    reader.Read(read.Time.Max);
    bool valid = read.Rows == 0 || IsFiniteRange(read.Time);
    read.Columns.resize(layout.Values.size());
    for (TColumnExtent& column : read.Columns) {
        reader.Read(column.Rows);
        reader.Read(column.Values.Min);
        reader.Read(column.Values.Max);
        valid =
            valid && column.Rows <= read.Rows && (column.Rows == 0 || IsFiniteRange(column.Values));
        if (column.Rows == 0) {
            column.Values = {};
        }
    }
    if (read.Rows == 0) {
        read.Time = {};
    }
    if (!valid) {
        return false;
    }
    extent = std::move(read);
    return true;
}

TTableExtent MergedExtent(const TTableExtent& extent, const TTableExtent& added) {
    TTableExtent merged = extent;
    if (added.Rows > 0) {
        merged.Time = extent.Rows > 0 ? Union(extent.Time, added.Time) : added.Time;
        merged.Rows += added.Rows;
    }
    for (std::size_t i = 0; i < merged.Columns.size() && i < added.Columns.size(); ++i) {
        TColumnExtent& column = merged.Columns[i];
        const TColumnExtent& more = added.Columns[i];
        if (more.Rows > 0) {
            column.Values = column.Rows > 0 ? Union(column.Values, more.Values) : more.Values;
            column.Rows += more.Rows;
        }
    }
    return merged;
}

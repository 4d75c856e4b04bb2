// A table's columns as the server lists them, the ones a view draws, and their extent: the
// queries that ask for them and the readers of the answers.
#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/ColumnStore.h"
#include "remote/SqlText.h"
#include "remote/TableAddress.h"

struct TTableColumn {
    std::string Name;
    std::string TypeName;  // as the server writes it
    TColumnType Type;
};

// The table's columns, in the table's order.
std::string CatalogueQuery(const TTableAddress& address);
// The most a catalogue answer may hold: thousands of columns with long names.
inline constexpr std::size_t kCatalogueBytes = std::size_t(16) << 20;
bool ReadCatalogue(std::span<const char> answer, std::vector<TTableColumn>& columns);

// What the windows of a table draw: its time column and the columns against it.
struct TTableLayout {
    std::string Database;
    std::string Table;
    TTableColumn Time;
    std::vector<TTableColumn> Values;
    // The table as a query names it.
    std::string From() const;
};
// The address's columns found in the catalogue, or the defaults: the first drawable column as
// time, every other drawable one against it. False with a French message when the table is
// missing (an empty catalogue), a named column is missing or not numeric, or none is left.
bool ResolveLayout(const TTableAddress& address, const std::vector<TTableColumn>& catalogue,
                   TTableLayout& layout, QString& error);

// The rows with a finite time, their time range, and for each value column its rows with a
// finite value too and their range; both ranges 0..0 when there are no such rows.
struct TColumnExtent {
    std::uint64_t Rows = 0;
    TValueRange Values;
};
struct TTableExtent {
    std::uint64_t Rows = 0;
    TValueRange Time;
    std::vector<TColumnExtent> Columns;  // Columns[i]: layout.Values[i]
};
std::string ExtentQuery(const TTableLayout& layout);
// The same of the rows whose time is later than `after`: what a table that grows in time added.
std::string GrowthQuery(const TTableLayout& layout, double after);
// The exact size of either answer.
std::size_t ExtentBytes(const TTableLayout& layout);
bool ReadExtent(std::span<const char> answer, const TTableLayout& layout, TTableExtent& extent);
// `extent` with `added`, the extent of other rows.
TTableExtent MergedExtent(const TTableExtent& extent, const TTableExtent& added);

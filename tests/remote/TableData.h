// Data for the tables of the tests: read from a file or generated, put into a table of a test's
// server, and the address of such a table.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ClickHouseServer.h"
#include "data/ColumnStore.h"
#include "remote/TableAddress.h"

struct TData {
    std::string Name;
    std::vector<std::string> Names;  // the time first
    std::vector<TDdoubleColl> Columns;
};

TData FromFile(const std::string& path);
// `count` rows of t = 0, 0.01, 0.02... and v = value(i, random).
TData Generated(std::string name, std::size_t count,
                const std::function<double(std::size_t, std::mt19937&)>& value);
// 100,000 rows of a slow sine with noise: many rows to each pixel column.
TData Dense();
// 100,000 rows of three columns: a noisy sine, a noisy cosine and a square wave.
TData DenseColumns();
// The data as a data file's text, every number read back to the same double.
std::string FileText(const TData& data);

// Rows into `table`, made as a MergeTree ordered by time, or into an existing one: every
// `step`-th row from `first`.
void Fill(TClickHouseServer& server, const std::string& table, const TData& data,
          bool create = true, std::size_t first = 0, std::size_t step = 1);

TTableAddress AddressOf(const TClickHouseServer& server, std::string database, std::string table);

// The ids of the queries running on `server` that read `table`.
QList<QByteArray> QueriesOn(TClickHouseServer& server, const std::string& table);

#include "TableData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "data/Loader.h"
#include "remote/SqlText.h"

TData FromFile(const std::string& path) {
    TLoadResult loaded = LoadColumnFile(path);
    EXPECT_EQ(loaded.Status, TLoadStatus::Ok) << path;
    return {path, loaded.Store.Names, std::move(loaded.Store.Columns)};
}

TData Generated(std::string name, std::size_t count,
                const std::function<double(std::size_t, std::mt19937&)>& value) {
    TData data{std::move(name), {"t", "v"}, std::vector<TDdoubleColl>(2)};
    std::mt19937 random(11);
    for (std::size_t i = 0; i < count; ++i) {
        data.Columns[0].Add(double(i) * 0.01);
        data.Columns[1].Add(value(i, random));
    }
    return data;
}

TData Dense() {
    return Generated("dense", 100000, [](std::size_t i, std::mt19937& r) {
        return std::sin(double(i) * 2e-4) + std::uniform_real_distribution<>(-0.3, 0.3)(r);
    });
}

TData DenseColumns() {
    TData data{"dense columns", {"t", "a", "b", "c"}, std::vector<TDdoubleColl>(4)};
    std::mt19937 random(5);
    std::uniform_real_distribution<> noise(-0.3, 0.3);
    for (std::size_t i = 0; i < 100000; ++i) {
        const double t = double(i) * 0.01;
        data.Columns[0].Add(t);
        data.Columns[1].Add(std::sin(t * 0.02) + noise(random));
        data.Columns[2].Add(std::cos(t * 0.03) * 2 + noise(random));
        data.Columns[3].Add((i / 7000) % 2 ? 1.5 : -0.5);
    }
    return data;
}

std::string FileText(const TData& data) {
    std::string text;
    for (const std::string& name : data.Names) {
        text += name + " ";
    }
    text.back() = '\n';
    char number[32];
    for (std::size_t i = 0; i < data.Columns[0].GetItemsInContainer(); ++i) {
        for (const TDdoubleColl& column : data.Columns) {
            std::snprintf(number, sizeof number, "%.17g ", column[i]);
            text += number;
        }
        text.back() = '\n';
    }
    return text;
}

void Fill(TClickHouseServer& server, const std::string& table, const TData& data, bool create,
          std::size_t first, std::size_t step) {
    std::string columns;
    for (const std::string& name : data.Names) {
        columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(name) + " Float64";
    }
    if (create) {
        server.Run("CREATE TABLE " + table + " (" + columns + ") ENGINE = MergeTree ORDER BY " +
                   QuoteIdentifier(data.Names[0]));
    }
    std::vector<std::vector<double>> values(data.Columns.size());
    for (std::size_t c = 0; c < data.Columns.size(); ++c) {
        for (std::size_t i = first; i < data.Columns[c].GetItemsInContainer(); i += step) {
            values[c].push_back(data.Columns[c][i]);
        }
    }
    server.Run("INSERT INTO " + table + " FORMAT RowBinary", Float64Rows(values));
}

TTableAddress AddressOf(const TClickHouseServer& server, std::string database, std::string table) {
    TTableAddress address;
    address.Server = server.Address();
    address.Database = std::move(database);
    address.Table = std::move(table);
    return address;
}

QList<QByteArray> QueriesOn(TClickHouseServer& server, const std::string& table) {
    const QByteArray ids =
        server.Run("SELECT query_id FROM system.processes WHERE query LIKE '%" + table +
                   "%' AND query NOT LIKE '%system.processes%' FORMAT TSV");
    QList<QByteArray> list = ids.split('\n');
    list.removeAll(QByteArray());
    return list;
}

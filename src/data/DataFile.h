// TDataFile: one loaded data file. The windows that show it share it read-only, each keeping it
// alive for as long as it needs the columns, so that a file replaced or opened beside it never
// leaves a window drawing from freed memory. Only its owner makes it grow, as the file on disk
// grows, on the interface thread between two paints.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "data/ColumnStore.h"
#include "data/Dialect.h"
#include "data/Follow.h"

class TDataFile {
  public:
    // `store` holds one name per column, Names[i] naming Columns[i]; `reading` says how the file
    // was read (nothing set for the original format).
    TDataFile(std::string fileName, TColumnStore store, TFileReading reading = {})
        : FileNameGiven(std::move(fileName)),
          Store(std::move(store)),
          FileReading(std::move(reading)) {}

    // The file's name as it was given, in the system's 8-bit text.
    const std::string& FileName() const { return FileNameGiven; }
    std::size_t ColumnCount() const { return Store.Columns.size(); }
    // The column names, in column order: entry i names Column(i).
    std::span<const std::string> ColumnNames() const { return Store.Names; }
    const std::string& ColumnName(std::size_t i) const { return Store.Names[i]; }
    // Reached again at every use rather than kept: a column's values may move as it grows.
    const TDdoubleColl& Column(std::size_t i) const { return Store.Columns[i]; }
    const TFileReading& Reading() const { return FileReading; }
    // What column i holds and how it was written; nothing for the original format, whose
    // columns are all numbers.
    const TColumnReading* ColumnReading(std::size_t i) const {
        return StoredColumnReading(FileReading, i);
    }

    // Adds the values a follow step read from the end of the file, in time proportional to them,
    // and what they show of the columns to the reading.
    void Append(const TFollowChunk& chunk) {
        ApplyChunk(Store, chunk);
        if (FileReading.Delimited) {
            GrowReading(FileReading, chunk.Rows);
        }
    }

  private:
    std::string FileNameGiven;
    TColumnStore Store;
    TFileReading FileReading;
};

// The extents of the multi-curve windows: over every value of a set of columns.
#pragma once

#include <cstddef>
#include <span>

#include "data/ColumnStore.h"
#include "data/DataFile.h"

// The smallest and the largest value over the columns `columns` of `file`, from their summaries.
// Empty columns add nothing; when no column has a value both are 0, as for one empty column.
TValueRange ListExtents(const TDataFile& file, std::span<const std::size_t> columns);

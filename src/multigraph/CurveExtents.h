// The extents of the multi-curve windows: over every value of a set of columns.
#pragma once

#include "ColumnStore.h"
#include "Containers.h"

// The smallest and the largest value over the columns of `columns`, from their summaries. Empty
// columns add nothing; when no column has a value both are 0, as for one empty column.
TValueRange ListExtents(const TIArrayAsVector<TDdoubleColl>& columns);

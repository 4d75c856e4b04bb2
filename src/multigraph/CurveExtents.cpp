#include "CurveExtents.h"

#include <algorithm>

namespace {
// Widens [low, high] to the values of `column`; `any` says whether a value was seen yet.
void Widen(const TDdoubleColl& column, double& low, double& high, bool& any) {
    if (column.GetItemsInContainer() == 0) {
        return;
    }
    const TValueRange range = column.Extremes();
    low = any ? std::min(low, range.Min) : range.Min;
    high = any ? std::max(high, range.Max) : range.Max;
    any = true;
}
}  // namespace

void ListExtents(const TIArrayAsVector<TDdoubleColl>& columns, double& low, double& high) {
    low = high = 0.0;
    bool any = false;
    for (int i = 0; i < columns.GetItemsInContainer(); ++i) {
        Widen(*columns[i], low, high, any);
    }
}

void ColumnExtents(const TDdoubleColl& column, double& low, double& high) {
    low = high = 0.0;
    bool any = false;
    Widen(column, low, high, any);
}

#include "CurveExtents.h"

#include <algorithm>

namespace {
// Widens [low, high] to the values of `column`; `any` says whether a value was seen yet.
void Widen(const TDdoubleColl& column, double& low, double& high, bool& any) {
    const auto values = column.Values();
    if (values.empty()) {
        return;
    }
    const auto [min, max] = std::minmax_element(values.begin(), values.end());
    low = any ? std::min(low, *min) : *min;
    high = any ? std::max(high, *max) : *max;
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

#include "CurveExtents.h"

#include <algorithm>

TValueRange ListExtents(const TIArrayAsVector<TDdoubleColl>& columns) {
    TValueRange extents;
    bool any = false;
    for (int i = 0; i < columns.GetItemsInContainer(); ++i) {
        const TDdoubleColl& column = *columns[i];
        if (column.GetItemsInContainer() == 0) {
            continue;
        }
        const TValueRange range = column.Extremes();
        extents =
            any ? TValueRange{std::min(extents.Min, range.Min), std::max(extents.Max, range.Max)}
                : range;
        any = true;
    }
    return extents;
}

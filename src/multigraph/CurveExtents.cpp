#include "multigraph/CurveExtents.h"

#include <algorithm>

TValueRange ListExtents(const TDataFile& file, std::span<const std::size_t> columns) {
    TValueRange extents;
    bool any = false;
    for (const std::size_t index : columns) {
        const TDdoubleColl& column = file.Column(index);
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

#include "graph/GraphView.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// 10^k for k from 0 to 308, each the double nearest to it: read from its decimal text, since
// repeated multiplication by 10 drifts from about 1e23 on.
const std::array<double, 309>& PowersOfTen() {
    static const std::array<double, 309> powers = [] {
        std::array<double, 309> table{};
        for (std::size_t k = 0; k < table.size(); ++k) {
            const std::string text = "1e" + std::to_string(k);
            std::from_chars(text.data(), text.data() + text.size(), table[k]);
        }
        return table;
    }();
    return powers;
}

// One bound widened outward to a whole decimal step.
double WidenBound(double v, bool upper) {
    if (v < -1.0 || v > 1.0) {
        // p: 10 to the number of decimal digits of |trunc(v)| minus one.
        const double magnitude = std::fabs(std::trunc(v));
        const std::array<double, 309>& powers = PowersOfTen();
        const auto above = std::upper_bound(powers.begin(), powers.end(), magnitude);
        const double p = *(above - 1);
        const double q = std::trunc(v / p);
        const double widened = upper ? (q + 1.0) * p : (q - 1.0) * p;
        // Beyond the largest double the step cannot be taken.
        return std::clamp(widened, -DBL_MAX, DBL_MAX);
    }
    if (upper) {
        return v > 1e-5 ? 1.0 : 0.0;
    }
    return v < -1e-5 ? -1.0 : 0.0;
}

// The extremes of the columns that have values, or 0 to 0.
class TRangeUnion {
  public:
    // The column's values shifted by `offset`.
    void Add(const TDdoubleColl& column, double offset = 0) {
        if (column.GetItemsInContainer() != 0) {
            Add(column.Extremes(), offset);
        }
    }
    void Add(const std::optional<TValueRange>& extent, double offset = 0) {
        if (extent) {
            Add(*extent, offset);
        }
    }
    void Add(const TValueRange& extremes, double offset) {
        const TValueRange range{extremes.Min + offset, extremes.Max + offset};
        Union = Any ? TValueRange{std::min(Union.Min, range.Min), std::max(Union.Max, range.Max)}
                    : range;
        Any = true;
    }
    const TValueRange& Range() const { return Union; }

  private:
    TValueRange Union;
    bool Any = false;
};

}  // namespace

TView DataExtentsOf(std::span<const TCurve> curves) {
    TRangeUnion x;
    TRangeUnion y;
    for (const TCurve& curve : curves) {
        // A table's curve spans all of its data, not only the samples of its view.
        if (curve.Samples) {
            x.Add(curve.Samples->XExtent, curve.XOffset);
            y.Add(curve.Samples->YExtent);
        } else {
            x.Add(curve.XData(), curve.XOffset);
            y.Add(curve.YData());
        }
    }
    return {x.Range().Min, y.Range().Min, x.Range().Max, y.Range().Max};
}

TView FullViewOf(std::span<const TCurve> curves) {
    const TView extents = DataExtentsOf(curves);
    return {.XMin = WidenBound(extents.XMin, false),
            .YMin = WidenBound(extents.YMin, false),
            .XMax = WidenBound(extents.XMax, true),
            .YMax = WidenBound(extents.YMax, true)};
}

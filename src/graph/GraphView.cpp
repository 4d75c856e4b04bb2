#include "graph/GraphView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "graph/Decades.h"

namespace {

// One bound widened outward to a whole decimal step.
double WidenBound(double v, bool upper) {
    if (v < -1.0 || v > 1.0) {
        // p: 10 to the number of decimal digits of |trunc(v)| minus one.
        const double magnitude = std::fabs(std::trunc(v));
        const double p = PowerOfTen(DecadeAtOrBelow(magnitude));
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

// The extremes of the columns that have values present, or 0 to 0.
class TRangeUnion {
  public:
    // The column's values shifted by `offset`.
    void Add(const TDdoubleColl& column, double offset = 0) {
        if (column.MissingCount() != column.GetItemsInContainer()) {
            Add(column.Extremes(), offset);
        }
    }
    // A table's curve: the extremes of all of its data, none for a column without a value.
    void Add(const std::optional<TValueRange>& extent, const TDdoubleColl&, double offset = 0) {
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

// The extremes of the positive values of the columns, if any.
class TPositiveUnion {
  public:
    // The column's values shifted by `offset`: a sum of two doubles is zero only when they are
    // opposite, so a value above -offset stays positive once shifted.
    void Add(const TDdoubleColl& column, double offset = 0) {
        Add(column.Extremes(), column, offset);
    }
    // A table's curve: the extremes of all of its data; the server tells no smallest positive
    // value, so below zero the smallest positive sample shown stands for it.
    void Add(const std::optional<TValueRange>& extent, const TDdoubleColl& samples,
             double offset = 0) {
        if (extent) {
            Add(*extent, samples, offset);
        }
    }

    // Rounded out to whole decades; one decade each way more when they are the same one, and
    // 1 to 10 without a positive value.
    void Widen(double& low, double& high) const {
        if (!Any) {
            low = 1;
            high = 10;
            return;
        }
        int below = DecadeAtOrBelow(Union.Min);
        int above = DecadeAtOrAbove(Union.Max);
        if (below == above) {
            below = std::max(kLowestDecade, below - 1);
            above = std::min(kHighestDecade, above + 1);
        }
        // Beyond the decades of the doubles, the data's own bound.
        low = std::min(PowerOfTen(below), Union.Min);
        high = PowerOfTen(above) >= Union.Max ? PowerOfTen(above) : DBL_MAX;
    }

  private:
    // Values from extremes.Min to extremes.Max, whose smallest above -offset `column` holds.
    void Add(const TValueRange& extremes, const TDdoubleColl& column, double offset) {
        const TValueRange range{extremes.Min + offset, extremes.Max + offset};
        if (!(range.Max > 0)) {
            return;
        }
        double lowest = range.Min > 0 ? range.Min : column.SmallestAbove(-offset) + offset;
        if (!(lowest > 0 && lowest <= range.Max)) {
            lowest = range.Max;  // a table's samples not come yet
        }
        Union = Any ? TValueRange{std::min(Union.Min, lowest), std::max(Union.Max, range.Max)}
                    : TValueRange{lowest, range.Max};
        Any = true;
    }

    TValueRange Union;
    bool Any = false;
};

// The union of the abscissas, each shifted by its curve's offset, and that of the ordinates.
template <class Union>
void Unite(std::span<const TCurve> curves, Union& x, Union& y) {
    for (const TCurve& curve : curves) {
        // A table's curve spans all of its data, not only the samples of its view.
        if (curve.Samples) {
            x.Add(curve.Samples->XExtent, curve.Samples->X, curve.XOffset);
            y.Add(curve.Samples->YExtent, curve.Samples->Y);
        } else {
            x.Add(curve.XData(), curve.XOffset);
            y.Add(curve.YData());
        }
    }
}

}  // namespace

TView DataExtentsOf(std::span<const TCurve> curves) {
    TRangeUnion x;
    TRangeUnion y;
    Unite(curves, x, y);
    return {x.Range().Min, y.Range().Min, x.Range().Max, y.Range().Max};
}

TView FullViewOf(std::span<const TCurve> curves, TLogAxes logarithmic) {
    const TView extents = DataExtentsOf(curves);
    TView view{.XMin = WidenBound(extents.XMin, false),
               .YMin = WidenBound(extents.YMin, false),
               .XMax = WidenBound(extents.XMax, true),
               .YMax = WidenBound(extents.YMax, true)};
    if (logarithmic.X || logarithmic.Y) {
        TPositiveUnion x;
        TPositiveUnion y;
        Unite(curves, x, y);
        if (logarithmic.X) {
            x.Widen(view.XMin, view.XMax);
        }
        if (logarithmic.Y) {
            y.Widen(view.YMin, view.YMax);
        }
    }
    // An axis of dates is widened to calendar steps instead: decimal ones would reach decades.
    const TTimeAxes times = TimeAxesOf(curves);
    if (times.X && !logarithmic.X) {
        view.XMin = extents.XMin;
        view.XMax = extents.XMax;
        RoundOutTimeRange(view.XMin, view.XMax, *times.X);
    }
    if (times.Y && !logarithmic.Y) {
        view.YMin = extents.YMin;
        view.YMax = extents.YMax;
        RoundOutTimeRange(view.YMin, view.YMax, *times.Y);
    }
    return view;
}

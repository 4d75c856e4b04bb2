#include "graph/GraphView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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
    void Add(const TDdoubleColl& column) {
        if (column.MissingCount() == column.GetItemsInContainer()) {
            return;
        }
        const TValueRange range = column.Extremes();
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
    void Add(const TDdoubleColl& column) {
        const TValueRange range = column.Extremes();
        if (!(range.Max > 0)) {
            return;
        }
        const double lowest = range.Min > 0 ? range.Min : column.SmallestAbove(0);
        Union = Any ? TValueRange{std::min(Union.Min, lowest), std::max(Union.Max, range.Max)}
                    : TValueRange{lowest, range.Max};
        Any = true;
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
    TValueRange Union;
    bool Any = false;
};

// One axis of the full view: the extremes of `data` over the curves, widened.
template <class Data>
void FullAxis(std::span<const TCurve> curves, Data data, bool logarithmic, double& low,
              double& high) {
    if (logarithmic) {
        TPositiveUnion positive;
        for (const TCurve& curve : curves) {
            positive.Add(data(curve));
        }
        positive.Widen(low, high);
        return;
    }
    TRangeUnion range;
    for (const TCurve& curve : curves) {
        range.Add(data(curve));
    }
    low = WidenBound(range.Range().Min, false);
    high = WidenBound(range.Range().Max, true);
}

}  // namespace

TView FullViewOf(std::span<const TCurve> curves, TLogAxes logarithmic) {
    TView view;
    FullAxis(
        curves, [](const TCurve& c) -> const TDdoubleColl& { return c.XData(); }, logarithmic.X,
        view.XMin, view.XMax);
    FullAxis(
        curves, [](const TCurve& c) -> const TDdoubleColl& { return c.YData(); }, logarithmic.Y,
        view.YMin, view.YMax);
    return view;
}

// What the measurement cursors read: the abscissas in the status bar, and each curve's values at
// the cursors in the "Mesures" window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/ColumnStore.h"
#include "graph/Curves.h"
#include "graph/GraphPicture.h"
#include "graph/TimeAxis.h"

// An abscissa as the read-outs write it: six significant digits, as the graduations are
// labelled; "∞" and "-∞" beyond the doubles; on an axis of dates, its date and time
// (ReadOutDateTime). The one place that knows how an abscissa reads.
std::string FormatAbscissa(double x, const std::optional<TTimeAxis>& time = std::nullopt);
// An ordinate, or a difference of ordinates, as the measurements write it: as an abscissa.
std::string FormatOrdinate(double y, const std::optional<TTimeAxis>& time = std::nullopt);

// "A=... B=... Δ=... 1/Δ=...", Δ being B - A: what is placed of it, the differences once both
// are; empty without a cursor. On an abscissa of dates, A and B are dates and Δ is in seconds.
std::string CursorStatusText(const TCursors& cursors,
                             const std::optional<TTimeAxis>& time = std::nullopt);

// The sample of `x` at or before `at`: the last one whose value is at most `at`, found by a
// search over values in order. None when `at` lies before the first value or beyond the last,
// and when the values are not in non-decreasing order (a phase plane's abscissa), where no
// sample stands before another.
std::optional<std::size_t> SampleAtOrBefore(const TDdoubleColl& x, double at);

// One curve's measurements: its value at each cursor placed (the ordinate of its sample at or
// before the cursor), none where it has no such sample.
struct TCurveMeasure {
    std::string Name;
    std::optional<double> A, B;

    // B - A, once both are known.
    std::optional<double> Delta() const;
};

// The measurements of every curve of `graph`, in curve order, named as in the legend.
std::vector<TCurveMeasure> MeasureCurves(const TGraph& graph, const TCursors& cursors);

// The graphs of the multi-curve windows: several columns against time, and several phase-plane
// curves, on one pair of axes, each curve in its own pen. The curves may come from several files.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "data/DataFile.h"
#include "framework/Dc.h"
#include "graph/Curves.h"

// The colours of the curves, in curve order; curves from 16 on take entry 0.
extern const TColor CurvePalette[16];

// One curve of a multi-curve graph: column Y of File against its column X, its abscissas shifted
// by XOffset.
struct TCurveColumns {
    std::shared_ptr<const TDataFile> File;
    std::size_t X = 0;
    std::size_t Y = 0;
    double XOffset = 0;
};

// The curves against time, in curve order: named by the first curve's abscissa and the curves'
// ordinates joined with ", ". There is at least one curve.
TGraph MultiCurveGraph(std::span<const TCurveColumns> curves);
// The columns `curves` of `file` against its column `x`.
TGraph MultiCurveGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x,
                       std::span<const std::size_t> curves);

// Phase-plane curves, in curve order: named by their abscissas' names joined with ", " and their
// ordinates' names joined likewise.
TGraph PhaseGraph(std::span<const TCurveColumns> curves);
// Curve i is column yColumns[i] of `file` against its column xColumns[i], for the entries both
// lists have: named by each whole list's names joined with ", ".
TGraph PhaseGraph(const std::shared_ptr<const TDataFile>& file,
                  std::span<const std::size_t> xColumns, std::span<const std::size_t> yColumns);

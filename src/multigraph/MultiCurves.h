// The graphs of the multi-curve windows: several columns against time, and several phase-plane
// curves, on one pair of axes, each curve in its own pen.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "data/DataFile.h"
#include "framework/Dc.h"
#include "graph/Curves.h"

// The colours of the curves, in curve order; curves from 16 on take entry 0.
extern const TColor CurvePalette[16];

// The columns `curves` of `file` against its column `x`, in curve order: named by the name of `x`
// and the curves' names joined with ", ".
TGraph MultiCurveGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x,
                       std::span<const std::size_t> curves);

// Curve i is column yColumns[i] of `file` against its column xColumns[i], for the entries both
// lists have: named by each list's names joined with ", ".
TGraph PhaseGraph(const std::shared_ptr<const TDataFile>& file,
                  std::span<const std::size_t> xColumns, std::span<const std::size_t> yColumns);

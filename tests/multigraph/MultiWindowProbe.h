// The state of the multi-curve windows that the tests read, and the few fields they set to reach
// a case; each probe adds its window's own fields to its base window's. As for the graph window,
// only the probe of a window that isn't const sets anything.
#pragma once

#include <cstddef>
#include <vector>

#include "GraphWindowProbe.h"
#include "framework/Dc.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"
#include "multigraph/MultiStepGraphWindow.h"

class TButton;
class TScrollBar;

// W: TChildMultiGraphWindow, const or not.
template <class W>
struct TMultiGraphProbe : TGraphWindowProbe<TLike<W, TChildGraphWindow>> {
    explicit TMultiGraphProbe(W& w)
        : TGraphWindowProbe<TLike<W, TChildGraphWindow>>(w),
          Pens(w.Pens),
          YColumns(w.YColumns),
          CurveCount(w.CurveCount) {}

    // Set by tests to draw or copy edited pens.
    TLike<W, std::vector<TPen>>& Pens;

    const std::vector<std::size_t>& YColumns;
    const int& CurveCount;
};

// W: TChildMultiPhaseGraphWindow, const or not.
template <class W>
struct TMultiPhaseGraphProbe : TMultiGraphProbe<TLike<W, TChildMultiGraphWindow>> {
    explicit TMultiPhaseGraphProbe(W& w)
        : TMultiGraphProbe<TLike<W, TChildMultiGraphWindow>>(w), XColumns(w.XColumns) {}

    const std::vector<std::size_t>& XColumns;
};

// W: TChildMultiStepGraphWindow, const or not.
template <class W>
struct TMultiStepGraphProbe : TMultiPhaseGraphProbe<TLike<W, TChildMultiPhaseGraphWindow>> {
    explicit TMultiStepGraphProbe(W& w)
        : TMultiPhaseGraphProbe<TLike<W, TChildMultiPhaseGraphWindow>>(w),
          Step(w.Step),
          Running(w.Running),
          PlayButton(w.PlayButton),
          StopButton(w.StopButton),
          StepScrollBar(w.StepScrollBar),
          TimeColumn(w.TimeColumn) {}

    // Set by tests to draw a chosen sample.
    TLike<W, unsigned int>& Step;

    const bool& Running;
    TButton* const& PlayButton;
    TButton* const& StopButton;
    TScrollBar* const& StepScrollBar;
    const std::size_t& TimeColumn;
};

inline TMultiGraphProbe<TChildMultiGraphWindow> Probe(TChildMultiGraphWindow& w) {
    return TMultiGraphProbe<TChildMultiGraphWindow>(w);
}
inline TMultiGraphProbe<const TChildMultiGraphWindow> Probe(const TChildMultiGraphWindow& w) {
    return TMultiGraphProbe<const TChildMultiGraphWindow>(w);
}
inline TMultiPhaseGraphProbe<TChildMultiPhaseGraphWindow> Probe(TChildMultiPhaseGraphWindow& w) {
    return TMultiPhaseGraphProbe<TChildMultiPhaseGraphWindow>(w);
}
inline TMultiPhaseGraphProbe<const TChildMultiPhaseGraphWindow> Probe(
    const TChildMultiPhaseGraphWindow& w) {
    return TMultiPhaseGraphProbe<const TChildMultiPhaseGraphWindow>(w);
}
inline TMultiStepGraphProbe<TChildMultiStepGraphWindow> Probe(TChildMultiStepGraphWindow& w) {
    return TMultiStepGraphProbe<TChildMultiStepGraphWindow>(w);
}
inline TMultiStepGraphProbe<const TChildMultiStepGraphWindow> Probe(
    const TChildMultiStepGraphWindow& w) {
    return TMultiStepGraphProbe<const TChildMultiStepGraphWindow>(w);
}

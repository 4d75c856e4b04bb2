// The state of the multi-curve windows that the tests read, and the few fields they set to reach
// a case; each probe adds its window's own fields to its base window's. As for the graph window,
// only the probe of a window that isn't const sets anything.
#pragma once

#include <cstddef>
#include <vector>

#include "GraphWindowProbe.h"
#include "framework/Dc.h"
#include "graph/Curves.h"
#include "multigraph/MultiGraphWindow.h"
#include "multigraph/MultiPhaseGraphWindow.h"
#include "multigraph/MultiStepGraphWindow.h"

class TButton;
class TScrollBar;

// The pens of a window's curves, as an array: entry i is curve i's pen.
template <class C>
struct TCurvePens {
    C& Curves;  // std::vector<TCurve>, const or not
    auto& operator[](std::size_t i) const { return Curves[i].Pen; }
    std::size_t size() const { return Curves.size(); }
};

// One column of each curve: `of` is &TCurve::XColumn or &TCurve::YColumn.
inline std::vector<std::size_t> CurveColumns(const std::vector<TCurve>& curves,
                                             std::size_t TCurve::*of) {
    std::vector<std::size_t> columns;
    for (const TCurve& curve : curves) {
        columns.push_back(curve.*of);
    }
    return columns;
}

// W: TChildMultiGraphWindow, const or not.
template <class W>
struct TMultiGraphProbe : TGraphWindowProbe<TLike<W, TChildGraphWindow>> {
    explicit TMultiGraphProbe(W& w)
        : TGraphWindowProbe<TLike<W, TChildGraphWindow>>(w),
          Pens{this->Curves},
          YColumns(CurveColumns(this->Curves, &TCurve::YColumn)),
          CurveCount(static_cast<int>(this->Curves.size())) {}

    // Set by tests to draw or copy edited pens.
    TCurvePens<TLike<W, std::vector<TCurve>>> Pens;

    // As the probe was made.
    const std::vector<std::size_t> YColumns;
    const int CurveCount;
};

// W: TChildMultiPhaseGraphWindow, const or not.
template <class W>
struct TMultiPhaseGraphProbe : TMultiGraphProbe<TLike<W, TChildMultiGraphWindow>> {
    explicit TMultiPhaseGraphProbe(W& w)
        : TMultiGraphProbe<TLike<W, TChildMultiGraphWindow>>(w),
          XColumns(CurveColumns(this->Curves, &TCurve::XColumn)) {}

    const std::vector<std::size_t> XColumns;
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

// The state of a graph window that the tests and benchmarks read, and the few fields they set to
// reach a case: writable only through the probe of a window that isn't const.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/DataFile.h"
#include "framework/PrintDialog.h"
#include "graph/Curves.h"
#include "graph/GraphExport.h"
#include "graph/GraphWindow.h"
#include "graph/PlotMapping.h"

class TScrollBar;

// T, const when W is.
template <class W, class T>
using TLike = std::conditional_t<std::is_const_v<W>, const T, T>;

// W: TChildGraphWindow, const or not.
template <class W>
struct TGraphWindowProbe {
    // What the next export offers, from any window; set by tests to start from the program's
    // first export.
    static TExportChoice& LastExport() { return TChildGraphWindow::LastExport; }

    explicit TGraphWindowProbe(W& w)
        : View(w.View),
          PointsMode(w.Options.Points),
          Logarithmic(w.Logarithmic),
          XName(w.Graph.XName),
          YName(w.Graph.YName),
          Curves(w.Graph.Curves),
          Scales(w.Scales),
          PrevView(w.PrevView),
          FullView(w.FullView),
          HasScrollBars(w.HasScrollBars),
          HScrollBar(w.HScrollBar),
          VScrollBar(w.VScrollBar),
          Dragging(w.Dragging),
          DragStart(w.DragStart),
          ZoomUndone(w.ZoomUndone),
          Caption(w.Caption),
          PrintData(w.PrintData),
          File(w.Graph.Curves.front().File),
          XColumn(w.Graph.Curves.front().XColumn) {}

    // Set by tests to draw or scroll a chosen view, or in points.
    TLike<W, TView>& View;
    TLike<W, bool>& PointsMode;
    TLike<W, TLogAxes>& Logarithmic;
    // Set by the benchmark of huge names once the window shows: the MDI frame's title would take
    // minutes to elide such a caption.
    TLike<W, std::string>& XName;
    TLike<W, std::string>& YName;
    // Set by tests to draw edited pens.
    TLike<W, std::vector<TCurve>>& Curves;

    const TPlotScales& Scales;
    const TView& PrevView;
    const TView& FullView;
    const bool& HasScrollBars;
    TScrollBar* const& HScrollBar;
    TScrollBar* const& VScrollBar;
    const bool& Dragging;
    const TPoint& DragStart;
    const bool& ZoomUndone;
    const std::string& Caption;
    const TPrintDialog::TData& PrintData;
    // The first curve's: the file every curve of the window shows today, and its abscissa.
    const std::shared_ptr<const TDataFile>& File;
    const std::size_t& XColumn;
};

inline TGraphWindowProbe<TChildGraphWindow> Probe(TChildGraphWindow& w) {
    return TGraphWindowProbe<TChildGraphWindow>(w);
}
inline TGraphWindowProbe<const TChildGraphWindow> Probe(const TChildGraphWindow& w) {
    return TGraphWindowProbe<const TChildGraphWindow>(w);
}

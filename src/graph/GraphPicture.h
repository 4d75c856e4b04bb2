// The picture of a graph: L-shaped axes with five graduations each, the two names, and the curves
// or a replay's vectors, drawn on any device context in a plot mapping. Windows, copies, prints
// and exports all draw through it; it needs no window.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/ColumnStore.h"
#include "framework/Dc.h"
#include "graph/Curves.h"
#include "graph/PlotMapping.h"

// One sample of a replay: each curve's vector from the data origin to its point at sample
// `Sample`, and the value of the column `Time` there, a date when `TimeAxis` says it is one.
struct TReplayFrame {
    const TDdoubleColl* Time = nullptr;
    std::size_t Sample = 0;
    std::optional<TTimeAxis> TimeAxis;
};

// The two measurement cursors: vertical lines at the abscissas A and B, each once placed.
struct TCursors {
    std::optional<double> A, B;

    bool Any() const { return A || B; }
    friend bool operator==(const TCursors&, const TCursors&) = default;
};

// How a graph is drawn; the options left at their defaults draw the plain picture.
struct TGraphOptions {
    // The first point of each kept pair set in black instead of the lines.
    bool Points = false;
    // Set: the vectors of one sample instead of the whole curves.
    std::optional<TReplayFrame> Replay;
    // The curves' names, each after a stretch of its pen, in a box at the upper right of the
    // plot.
    bool Legend = false;
    // Light grey lines across the plot at the graduations, under the curves.
    bool Grid = false;
    // Dashed vertical lines over the plot at the cursors within the view, each named above it.
    TCursors Cursors;
};

// The axis names as last drawn, kept by whoever draws a graph again and again: a name is decoded
// and measured once however long it is, and elided again only when the plot's width changes.
class TDrawnNames {
  public:
    // `name` as drawn at most `width` pixels wide in the application's font: its own bytes when
    // it fits, else its start and "…".
    const std::string& X(std::string_view name, int width) { return Drawn(XName, name, width); }
    const std::string& Y(std::string_view name, int width) { return Drawn(YName, name, width); }
    // The same, measured anew: for a text drawn once.
    static std::string Fitted(std::string_view name, int width);

  private:
    struct TDrawnName {
        std::string_view Source;  // the name decoded; a graph's names never change in place
        QString Start;            // the decoded name's first characters
        bool Cut = false;         // the name goes on beyond Start
        int Width = -1;
        std::string Text;  // what is drawn
    };
    static const std::string& Drawn(TDrawnName& drawn, std::string_view name, int width);

    TDrawnName XName, YName;
};

// Sets the window origin of `mapping` and draws the axes, their graduations, `xName` at the end
// of the x axis and `yName` above the y axis. Without `names`, the names are measured anew. An
// axis of `times` is graduated on calendar steps (TimeAxis.h), the others in five quarters.
void DrawAxes(TDC& dc, const TPlotMapping& mapping, std::string_view xName, std::string_view yName,
              TDrawnNames* names = nullptr, const TTimeAxes& times = {});

// The pixels left of the y axis that the graduation labels of `mapping`'s ordinates take as
// DrawAxes writes them, and two pixels more: the least left margin that shows them whole.
int YLabelRoom(const TPlotMapping& mapping);

// The whole picture of `graph`: its axes (of dates where its columns are, TimeAxesOf), the grid
// when asked, then in curve order each curve
// in its pen, the pairs with an end outside the clip box left out, or with a replay frame each
// curve's vector and the time; over them the cursors, then the legend.
void DrawGraph(TDC& dc, const TPlotMapping& mapping, const TGraph& graph,
               const TGraphOptions& options = {}, TDrawnNames* names = nullptr);

// What a graph shows, apart from where and how large: its curves, each a pair of columns of a
// loaded file drawn with a pen, and the two axis names. Windows, copies, prints and exports all
// draw from it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/ColumnStore.h"
#include "data/DataFile.h"
#include "framework/Dc.h"
#include "graph/TimeAxis.h"

// The samples of a curve whose data no loaded file holds (a table on a server): those that draw
// the view last answered, and the extremes of all of its data, which the full view spans.
struct TCurveSamples {
    TDdoubleColl X;
    TDdoubleColl Y;
    // None for a column without a value.
    std::optional<TValueRange> XExtent;
    std::optional<TValueRange> YExtent;
};

// Column YColumn of File against its column XColumn, in Pen, its abscissas shifted by XOffset
// (runs of several files lined up in time). The curve keeps its file alive.
struct TCurve {
    std::shared_ptr<const TDataFile> File;
    std::size_t XColumn = 0;
    std::size_t YColumn = 0;
    TPen Pen;
    double XOffset = 0;
    // Set for a curve of a table, whose file holds only the names (graph/CurveFeed.h): what it
    // draws instead of the file's columns.
    std::shared_ptr<const TCurveSamples> Samples = nullptr;

    // Reached again at every use: a column's values may move as its file grows.
    const TDdoubleColl& XData() const { return Samples ? Samples->X : File->Column(XColumn); }
    const TDdoubleColl& YData() const { return Samples ? Samples->Y : File->Column(YColumn); }
};

struct TGraph {
    // The names at the end of the x axis and above the y axis, in the system's 8-bit text.
    std::string XName;
    std::string YName;
    // In drawing order: a later curve covers an earlier one.
    std::vector<TCurve> Curves;
};

// The one-curve graph of column `y` of `file` against its column `x`: the two column names, and
// the curve in blue.
TGraph OneCurveGraph(const std::shared_ptr<const TDataFile>& file, std::size_t x, std::size_t y);

// The axes that are of dates: each whose columns are all date columns, shown in the offset of the
// first curve's column there (or as the file's clock wrote them), as finely as the finest column.
struct TTimeAxes {
    std::optional<TTimeAxis> X, Y;
};
TTimeAxes TimeAxesOf(std::span<const TCurve> curves);
// How column `column` of `file` shows on an axis, when it is a column of dates.
std::optional<TTimeAxis> ColumnTimeAxis(const TDataFile& file, std::size_t column);

// The names of the curves in a legend and in the measurements, in curve order: each ordinate's
// column name, then " / " and its abscissa's when the curves do not all share one abscissa
// column of one file, then its file's title in parentheses when the curves come from several files.
std::vector<std::string> CurveNames(const TGraph& graph);

// The name of `file` without its directories, in the system's 8-bit text: how a window names
// the file it shows.
std::string FileTitle(const TDataFile& file);

// The column of `to` that stands for column `column` of `from`: the one of the same name, the
// k-th of that name when it is the k-th in `from`. None when `to` has no such column.
std::optional<std::size_t> SameColumnIn(const TDataFile& from, std::size_t column,
                                        const TDataFile& to);

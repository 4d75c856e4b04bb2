// The steps that the multi-curve commands share: offering columns, choosing phase pairs, taking
// the chosen columns for a window, and creating the window with the report of a failed
// allocation.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/MDIGraphWindow.h"
#include "data/DataFile.h"
#include "dialogs/ColumnListSide.h"
#include "framework/Containers.h"
#include "multigraph/MultiCurves.h"

class TMDIChild;

// The columns the multi-curve dialogs offer: with one file open, those of the file the Graphes
// commands offer; with several, those of every open file, file after file, through a file
// chooser that starts on the file offered.
struct TOfferedColumns {
    std::vector<std::shared_ptr<const TDataFile>> Files;
    TColumnChoice Choice;  // with one file, its names alone

    bool Several() const { return Files.size() > 1; }
    std::span<const std::string> Names() const { return Choice.Names; }
    int Count() const { return static_cast<int>(Choice.Names.size()); }
    // The file, by its place in Files, and the column of index `column` among those offered.
    std::size_t FileOf(int column) const;
    std::size_t ColumnOf(int column) const;
};

TOfferedColumns OfferedColumns(const TMDIGraphWindow& client);

// Runs DIALOG_MULTIPHASE (DIALOG_MULTIPHASEFICHIERS with several files) over the columns
// `offered`, under `caption` when it is not null. True when the user chose pairs: "OK", at least
// one abscissa and as many ordinates, each pair of one file; lists of unequal length and pairs
// of two files are refused with a message.
bool SelectPhasePairs(TMDIGraphWindow& client, const TOfferedColumns& offered, TIntArray& abscissae,
                      TIntArray& ordinates, const char* caption);

// The chosen pairs' curves, pair by pair in selection order, each shown in its file as read
// last when its columns are those offered.
std::vector<TCurveColumns> PhaseCurves(const TMDIGraphWindow& client,
                                       const TOfferedColumns& offered, const TIntArray& abscissae,
                                       const TIntArray& ordinates);

// Runs `build` and creates the window it returns as a new child. When memory runs out on the
// way, says so with `name` (the first curve's) and opens nothing.
void CreateMultiCurveChild(TMDIGraphWindow& client, const std::string& name,
                           const std::function<TMDIChild*()>& build);

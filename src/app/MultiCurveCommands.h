// The steps that the multi-curve commands share: choosing phase pairs, building the curve lists
// for a window, and creating the window with the report of a failed allocation.
#pragma once

#include <functional>
#include <memory>

#include "Containers.h"
#include "MDIGraphWindow.h"

class TMDIChild;

// The lists handed to a new multi phase-plane window: pointers into the client's column store,
// pair by pair in selection order.
struct TPhaseCurveLists {
    std::unique_ptr<TNameList> XNames;
    std::unique_ptr<TNameList> YNames;
    std::unique_ptr<TColumnList> XColumns;
    std::unique_ptr<TColumnList> YColumns;
};

TPhaseCurveLists MakePhaseCurveLists(const TMDIGraphWindow& client, const TIntArray& abscissae,
                                     const TIntArray& ordinates);

// Runs DIALOG_MULTIPHASE on the client's columns, under `caption` when it is not null. True
// when the user chose pairs: "OK", at least one abscissa and as many ordinates; lists of unequal
// length are refused with a message.
bool SelectPhasePairs(TMDIGraphWindow& client, TIntArray& abscissae, TIntArray& ordinates,
                      const char* caption);

// Runs `build` and creates the window it returns as a new child. When memory runs out on the
// way, says so with `name` (the first curve's) and opens nothing.
void CreateMultiCurveChild(TMDIGraphWindow& client, const char* name,
                           const std::function<TMDIChild*()>& build);

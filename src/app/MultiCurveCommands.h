// The steps that the multi-curve commands share: choosing phase pairs, taking the chosen columns
// for a window, and creating the window with the report of a failed allocation.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/MDIGraphWindow.h"
#include "framework/Containers.h"

class TMDIChild;

// The columns of the chosen phase pairs, pair by pair in selection order.
struct TPhaseColumns {
    std::vector<std::size_t> X;
    std::vector<std::size_t> Y;
};

TPhaseColumns PhaseColumns(const TIntArray& abscissae, const TIntArray& ordinates);

// Runs DIALOG_MULTIPHASE over the columns `names`, under `caption` when it is not null. True
// when the user chose pairs: "OK", at least one abscissa and as many ordinates; lists of unequal
// length are refused with a message.
bool SelectPhasePairs(TMDIGraphWindow& client, std::span<const std::string> names,
                      TIntArray& abscissae, TIntArray& ordinates, const char* caption);

// Runs `build` and creates the window it returns as a new child. When memory runs out on the
// way, says so with `name` (the first curve's) and opens nothing.
void CreateMultiCurveChild(TMDIGraphWindow& client, const std::string& name,
                           const std::function<TMDIChild*()>& build);

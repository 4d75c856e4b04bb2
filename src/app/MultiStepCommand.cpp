// CM_MULTISTEPGRAPH: a step-by-step replay of several column pairs.
#include <utility>

#include "app/MultiCurveCommands.h"
#include "multigraph/MultiStepGraphWindow.h"

void TMDIGraphWindow::CmMultiStepGraph() {
    TIntArray abscissae(ColumnCount(), 0);
    TIntArray ordinates(ColumnCount(), 0);
    if (!SelectPhasePairs(*this, abscissae, ordinates, "Nouveau Multi Graphes pas à pas")) {
        return;
    }
    const std::string& first = File->ColumnName(static_cast<std::size_t>(ordinates[0].Value));
    CreateMultiCurveChild(*this, first, [&]() -> TMDIChild* {
        TPhaseColumns pairs = PhaseColumns(abscissae, ordinates);
        return new TChildMultiStepGraphWindow(*this, File, 0, std::move(pairs.X),
                                              std::move(pairs.Y));
    });
}

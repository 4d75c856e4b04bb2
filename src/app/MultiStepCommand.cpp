// CM_MULTISTEPGRAPH: a step-by-step replay of several column pairs.
#include "app/MultiCurveCommands.h"
#include "multigraph/MultiStepGraphWindow.h"

void TMDIGraphWindow::CmMultiStepGraph() {
    const TOfferedColumns offered = OfferedColumns(*this);
    TIntArray abscissae(offered.Count(), 0);
    TIntArray ordinates(offered.Count(), 0);
    if (!SelectPhasePairs(*this, offered, abscissae, ordinates,
                          "Nouveau Multi Graphes pas à pas")) {
        return;
    }
    const std::string& first = offered.Names()[static_cast<std::size_t>(ordinates[0].Value)];
    CreateMultiCurveChild(*this, first, [&]() -> TMDIChild* {
        return new TChildMultiStepGraphWindow(*this,
                                              PhaseCurves(*this, offered, abscissae, ordinates));
    });
}

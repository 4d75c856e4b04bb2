// CM_MULTISTEPGRAPH: a step-by-step replay of several column pairs.
#include <utility>

#include "app/MultiCurveCommands.h"
#include "multigraph/MultiStepGraphWindow.h"

void TMDIGraphWindow::CmMultiStepGraph() {
    const std::shared_ptr<const TDataFile> file = CurrentFile();
    const std::span<const std::string> names = ColumnNamesOf(file);
    TIntArray abscissae(static_cast<int>(names.size()), 0);
    TIntArray ordinates(static_cast<int>(names.size()), 0);
    if (!SelectPhasePairs(*this, names, abscissae, ordinates, "Nouveau Multi Graphes pas à pas")) {
        return;
    }
    const std::string& first = names[static_cast<std::size_t>(ordinates[0].Value)];
    CreateMultiCurveChild(*this, first, [&]() -> TMDIChild* {
        TPhaseColumns pairs = PhaseColumns(abscissae, ordinates);
        return new TChildMultiStepGraphWindow(*this, ChosenFile(file), 0, std::move(pairs.X),
                                              std::move(pairs.Y));
    });
}

// CM_MULTISTEPGRAPH: a step-by-step replay of several column pairs.
#include "MultiCurveCommands.h"
#include "MultiStepGraphWindow.h"

void TMDIGraphWindow::CmMultiStepGraph() {
    TIntArray abscissae(ColumnCount, 0);
    TIntArray ordinates(ColumnCount, 0);
    if (!SelectPhasePairs(*this, abscissae, ordinates, "Nouveau Multi Graphes pas à pas")) {
        return;
    }
    CreateMultiCurveChild(*this, ColumnNames[ordinates[0].Value], [&]() -> TMDIChild* {
        TPhaseCurveLists lists = MakePhaseCurveLists(*this, abscissae, ordinates);
        // The allocation comes before the arguments: if it fails, the lists are still ours.
        return new TChildMultiStepGraphWindow(*this, lists.XNames.release(), lists.YNames.release(),
                                              Columns[0], lists.XColumns.release(),
                                              lists.YColumns.release());
    });
}

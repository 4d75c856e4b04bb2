#include "MultiPhaseGraphWindow.h"

#include "CurveDrawing.h"
#include "CurveExtents.h"
#include "Module.h"

TChildMultiPhaseGraphWindow::TChildMultiPhaseGraphWindow(TMDIClient& parent, TNameList* xNames,
                                                         TNameList* yNames, TColumnList* xDataList,
                                                         TColumnList* yDataList)
    : TChildMultiPhaseGraphWindow(
          parent, std::unique_ptr<TNameList>(xNames), std::unique_ptr<TNameList>(yNames),
          std::unique_ptr<TColumnList>(xDataList), std::unique_ptr<TColumnList>(yDataList)) {}

TChildMultiPhaseGraphWindow::TChildMultiPhaseGraphWindow(TMDIClient& parent,
                                                         std::unique_ptr<TNameList> xNames,
                                                         std::unique_ptr<TNameList> yNames,
                                                         std::unique_ptr<TColumnList> xDataList,
                                                         std::unique_ptr<TColumnList> yDataList)
    : TChildMultiPhaseGraphWindow(parent) {
    Init(xNames.release(), yNames.release(), xDataList.release(), yDataList.release());
}

TChildMultiPhaseGraphWindow::TChildMultiPhaseGraphWindow(TMDIClient& parent)
    : TChildMultiGraphWindow(parent, false) {}

TChildMultiPhaseGraphWindow::~TChildMultiPhaseGraphWindow() = default;

void TChildMultiPhaseGraphWindow::Init(TNameList* xNames, TNameList* yNames, TColumnList* xDataList,
                                       TColumnList* yDataList) {
    XNames.reset(xNames);
    YNames.reset(yNames);
    XDataList.reset(xDataList);
    YDataList.reset(yDataList);

    // Both labels in one pass over the curves: abscissa names and ordinate names.
    OwnXName.clear();
    OwnYName.clear();
    for (int k = 0; k < YNames->GetItemsInContainer(); ++k) {
        if (k > 0) {
            OwnXName += ", ";
            OwnYName += ", ";
        }
        OwnXName += (*XNames)[k];
        OwnYName += (*YNames)[k];
    }
    XName = OwnXName.c_str();
    YName = OwnYName.c_str();

    const TValueRange x = ListExtents(*XDataList);
    const TValueRange y = ListExtents(*YDataList);
    View = {x.Min, y.Min, x.Max, y.Max};
    AutoScale();
    MakePens();
}

void TChildMultiPhaseGraphWindow::SetupWindow() {
    TChildMultiGraphWindow::SetupWindow();
    SetIcon(GetModule(), "ICON_POLAR");
}

void TChildMultiPhaseGraphWindow::Paint(TDC& dc, bool, const TRect&) {
    DrawAxes(dc);
    const TRect clip = dc.GetClipBox();
    const TLogicalMapping mapping = Mapping().Picture();
    for (int i = 0; i < YDataList->GetItemsInContainer(); ++i) {
        dc.SelectObject(*Pens[static_cast<std::size_t>(i)]);
        DrawClippedCurve(dc, clip, *(*XDataList)[i], *(*YDataList)[i], mapping);
    }
    dc.RestorePen();
}

const TResponseEntry* TChildMultiPhaseGraphWindow::Find(const TEventKey& key) const {
    if (key.Kind == TEventKey::TKind::Notify &&
        (key.Id == HScrollBarId || key.Id == VScrollBarId)) {
        return nullptr;
    }
    return TChildMultiGraphWindow::Find(key);
}

#include "MultiGraphWindow.h"

#include <algorithm>

#include "CurveDrawing.h"
#include "CurveExtents.h"
#include "Geometry.h"
#include "GraphCommandIds.h"
#include "ProprietesDialog.h"

const TColor CurvePalette[16] = {
    TColor(0, 0, 0),       TColor(255, 0, 0),   TColor(0, 255, 0),   TColor(48, 48, 48),
    TColor(0, 0, 255),     TColor(0, 255, 255), TColor(255, 255, 0), TColor(112, 112, 112),
    TColor(255, 0, 255),   TColor(0, 128, 128), TColor(255, 128, 0), TColor(176, 176, 176),
    TColor(192, 192, 192), TColor(0, 128, 255), TColor(128, 128, 0), TColor(240, 240, 240),
};

TChildMultiGraphWindow::TChildMultiGraphWindow(TMDIClient& parent, const char* xName,
                                               TNameList* yNames, TDdoubleColl* xData,
                                               TColumnList* yDataList, bool scrollBars)
    : TChildMultiGraphWindow(parent, xName, std::unique_ptr<TNameList>(yNames), xData,
                             std::unique_ptr<TColumnList>(yDataList), scrollBars) {}

TChildMultiGraphWindow::TChildMultiGraphWindow(TMDIClient& parent, const char* xName,
                                               std::unique_ptr<TNameList> yNames,
                                               TDdoubleColl* xData,
                                               std::unique_ptr<TColumnList> yDataList,
                                               bool scrollBars)
    : TChildGraphWindow(parent, "Multi__", scrollBars),
      YDataList(std::move(yDataList)),
      YNames(std::move(yNames)) {
    XName = xName;
    XData = xData;
    OwnYName = JoinNames(*YNames);
    YName = OwnYName.c_str();
    const TValueRange x = XData->Extremes();
    const TValueRange y = ListExtents(*YDataList);
    View = {x.Min, y.Min, x.Max, y.Max};
    AutoScale();
    MakePens();
}

TChildMultiGraphWindow::TChildMultiGraphWindow(TMDIClient& parent, bool scrollBars)
    : TChildGraphWindow(parent, "Multi__", scrollBars) {}

TChildMultiGraphWindow::~TChildMultiGraphWindow() {
    for (TPen* pen : Pens) {
        delete pen;
    }
}

std::string TChildMultiGraphWindow::JoinNames(const TNameList& names) {
    std::string joined;
    for (int k = 0; k < names.GetItemsInContainer(); ++k) {
        if (k > 0) {
            joined += ", ";
        }
        joined += names[k];
    }
    return joined;
}

void TChildMultiGraphWindow::MakePens() {
    CurveCount = YDataList->GetItemsInContainer();
    Pens.reserve(static_cast<std::size_t>(CurveCount));
    try {
        for (int i = 0; i < CurveCount; ++i) {
            Pens.push_back(new TPen(CurvePalette[i < 16 ? i : 0], 1, PS_SOLID));
        }
    } catch (...) {
        // The destructor does not run for a window whose build fails.
        for (TPen* pen : Pens) {
            delete pen;
        }
        Pens.clear();
        throw;
    }
}

void TChildMultiGraphWindow::Paint(TDC& dc, bool, const TRect&) {
    DrawAxes(dc);
    const TRect clip = dc.GetClipBox();
    const TLogicalMapping mapping = Mapping().Picture();
    for (int i = 0; i < YDataList->GetItemsInContainer(); ++i) {
        dc.SelectObject(*Pens[static_cast<std::size_t>(i)]);
        DrawClippedCurve(dc, clip, *XData, *(*YDataList)[i], mapping);
    }
    dc.RestorePen();
}

void TChildMultiGraphWindow::CmMultiLineOptions() {
    const int count = std::min(CurveCount, YNames->GetItemsInContainer());
    TProprietesDialog dialog(this, "DIALOG_PROPRIETES", YNames.get(), Pens.data(), count);
    if (dialog.Execute() == IDOK) {
        Invalidate(true);
    }
}

const TResponseEntry* TChildMultiGraphWindow::Find(const TEventKey& key) const {
    // Only what differs from the one-curve window: its own line options on the same command.
    static const TResponseTable table{
        EvCommand(CM_LINEOPTIONS, &TChildMultiGraphWindow::CmMultiLineOptions),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TChildGraphWindow::Find(key);
}

// Several columns against time on one pair of axes, each curve in its own pen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Containers.h"
#include "Dc.h"
#include "GraphWindow.h"

using TColumnList = TIArrayAsVector<TDdoubleColl>;

// The colours of the curves, in curve order; curves from 16 on take entry 0.
extern const TColor CurvePalette[16];

class TChildMultiGraphWindow : public TChildGraphWindow {
  public:
    // The window owns the two lists (never their elements).
    TChildMultiGraphWindow(TMDIClient& parent, const char* xName, TNameList* yNames,
                           TDdoubleColl* xData, TColumnList* yDataList, bool scrollBars);
    ~TChildMultiGraphWindow() override;

    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // CM_LINEOPTIONS: the curve properties dialog on this window's names and pens.
    void CmMultiLineOptions();

    std::unique_ptr<TColumnList> YDataList;
    int CurveCount = 0;
    // Entry i is the pen of curve i; the properties dialog replaces entries in place.
    std::vector<TPen*> Pens;
    std::unique_ptr<TNameList> YNames;

  protected:
    // The base of the phase-plane windows: the graph window part only.
    TChildMultiGraphWindow(TMDIClient& parent, bool scrollBars);

    // Joins the names with ", ".
    static std::string JoinNames(const TNameList& names);
    // One pen per curve from the palette.
    void MakePens();

    std::string OwnYName;  // YName points into it

  private:
    // Holds the lists from the first moment, so that they go with any failure of the build.
    TChildMultiGraphWindow(TMDIClient& parent, const char* xName, std::unique_ptr<TNameList> yNames,
                           TDdoubleColl* xData, std::unique_ptr<TColumnList> yDataList,
                           bool scrollBars);
};

// Several phase-plane curves y_i = f(x_i) on one pair of axes.
#pragma once

#include "MultiGraphWindow.h"

class TChildMultiPhaseGraphWindow : public TChildMultiGraphWindow {
  public:
    // The window owns the four lists (never their elements).
    TChildMultiPhaseGraphWindow(TMDIClient& parent, TNameList* xNames, TNameList* yNames,
                                TColumnList* xDataList, TColumnList* yDataList);
    ~TChildMultiPhaseGraphWindow() override;

    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    // No entries of its own: the bases' table, less their scroll-bar notifications, since this
    // window and the step window are built without scroll bars.
    const TResponseEntry* Find(const TEventKey& key) const override;

    std::unique_ptr<TColumnList> XDataList;
    std::unique_ptr<TNameList> XNames;

  protected:
    // The base of the step window: the multi-curve part only, no scroll bars.
    explicit TChildMultiPhaseGraphWindow(TMDIClient& parent);

    // Takes the four lists (owned from its first statement on), builds both labels, the
    // extents over all columns, AutoScale and the pens.
    void Init(TNameList* xNames, TNameList* yNames, TColumnList* xDataList, TColumnList* yDataList);

    std::string OwnXName;  // XName points into it

  private:
    // Holds the lists from the first moment, so that they go with any failure of the build.
    TChildMultiPhaseGraphWindow(TMDIClient& parent, std::unique_ptr<TNameList> xNames,
                                std::unique_ptr<TNameList> yNames,
                                std::unique_ptr<TColumnList> xDataList,
                                std::unique_ptr<TColumnList> yDataList);
};

// Several columns against time on one pair of axes, each curve in its own pen.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "graph/GraphWindow.h"
#include "multigraph/MultiCurves.h"

class TChildMultiGraphWindow : public TChildGraphWindow {
  public:
    // The columns `curves` of `file` against its column `x`, in curve order.
    TChildMultiGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file, std::size_t x,
                           const std::vector<std::size_t>& curves, bool scrollBars);
    // The curves `curves`, of one file or several, against time.
    TChildMultiGraphWindow(TMDIClient& parent, const std::vector<TCurveColumns>& curves,
                           bool scrollBars);
    ~TChildMultiGraphWindow() override;

    const TResponseEntry* Find(const TEventKey& key) const override;

    // CM_LINEOPTIONS: the curve properties dialog on this window's curve names and pens.
    void CmMultiLineOptions();

  protected:
    // The base of the phase-plane windows: a multi-curve window showing `graph`.
    TChildMultiGraphWindow(TMDIClient& parent, TGraph graph, bool scrollBars);
};

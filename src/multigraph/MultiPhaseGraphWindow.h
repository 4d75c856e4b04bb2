// Several phase-plane curves y_i = f(x_i) on one pair of axes.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "multigraph/MultiGraphWindow.h"

class TChildMultiPhaseGraphWindow : public TChildMultiGraphWindow {
  public:
    // Curve i is column yColumns[i] of `file` against its column xColumns[i]; the two lists are
    // of one length.
    TChildMultiPhaseGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file,
                                const std::vector<std::size_t>& xColumns,
                                const std::vector<std::size_t>& yColumns);
    // The phase-plane curves `curves`, of one file or several.
    TChildMultiPhaseGraphWindow(TMDIClient& parent, const std::vector<TCurveColumns>& curves);
    ~TChildMultiPhaseGraphWindow() override;

    void SetupWindow() override;
    // No entries of its own: the bases' table, less their scroll-bar notifications, since this
    // window and the step window are built without scroll bars.
    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    // The base of the step window: a phase-plane window showing `graph`.
    TChildMultiPhaseGraphWindow(TMDIClient& parent, TGraph graph);
};

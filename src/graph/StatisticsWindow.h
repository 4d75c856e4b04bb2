// "Statistiques": a small window beside the frame showing, for the active graph window, the
// statistics of each curve over its samples in the view's abscissas, or between the cursors
// when both are placed. It follows the active graph, and a graph tells it when its view, its
// cursors or its data change; its figures are worked out only while it is shown.
#pragma once

#include <string>
#include <vector>

#include "graph/GraphToolWindow.h"

class TStatisticsWindow : public TGraphToolWindow {
  public:
    // The window of `graph`'s client, made on first use, shown and brought to the front.
    static void Open(TChildGraphWindow& graph);
    // `graph`'s view, cursors or data changed: the window follows when it is shown and `graph`
    // is the active window.
    static void GraphChanged(TChildGraphWindow& graph);
    // The window of `client`, or null before it is first needed.
    static TStatisticsWindow* Of(const TMDIClient& client) {
        return TGraphToolWindow::Of<TStatisticsWindow>(client);
    }

    // One row per curve of the active graph, as shown: its name, the count of samples present
    // and missing, then the minimum, maximum, mean, standard deviation, root mean square, peak
    // to peak, and the abscissas of the minimum and the maximum, "—" for each when no sample is
    // present.
    const std::vector<TCells>& Rows() const { return TableRows; }

    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    void Refresh() override;
    TCells Header() const override;
    std::size_t RowCount() const override { return TableRows.size(); }
    TCells Row(std::size_t i) const override { return TableRows[i]; }

  private:
    friend class TGraphToolWindow;
    explicit TStatisticsWindow(TMDIClient& client);

    std::vector<TCells> TableRows;
};

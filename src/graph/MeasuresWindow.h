// "Mesures": a small window beside the frame showing, for the active graph window, each curve's
// value at the measurement cursors and their difference; and the cursors' abscissas in the
// frame's status bar. A graph tells it when its cursors or its data change.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "graph/GraphToolWindow.h"

class QLabel;

class TMeasuresWindow : public TGraphToolWindow {
  public:
    // One row of the table, as shown: "—" where a curve has no value.
    struct TRow {
        std::string Name, A, B, Delta;
        friend bool operator==(const TRow&, const TRow&) = default;
    };

    // The window of `graph`'s client, made on first use, shown and brought to the front.
    static void Open(TChildGraphWindow& graph);
    // `graph`'s cursors or data changed: what the window and the status bar show follows when
    // `graph` is the active window. Nothing is made for a graph without cursors.
    static void GraphChanged(TChildGraphWindow& graph);
    // The window of `client`, or null before it is first needed.
    static TMeasuresWindow* Of(const TMDIClient& client) {
        return TGraphToolWindow::Of<TMeasuresWindow>(client);
    }

    ~TMeasuresWindow() override;

    // What it shows besides the line above the table: the status-bar text (empty without
    // cursors), and one row per curve of the active graph.
    const std::string& StatusText() const { return Status; }
    const std::vector<TRow>& Rows() const { return TableRows; }

    const TResponseEntry* Find(const TEventKey& key) const override;

  protected:
    void Refresh() override;
    TCells Header() const override;
    std::size_t RowCount() const override { return TableRows.size(); }
    TCells Row(std::size_t i) const override;

  private:
    friend class TGraphToolWindow;
    explicit TMeasuresWindow(TMDIClient& client);

    QPointer<QLabel> StatusLabel;
    std::string Status;
    std::vector<TRow> TableRows;
};

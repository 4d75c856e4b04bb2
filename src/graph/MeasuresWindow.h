// "Mesures": a small window beside the frame showing, for the active graph window, each curve's
// value at the measurement cursors and their difference; and the cursors' abscissas in the
// frame's status bar. One per MDI client, made when first needed, it follows the active graph
// as the user goes from window to window; a graph tells it when its cursors or its data change.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <string>
#include <vector>

#include "framework/Mdi.h"

class QLabel;
class QMdiArea;
class TChildGraphWindow;

class TMeasuresWindow : public TWindow {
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
    static TMeasuresWindow* Of(const TMDIClient& client);

    ~TMeasuresWindow() override;

    // What it shows: the line above the table, the status-bar text (empty without cursors),
    // and one row per curve of the active graph.
    const std::string& HeadLine() const { return Head; }
    const std::string& StatusText() const { return Status; }
    const std::vector<TRow>& Rows() const { return TableRows; }

    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    void EvSize(uint sizeType, const TSize& size);

  protected:
    // A tool window of its own over the frame, hidden until asked for.
    QWidget* MakeWidget(QWidget* parentWidget) override;

  private:
    explicit TMeasuresWindow(TMDIClient& client);
    static TMeasuresWindow& Made(TMDIClient& client);

    // Reads the active graph's cursors and values again.
    void Refresh();

    QPointer<QMdiArea> Area;
    QPointer<QLabel> StatusLabel;
    bool Placed = false;  // put beside the frame when first shown
    std::string Head;
    std::string Status;
    std::vector<TRow> TableRows;
};

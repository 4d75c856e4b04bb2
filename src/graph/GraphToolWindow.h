// A small window beside the frame that shows a table about the active graph window of an MDI
// client and follows it as the user goes from window to window ("Mesures", "Statistiques"). One
// of each kind per client, made when first needed, a child of the client, which owns it.
#pragma once

#include <QPointer>
#include <cstddef>
#include <string>
#include <vector>

#include "framework/Mdi.h"

class QMdiArea;
class TChildGraphWindow;

class TGraphToolWindow : public TWindow {
  public:
    // A row of the table: its first cell on the left, the others right-aligned in columns.
    using TCells = std::vector<std::string>;

    // The line above the table.
    const std::string& HeadLine() const { return Head; }

    // The head line, then the header row and a row per entry, below a line.
    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    void EvSize(uint sizeType, const TSize& size);

  protected:
    TGraphToolWindow(TMDIClient& client, const char* title, int width, int height);

    // The window of kind W of `client`, or null before it is first needed.
    template <class W>
    static W* Of(const TMDIClient& client) {
        for (TWindow* child : client.GetChildren()) {
            if (auto* window = dynamic_cast<W*>(child)) {
                return window;
            }
        }
        return nullptr;
    }
    // The window of kind W of `client`, made on first use; made, it follows the active graph.
    template <class W>
    static W& Made(TMDIClient& client) {
        if (W* window = Of<W>(client)) {
            return *window;
        }
        auto* window = new W(client);
        window->Watch();
        return *window;
    }
    // The client of a graph window.
    static TMDIClient& ClientOf(TChildGraphWindow& graph);

    // Reads the active graph again.
    virtual void Refresh() = 0;
    // The table: its header and how many rows, and a row's cells.
    virtual TCells Header() const = 0;
    virtual std::size_t RowCount() const = 0;
    virtual TCells Row(std::size_t i) const = 0;

    // The active graph window of the client, or null.
    const TChildGraphWindow* ActiveGraph() const;
    // Whether it is shown.
    bool Shown() const;
    // Shows it and brings it to the front; the first time beside the frame, `below` pixels
    // lower than the frame's top, where the screen has room, else over its lower right corner:
    // away from the legend's place at the upper right of a plot.
    void Show(int below);
    // Paints again what it shows, when shown.
    void Repaint();

    // A tool window of its own over the frame, hidden until asked for.
    QWidget* MakeWidget(QWidget* parentWidget) override;

    QPointer<QMdiArea> Area;
    std::string Head;

  private:
    // Creates it and refreshes it whenever another graph becomes the active one.
    void Watch();

    bool Placed = false;  // put beside the frame when first shown
};

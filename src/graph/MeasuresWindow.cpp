#include "graph/MeasuresWindow.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <optional>

#include "graph/GraphPicture.h"
#include "graph/GraphWindow.h"
#include "graph/Measures.h"

namespace {

constexpr int NameWidth = 200;  // a curve's name is elided to this width, in pixels

// A value as the table shows it: a date on an ordinate of dates, whose differences are seconds.
std::string Cell(const std::optional<double>& value,
                 const std::optional<TTimeAxis>& time = std::nullopt) {
    return value ? FormatOrdinate(*value, time) : "\u2014";
}

}  // namespace

TMeasuresWindow::TMeasuresWindow(TMDIClient& client)
    : TGraphToolWindow(client, "Mesures", 360, 240) {}

TMeasuresWindow::~TMeasuresWindow() {
    delete StatusLabel.data();
}

void TMeasuresWindow::Open(TChildGraphWindow& graph) {
    TMeasuresWindow& window = Made<TMeasuresWindow>(ClientOf(graph));
    window.Refresh();
    window.Show(0);
}

void TMeasuresWindow::GraphChanged(TChildGraphWindow& graph) {
    TMDIClient& client = ClientOf(graph);
    const bool active = TMDIClient::ActiveChildOf(client.GetArea()) == &graph;
    // The growth of the many windows nobody measures costs nothing more.
    if (!active && !graph.Cursors().Any()) {
        return;
    }
    TMeasuresWindow* window = Of(client);
    if (!window && graph.Cursors().Any()) {
        // Made now, so that it shows the cursors when their graph becomes the active one.
        window = &Made<TMeasuresWindow>(client);
    }
    if (window && active) {
        window->Refresh();
    }
}

void TMeasuresWindow::Refresh() {
    const TChildGraphWindow* graph = ActiveGraph();
    const TTimeAxes times = graph ? graph->TimeAxes() : TTimeAxes{};
    Status = graph ? CursorStatusText(graph->Cursors(), times.X) : std::string();
    if (!graph) {
        Head = "Aucune fenêtre de graphe active";
    } else if (Status.empty()) {
        Head = "Placez les curseurs A et B avec le bouton du milieu de la souris";
    } else {
        Head = Status;
    }
    TableRows.clear();
    if (graph) {
        for (const TCurveMeasure& measure : graph->Measures()) {
            TableRows.push_back({TDrawnNames::Fitted(measure.Name, NameWidth),
                                 Cell(measure.A, times.Y), Cell(measure.B, times.Y),
                                 Cell(measure.Delta())});
        }
    }
    if (!StatusLabel && !Status.empty()) {
        auto* frame = qobject_cast<QMainWindow*>(Area ? Area->window() : nullptr);
        // Found, not asked for: statusBar() would make one for a frame that has none.
        auto* bar =
            frame ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (bar) {
            StatusLabel = new QLabel;
            StatusLabel->setTextFormat(Qt::PlainText);
            // On the right, where the hints never cover it.
            bar->addPermanentWidget(StatusLabel);
        }
    }
    if (StatusLabel) {
        StatusLabel->setText(QString::fromUtf8(Status));
    }
    Repaint();
}

TGraphToolWindow::TCells TMeasuresWindow::Header() const {
    return {"Courbe", "A", "B", "\u0394y"};
}

TGraphToolWindow::TCells TMeasuresWindow::Row(std::size_t i) const {
    const TRow& row = TableRows[i];
    return {row.Name, row.A, row.B, row.Delta};
}

const TResponseEntry* TMeasuresWindow::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvMessage(WM_SIZE, &TMeasuresWindow::EvSize),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TGraphToolWindow::Find(key);
}

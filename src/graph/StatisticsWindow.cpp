#include "graph/StatisticsWindow.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "graph/GraphPicture.h"
#include "graph/GraphWindow.h"
#include "graph/Measures.h"
#include "graph/Statistics.h"

namespace {

constexpr int NameWidth = 200;  // a curve's name is elided to this width, in pixels
// Below the "Mesures" window's place beside the frame: its height and a gap.
constexpr int Below = 240 + 40;

// A count as French writes it, its digits in groups of three: "20 000 000".
std::string Count(std::size_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ' ');
    }
    return digits;
}

// The difference of the extremes, which may lie beyond the doubles: then taken in long doubles.
std::string PeakToPeak(double min, double max) {
    const double span = max - min;
    if (std::isfinite(span)) {
        return FormatOrdinate(span);
    }
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<long double>(max) - min,
                                   std::chars_format::general, 6);
    return std::string(text, end.ptr);
}

// On an abscissa of dates (`time`), the abscissas of the extremes are dates.
TGraphToolWindow::TCells Cells(const TCurveStatistics& curve,
                               const std::optional<TTimeAxis>& time) {
    const TValueStatistics& s = curve.Values;
    TGraphToolWindow::TCells cells{TDrawnNames::Fitted(curve.Name, NameWidth), Count(s.Count),
                                   Count(s.Missing)};
    if (s.Count == 0) {
        cells.resize(11, "\u2014");
        return cells;
    }
    for (const double v : {s.Min, s.Max, s.Mean, s.Deviation, s.Rms}) {
        cells.push_back(FormatOrdinate(v));
    }
    cells.push_back(PeakToPeak(s.Min, s.Max));
    cells.push_back(FormatAbscissa(curve.MinX, time));
    cells.push_back(FormatAbscissa(curve.MaxX, time));
    return cells;
}

}  // namespace

TStatisticsWindow::TStatisticsWindow(TMDIClient& client)
    : TGraphToolWindow(client, "Statistiques", 820, 240) {}

void TStatisticsWindow::Open(TChildGraphWindow& graph) {
    TStatisticsWindow& window = Made<TStatisticsWindow>(ClientOf(graph));
    window.Show(Below);
    window.Refresh();
}

void TStatisticsWindow::GraphChanged(TChildGraphWindow& graph) {
    TMDIClient& client = ClientOf(graph);
    // The growth of the many windows that are not the active one costs nothing more.
    if (TMDIClient::ActiveChildOf(client.GetArea()) != &graph) {
        return;
    }
    if (TStatisticsWindow* window = Of(client)) {
        window->Refresh();
    }
}

void TStatisticsWindow::Refresh() {
    // Closed, it works nothing out; opened again, it reads the active graph anew.
    if (!Shown()) {
        return;
    }
    const TChildGraphWindow* graph = ActiveGraph();
    TableRows.clear();
    if (!graph) {
        Head = "Aucune fenêtre de graphe active";
        Repaint();
        return;
    }
    const TAbscissaRange range = StatisticsRange(graph->Mapping().View(), graph->Cursors());
    const std::optional<TTimeAxis> time = graph->TimeAxes().X;
    Head = (range.BetweenCursors ? "Entre les curseurs : x de " : "Partie visible : x de ") +
           FormatAbscissa(range.Low, time) + " à " + FormatAbscissa(range.High, time);
    for (const TCurveStatistics& curve : graph->Statistics(range)) {
        TableRows.push_back(Cells(curve, time));
    }
    Repaint();
}

TGraphToolWindow::TCells TStatisticsWindow::Header() const {
    return {"Courbe",     "Nombre", "Manquantes",    "Minimum",      "Maximum",     "Moyenne",
            "Écart type", "RMS",    "Crête à crête", "x du minimum", "x du maximum"};
}

const TResponseEntry* TStatisticsWindow::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvMessage(WM_SIZE, &TStatisticsWindow::EvSize),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TGraphToolWindow::Find(key);
}

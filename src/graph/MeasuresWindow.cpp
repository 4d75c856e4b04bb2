#include "graph/MeasuresWindow.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "framework/Dc.h"
#include "framework/TextCodec.h"
#include "graph/GraphPicture.h"
#include "graph/GraphWindow.h"
#include "graph/Measures.h"

namespace {

// The layout, in pixels.
constexpr int Margin = 8;
constexpr int ColumnGap = 16;
constexpr int NameWidth = 200;  // a curve's name is elided to this width

// A value as the table shows it: a date on an ordinate of dates, whose differences are seconds.
std::string Cell(const std::optional<double>& value,
                 const std::optional<TTimeAxis>& time = std::nullopt) {
    return value ? FormatOrdinate(*value, time) : "\u2014";
}

int TextWidth(const QFontMetricsF& metrics, const std::string& text) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(DecodeText(text))));
}

}  // namespace

TMeasuresWindow::TMeasuresWindow(TMDIClient& client)
    : TWindow(&client, "Mesures"), Area(client.GetArea()) {
    Attr.W = 360;
    Attr.H = 240;
}

TMeasuresWindow::~TMeasuresWindow() {
    delete StatusLabel.data();
}

TMeasuresWindow* TMeasuresWindow::Of(const TMDIClient& client) {
    for (TWindow* child : client.GetChildren()) {
        if (auto* window = dynamic_cast<TMeasuresWindow*>(child)) {
            return window;
        }
    }
    return nullptr;
}

TMeasuresWindow& TMeasuresWindow::Made(TMDIClient& client) {
    if (TMeasuresWindow* window = Of(client)) {
        return *window;
    }
    // A child of the client, which owns it.
    auto* window = new TMeasuresWindow(client);
    window->Create();
    if (window->Area && window->GetHandle()) {
        // Tied to the window's widget: the watch ends with it.
        QObject::connect(window->Area, &QMdiArea::subWindowActivated, window->GetHandle(),
                         [window] { window->Refresh(); });
    }
    return *window;
}

void TMeasuresWindow::Open(TChildGraphWindow& graph) {
    TMeasuresWindow& window = Made(static_cast<TMDIClient&>(*graph.GetParent()));
    window.Refresh();
    QWidget* widget = window.GetHandle();
    if (!widget) {
        return;
    }
    if (!window.Placed && window.Area) {
        // Beside the frame where the screen has room, else over its lower right corner: away
        // from the legend's place at the upper right of a plot.
        const QWidget* frameWidget = window.Area->window();
        const QRect frame = frameWidget->frameGeometry();
        const QRect screen = frameWidget->screen()->availableGeometry();
        constexpr int gap = 8;
        if (frame.right() + gap + widget->width() <= screen.right()) {
            widget->move(frame.right() + gap, frame.top());
        } else {
            widget->move(std::max(frame.left(), frame.right() - widget->width() - 3 * gap),
                         std::max(frame.top(), frame.bottom() - widget->height() - 6 * gap));
        }
        window.Placed = true;
    }
    widget->show();
    widget->raise();
}

void TMeasuresWindow::GraphChanged(TChildGraphWindow& graph) {
    auto& client = static_cast<TMDIClient&>(*graph.GetParent());
    const bool active = TMDIClient::ActiveChildOf(client.GetArea()) == &graph;
    // The growth of the many windows nobody measures costs nothing more.
    if (!active && !graph.Cursors().Any()) {
        return;
    }
    TMeasuresWindow* window = Of(client);
    if (!window && graph.Cursors().Any()) {
        // Made now, so that it shows the cursors when their graph becomes the active one.
        window = &Made(client);
    }
    if (window && active) {
        window->Refresh();
    }
}

QWidget* TMeasuresWindow::MakeWidget(QWidget* parentWidget) {
    QWidget* widget = TWindow::MakeWidget(parentWidget ? parentWidget->window() : nullptr);
    widget->setWindowFlags(Qt::Tool);
    return widget;
}

void TMeasuresWindow::Refresh() {
    // Through the area, never the client: a child's going reaches here while the client may be
    // on its way out.
    const auto* graph = dynamic_cast<const TChildGraphWindow*>(TMDIClient::ActiveChildOf(Area));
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
    if (GetHandle() && GetHandle()->isVisible()) {
        Invalidate(true);
    }
}

void TMeasuresWindow::Paint(TDC& dc, bool, const TRect&) {
    const QFontMetricsF metrics(QGuiApplication::font());
    const int rowHeight = static_cast<int>(std::ceil(metrics.height())) + 2;
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(Margin, Margin, Head);

    // The name column on the left, the three columns of numbers right-aligned after it.
    const TRow header{"Courbe", "A", "B", "\u0394y"};
    std::array<int, 4> widths{};
    const auto widen = [&](const TRow& row) {
        const std::array<const std::string*, 4> cells{&row.Name, &row.A, &row.B, &row.Delta};
        for (std::size_t k = 0; k < cells.size(); ++k) {
            widths[k] = std::max(widths[k], TextWidth(metrics, *cells[k]));
        }
    };
    widen(header);
    for (const TRow& row : TableRows) {
        widen(row);
    }
    const int rightA = Margin + widths[0] + ColumnGap + widths[1];
    const int rightB = rightA + ColumnGap + widths[2];
    const int rightDelta = rightB + ColumnGap + widths[3];
    const auto drawRow = [&](const TRow& row, int y) {
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.TextOut(Margin, y, row.Name);
        dc.SetTextAlign(TA_RIGHT | TA_TOP);
        dc.TextOut(rightA, y, row.A);
        dc.TextOut(rightB, y, row.B);
        dc.TextOut(rightDelta, y, row.Delta);
    };
    const int headerTop = Margin + rowHeight * 3 / 2;
    drawRow(header, headerTop);
    dc.MoveTo(Margin, headerTop + rowHeight);
    dc.LineTo(rightDelta, headerTop + rowHeight);

    // Only the rows the clip box reaches: a window of thousands of curves paints a screenful.
    const int firstTop = headerTop + rowHeight + 3;
    const TRect clip = dc.GetClipBox();
    const std::size_t first =
        static_cast<std::size_t>(std::max(0, (clip.top - firstTop) / rowHeight));
    for (std::size_t i = first; i < TableRows.size(); ++i) {
        const int y = firstTop + static_cast<int>(i) * rowHeight;
        if (y >= clip.bottom) {
            break;
        }
        drawRow(TableRows[i], y);
    }
}

void TMeasuresWindow::EvSize(uint, const TSize&) {
    Invalidate(true);
}

const TResponseEntry* TMeasuresWindow::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvMessage(WM_SIZE, &TMeasuresWindow::EvSize),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TWindow::Find(key);
}

#include "graph/GraphToolWindow.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "framework/Dc.h"
#include "framework/TextCodec.h"
#include "graph/GraphWindow.h"

namespace {

// The layout, in pixels.
constexpr int Margin = 8;
constexpr int ColumnGap = 16;

int TextWidth(const QFontMetricsF& metrics, const std::string& text) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(DecodeText(text))));
}

}  // namespace

TGraphToolWindow::TGraphToolWindow(TMDIClient& client, const char* title, int width, int height)
    : TWindow(&client, title), Area(client.GetArea()) {
    Attr.W = width;
    Attr.H = height;
}

TMDIClient& TGraphToolWindow::ClientOf(TChildGraphWindow& graph) {
    return static_cast<TMDIClient&>(*graph.GetParent());
}

void TGraphToolWindow::Watch() {
    Create();
    if (Area && GetHandle()) {
        // Tied to the window's widget: the watch ends with it.
        QObject::connect(Area, &QMdiArea::subWindowActivated, GetHandle(), [this] { Refresh(); });
    }
}

const TChildGraphWindow* TGraphToolWindow::ActiveGraph() const {
    // Through the area, never the client: a child's going reaches here while the client may be
    // on its way out.
    return dynamic_cast<const TChildGraphWindow*>(TMDIClient::ActiveChildOf(Area));
}

bool TGraphToolWindow::Shown() const {
    return GetHandle() && GetHandle()->isVisible();
}

void TGraphToolWindow::Show(int below) {
    QWidget* widget = GetHandle();
    if (!widget) {
        return;
    }
    if (!Placed && Area) {
        const QWidget* frameWidget = Area->window();
        const QRect frame = frameWidget->frameGeometry();
        const QRect screen = frameWidget->screen()->availableGeometry();
        constexpr int gap = 8;
        if (frame.right() + gap + widget->width() <= screen.right()) {
            widget->move(frame.right() + gap, frame.top() + below);
        } else {
            widget->move(
                std::max(frame.left(), frame.right() - widget->width() - 3 * gap),
                std::max(frame.top(), frame.bottom() - widget->height() - 6 * gap - below));
        }
        Placed = true;
    }
    widget->show();
    widget->raise();
}

void TGraphToolWindow::Repaint() {
    if (Shown()) {
        Invalidate(true);
    }
}

QWidget* TGraphToolWindow::MakeWidget(QWidget* parentWidget) {
    QWidget* widget = TWindow::MakeWidget(parentWidget ? parentWidget->window() : nullptr);
    widget->setWindowFlags(Qt::Tool);
    return widget;
}

void TGraphToolWindow::Paint(TDC& dc, bool, const TRect&) {
    const QFontMetricsF metrics(QGuiApplication::font());
    const int rowHeight = static_cast<int>(std::ceil(metrics.height())) + 2;
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(Margin, Margin, Head);

    // The first column on the left, the columns of numbers right-aligned after it.
    const TCells header = Header();
    std::vector<int> widths(header.size());
    const auto widen = [&](const TCells& row) {
        for (std::size_t k = 0; k < std::min(row.size(), widths.size()); ++k) {
            widths[k] = std::max(widths[k], TextWidth(metrics, row[k]));
        }
    };
    widen(header);
    const std::size_t rows = RowCount();
    for (std::size_t i = 0; i < rows; ++i) {
        widen(Row(i));
    }
    std::vector<int> rights(widths.size());
    for (std::size_t k = 0; k < widths.size(); ++k) {
        rights[k] = (k == 0 ? Margin : rights[k - 1] + ColumnGap) + widths[k];
    }
    const auto drawRow = [&](const TCells& row, int y) {
        for (std::size_t k = 0; k < std::min(row.size(), rights.size()); ++k) {
            dc.SetTextAlign(k == 0 ? TA_LEFT | TA_TOP : TA_RIGHT | TA_TOP);
            dc.TextOut(k == 0 ? Margin : rights[k], y, row[k]);
        }
    };
    const int headerTop = Margin + rowHeight * 3 / 2;
    drawRow(header, headerTop);
    dc.MoveTo(Margin, headerTop + rowHeight);
    dc.LineTo(rights.empty() ? Margin : rights.back(), headerTop + rowHeight);

    // Only the rows the clip box reaches: a window of thousands of curves paints a screenful.
    const int firstTop = headerTop + rowHeight + 3;
    const TRect clip = dc.GetClipBox();
    const std::size_t first =
        static_cast<std::size_t>(std::max(0, (clip.top - firstTop) / rowHeight));
    for (std::size_t i = first; i < rows; ++i) {
        const int y = firstTop + static_cast<int>(i) * rowHeight;
        if (y >= clip.bottom) {
            break;
        }
        drawRow(Row(i), y);
    }
}

void TGraphToolWindow::EvSize(uint, const TSize&) {
    Invalidate(true);
}

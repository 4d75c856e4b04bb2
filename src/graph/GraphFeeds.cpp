// The curves of a table in a graph window: each takes its samples from its feed, which is told
// every view the window shows, and the status bar says what the feeds are doing.
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "graph/GraphWindow.h"
#include "graph/MeasuresWindow.h"
#include "graph/StatisticsWindow.h"

namespace {

// What the status bar shows for the feeds, found rather than made: a frame without a status bar
// gets none.
QStatusBar* StatusBarOf(const QWidget* widget) {
    auto* frame = qobject_cast<QMainWindow*>(widget ? widget->window() : nullptr);
    return frame ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The last text the feeds put in a status bar: only that is ever taken away, never another's.
QString& LastFeedText() {
    static QString text;
    return text;
}

void ShowFeedText(const QWidget* widget, const QString& text) {
    QStatusBar* bar = StatusBarOf(widget);
    if (!bar) {
        return;
    }
    if (!text.isEmpty()) {
        bar->showMessage(text);
    } else if (!LastFeedText().isEmpty() && bar->currentMessage() == LastFeedText()) {
        bar->clearMessage();
    }
    LastFeedText() = text;
}

// The status bar follows the active window, once a window of a table is in the area.
void WatchActivation(QMdiArea* area) {
    const char* watched = "plotixFeedStatus";
    if (!area || area->property(watched).toBool()) {
        return;
    }
    area->setProperty(watched, true);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [area] {
        const auto* graph = dynamic_cast<const TChildGraphWindow*>(TMDIClient::ActiveChildOf(area));
        ShowFeedText(area, graph ? graph->FeedStatus() : QString());
    });
}

}  // namespace

void TChildGraphWindow::AttachFeeds() {
    std::vector<std::unique_ptr<TCurveFeed>> feeds(Graph.Curves.size());
    for (std::size_t i = 0; i < feeds.size(); ++i) {
        TCurve& curve = Graph.Curves[i];
        if (const std::shared_ptr<TCurveSource> source = CurveSourceOf(*curve.File)) {
            feeds[i] = source->Feed(curve, [this] { FeedChanged(); });
        }
    }
    Feeds = std::move(feeds);
    TakeFeedSamples();
    if (HasFeeds()) {
        WatchActivation(static_cast<TMDIClient*>(GetParent())->GetArea());
    }
}

void TChildGraphWindow::TakeFeedSamples() {
    for (std::size_t i = 0; i < Feeds.size(); ++i) {
        Graph.Curves[i].Samples = Feeds[i] ? Feeds[i]->Samples() : nullptr;
    }
}

bool TChildGraphWindow::HasFeeds() const {
    return std::ranges::any_of(Feeds, [](const auto& feed) { return feed != nullptr; });
}

void TChildGraphWindow::ShowFeeds() {
    if (!HasFeeds()) {
        return;
    }
    // The whole client area, whatever part of it is painted now: a later partial paint draws
    // from the same samples.
    const TPlotMapping mapping = Mapping();
    const TRect client = GetClientRect();
    const TPoint origin = mapping.Origin();
    const TRect shown{origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()};
    for (const std::unique_ptr<TCurveFeed>& feed : Feeds) {
        if (feed) {
            feed->Show(mapping.Picture(), shown);
        }
    }
    TakeFeedSamples();
    ShowFeedStatus();
}

void TChildGraphWindow::MeasureFeedsAt() {
    for (const std::unique_ptr<TCurveFeed>& feed : Feeds) {
        if (feed) {
            feed->MeasureAt(Options.Cursors);
        }
    }
}

void TChildGraphWindow::FeedChanged() {
    TakeFeedSamples();
    if (!Dragging) {
        // The end of a zoom's drag paints anew; a paint now would leave its outline inverted.
        Invalidate(true);
    }
    TMeasuresWindow::GraphChanged(*this);
    TStatisticsWindow::GraphChanged(*this);
    ShowFeedStatus();
}

std::vector<TCurveMeasure> TChildGraphWindow::Measures() const {
    std::vector<TCurveMeasure> measures = MeasureCurves(Graph, Options.Cursors);
    for (std::size_t i = 0; i < Feeds.size(); ++i) {
        if (Feeds[i]) {
            Feeds[i]->Measured(measures[i]);
        }
    }
    return measures;
}

std::vector<TCurveStatistics> TChildGraphWindow::Statistics(const TAbscissaRange& range) const {
    std::vector<TCurveStatistics> statistics = CurveStatistics(Graph, range);
    for (std::size_t i = 0; i < Feeds.size(); ++i) {
        TCurveFeed* feed = Feeds[i].get();
        if (!feed) {
            continue;
        }
        const double offset = Graph.Curves[i].XOffset;
        feed->AskStatistics(range.Low - offset, range.High - offset);
        TCurveStatistics& shown = statistics[i];
        if (const std::optional<TCurveStatistics> asked = feed->Statistics()) {
            shown.Values = asked->Values;
            shown.MinX = asked->MinX + offset;
            shown.MaxX = asked->MaxX + offset;
        } else if (feed->State().Reduction != TFeedState::TReduction::None) {
            // Samples that are not every row tell nothing of the rows.
            shown.Values = {};
        }
    }
    return statistics;
}

QString TChildGraphWindow::FeedStatus() const {
    std::vector<TFeedState> states;
    for (const std::unique_ptr<TCurveFeed>& feed : Feeds) {
        if (feed) {
            states.push_back(feed->State());
        }
    }
    return FeedStatusText(states, PictureOptions().Points);
}

void TChildGraphWindow::ShowFeedStatus() const {
    const auto* client = static_cast<const TMDIClient*>(GetParent());
    if (client && TMDIClient::ActiveChildOf(client->GetArea()) == this) {
        ShowFeedText(GetHandle(), FeedStatus());
    }
}

#include "app/TableExport.h"

#include <QEventLoop>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/LoadMessages.h"
#include "graph/GraphView.h"
#include "graph/PlotMapping.h"
#include "resources/Messages.h"

namespace {

void Report(const QString& caption, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
}

// Runs the event loop until `done` holds: the answers come through it.
void Await(const std::function<bool()>& done) {
    QEventLoop loop;
    while (!done()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace

bool TTableExport::Open(const std::string& address) {
    TTableAddress parsed;
    QString error;
    if (!ParseTableAddress(address, parsed, error)) {
        Report(CallErrorCaption(), error);
        return false;
    }
    TTableSettings settings;
    settings.FollowMs = 0;
    Source =
        std::make_shared<TTableSource>(std::move(parsed), ResolveCredentials({}, {}), settings);
    bool described = false;
    Source->Describe([&](const QString& failure) {
        error = failure;
        described = true;
    });
    Await([&] { return described; });
    if (!error.isEmpty()) {
        Report(ReadErrorCaption(), error);
        return false;
    }
    return true;
}

bool TTableExport::Prepare(TGraph& graph, TSize size) {
    std::vector<std::unique_ptr<TCurveFeed>> feeds;
    for (TCurve& curve : graph.Curves) {
        feeds.push_back(Source->Feed(curve, [] {}));
        curve.Samples = feeds.back()->Samples();
    }
    // As a window of that size on its full view paints its whole client area.
    const TPlotMapping mapping(FullViewOf(graph.Curves), size.cx, size.cy);
    const TPoint origin = mapping.Origin();
    const TRect shown{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    for (const std::unique_ptr<TCurveFeed>& feed : feeds) {
        feed->Show(mapping.Picture(), shown);
    }
    Await([&] {
        return std::ranges::none_of(feeds, [](const auto& feed) { return feed->State().Waiting; });
    });
    for (std::size_t i = 0; i < feeds.size(); ++i) {
        const TFeedState state = feeds[i]->State();
        if (!state.Error.isEmpty()) {
            Report(ReadErrorCaption(), state.Error);
            return false;
        }
        graph.Curves[i].Samples = feeds[i]->Samples();
    }
    return true;
}

#include "graph/GraphWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "framework/ClientDc.h"
#include "framework/CommandIds.h"
#include "framework/Controls.h"
#include "framework/Geometry.h"
#include "framework/Module.h"
#include "framework/TextCodec.h"
#include "graph/GraphView.h"
#include "graph/MeasuresWindow.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// A scroll position or range: truncated toward zero, within what a scroll bar holds.
int ScrollUnits(double v) {
    return TruncToLogical(v);
}

}  // namespace

TChildGraphWindow::TChildGraphWindow(TMDIClient& parent, const char* title, TGraph graph,
                                     bool scrollBars)
    : TMDIChild(parent, title), Graph(std::move(graph)), HasScrollBars(scrollBars) {
    Attr.W = 300;
    Attr.H = 200;
    if (HasScrollBars) {
        HScrollBar = new TScrollBar(this, HScrollBarId, 18, 2, 120, 16, true);
        VScrollBar = new TScrollBar(this, VScrollBarId, 2, 18, 16, 120, false);
    }
    AttachFeeds();
    AutoScale();
    SubscribeToFiles();
}

TChildGraphWindow::TChildGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file,
                                     std::size_t x, std::size_t y, bool scrollBars)
    : TChildGraphWindow(parent, file->ColumnName(y).c_str(), OneCurveGraph(file, x, y),
                        scrollBars) {}

TChildGraphWindow::~TChildGraphWindow() = default;

bool TChildGraphWindow::Shows(const TDataFile& file) const {
    return std::ranges::any_of(Graph.Curves,
                               [&](const TCurve& curve) { return curve.File.get() == &file; });
}

void TChildGraphWindow::FileGrew() {
    TakeFeedSamples();
    const bool fullView = View == FullView && !Dragging;
    const TView kept = View;
    const TView previous = PrevView;
    AutoScale();
    if (fullView) {
        const TRect client = GetClientRect();
        UpdateScales(client.Width(), client.Height());
    } else {
        // Unzooming and the scroll bars reach the new data; the view and its scales stay where
        // the user put them, also under a zoom rectangle being dragged.
        View = kept;
        PrevView = previous;
    }
    SyncScrollBars();
    if (!Dragging) {
        // The end of the drag paints anew; a paint now would leave its outline inverted.
        Invalidate(true);
    }
    // The values at the cursors may have come with the new samples.
    MeasureFeedsAt();
    TMeasuresWindow::GraphChanged(*this);
}

void TChildGraphWindow::SwitchFile(std::shared_ptr<const TDataFile> file) {
    for (TCurve& curve : Graph.Curves) {
        curve.File = file;
    }
    AttachFeeds();
    SubscribeToFiles();
    FileGrew();
}

void TChildGraphWindow::SubscribeToFiles() {
    std::vector<const TDataFile*> files;
    std::vector<TFileSubscription> subscriptions;
    for (const TCurve& curve : Graph.Curves) {
        if (std::ranges::find(files, curve.File.get()) == files.end()) {
            files.push_back(curve.File.get());
            subscriptions.emplace_back(curve.File, *this);
        }
    }
    Subscriptions = std::move(subscriptions);
}

void TChildGraphWindow::OnFileGrew(const TDataFile&) {
    FileGrew();
}

void TChildGraphWindow::OnFileReloaded(const TDataFile& previous,
                                       const std::shared_ptr<const TDataFile>& reloaded) {
    if (Shows(previous)) {
        SwitchFile(reloaded);
    }
}

void TChildGraphWindow::AutoScale() {
    View = FullViewOf(Graph.Curves);
    PrevView = FullView = View;
}

void TChildGraphWindow::UpdateScales(int width, int height) {
    Scales = TPlotMapping(View, width, height).Scales();
}

TPlotMapping TChildGraphWindow::Mapping() const {
    const TRect client = GetClientRect();
    return {View, client.Width(), client.Height(), Scales};
}

void TChildGraphWindow::SyncScrollBars() {
    if (!HasScrollBars) {
        return;
    }
    const double dx = View.XMax - View.XMin;
    if (dx > 1e-20) {
        HScrollBar->SetRange(0, ScrollUnits((FullView.XMax - FullView.XMin) * 100 / dx));
        HScrollBar->SetPosition(ScrollUnits((View.XMin - FullView.XMin) * 100 / dx));
    }
    const double dy = View.YMax - View.YMin;
    if (dy > 1e-20) {
        VScrollBar->SetRange(0, ScrollUnits((FullView.YMax - FullView.YMin) * 100 / dy));
        VScrollBar->SetPosition(ScrollUnits((View.YMin - FullView.YMin) * 100 / dy));
    }
}

void TChildGraphWindow::SetupWindow() {
    TMDIChild::SetupWindow();
    Caption = Graph.YName + " / " + Graph.XName;
    ShownCaption = DecodeText(Caption);
    if (const std::shared_ptr<TCurveSource> source = CurveSourceOf(*Graph.Curves.front().File)) {
        ShownCaption += source->CaptionSuffix();
    }
    SetCaption(ShownCaption);
    SetIcon(GetModule(), "ICON_GRAPH");
    SetCursor(TCursor::Cross);
    SyncScrollBars();
}

void TChildGraphWindow::Paint(TDC& dc, bool, const TRect&) {
    ShowFeeds();
    DrawGraph(dc, Mapping(), Graph, PictureOptions(), &DrawnNames);
}

void TChildGraphWindow::EvSize(uint sizeType, const TSize& size) {
    UpdateScales(size.cx, size.cy);
    Invalidate(true);
    TMDIChild::EvSize(sizeType, size);
}

namespace {
// The view of the same width starting `position` hundredths of it from `fullMin`. A view whose
// bounds would not be finite (one as wide as the doubles reach has no room to move) is refused,
// and the bounds stay as they were.
void Scroll(double fullMin, int position, double& min, double& max) {
    const double width = max - min;
    const double newMin = fullMin + position * 0.01 * width;
    const double newMax = newMin + width;
    if (std::isfinite(newMin) && std::isfinite(newMax)) {
        min = newMin;
        max = newMax;
    }
}
}  // namespace

void TChildGraphWindow::HScrollNotify(uint) {
    Scroll(FullView.XMin, HScrollBar->GetPosition(), View.XMin, View.XMax);
    Invalidate(true);
}

void TChildGraphWindow::VScrollNotify(uint) {
    Scroll(FullView.YMin, VScrollBar->GetPosition(), View.YMin, View.YMax);
    Invalidate(true);
}

const TResponseEntry* TChildGraphWindow::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvMessage(WM_SIZE, &TChildGraphWindow::EvSize),
        EvCommand(CM_EDITCOPY, &TChildGraphWindow::CmCopy),
        EvCommand(CM_FILEEXPORT, &TChildGraphWindow::CmExport),
        EvCommand(CM_FILEEXPORTDATA, &TChildGraphWindow::CmExportData),
        EvCommand(CM_FILEPRINT, &TChildGraphWindow::CmPrint),
        EvCommand(CM_FILEPRINTERSETUP, &TChildGraphWindow::CmPrinterSetup),
        EvCommand(CM_SCALES, &TChildGraphWindow::CmScales),
        EvCommand(CM_LINEOPTIONS, &TChildGraphWindow::CmLineOptions),
        EvCommand(CM_MEASURES, &TChildGraphWindow::CmMeasures),
        EvCommand(CM_LEGEND, &TChildGraphWindow::CmLegend),
        EvCommandEnable(CM_LEGEND, &TChildGraphWindow::CeLegend),
        EvCommand(CM_GRID, &TChildGraphWindow::CmGrid),
        EvCommandEnable(CM_GRID, &TChildGraphWindow::CeGrid),
        EvMessage(WM_LBUTTONDOWN, &TChildGraphWindow::EvLButtonDown),
        EvMessage(WM_LBUTTONUP, &TChildGraphWindow::EvLButtonUp),
        EvMessage(WM_MOUSEMOVE, &TChildGraphWindow::EvMouseMove),
        EvMessage(WM_RBUTTONDOWN, &TChildGraphWindow::EvRButtonDown),
        EvMessage(WM_MBUTTONDOWN, &TChildGraphWindow::EvMButtonDown),
        EvMessage(WM_MBUTTONUP, &TChildGraphWindow::EvMButtonUp),
        EvMessage(WM_KEYDOWN, &TChildGraphWindow::EvKeyDown),
        EvChildNotifyAll(HScrollBarId, &TChildGraphWindow::HScrollNotify),
        EvChildNotifyAll(VScrollBarId, &TChildGraphWindow::VScrollNotify),
    };
    // A table's curves draw samples, not its rows: there are no visible rows to write.
    if (HasFeeds() && key.Kind == TEventKey::TKind::Command && key.Id == CM_FILEEXPORTDATA) {
        return TMDIChild::Find(key);
    }
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TMDIChild::Find(key);
}

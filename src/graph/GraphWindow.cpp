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
#include "graph/StatisticsWindow.h"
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
    AutoScale();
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
    TMeasuresWindow::GraphChanged(*this);
    ViewChanged();
}

void TChildGraphWindow::ViewChanged() {
    TStatisticsWindow::GraphChanged(*this);
}

void TChildGraphWindow::SwitchFile(std::shared_ptr<const TDataFile> file) {
    for (TCurve& curve : Graph.Curves) {
        curve.File = file;
    }
    FileGrew();
}

void TChildGraphWindow::AutoScale() {
    View = FullViewOf(Graph.Curves, Logarithmic);
    PrevView = FullView = View;
}

void TChildGraphWindow::UpdateScales(int width, int height) {
    Scales = TPlotMapping::ScalesFor(View, width, height, Logarithmic);
}

TPlotMapping TChildGraphWindow::Mapping() const {
    const TRect client = GetClientRect();
    return {View, client.Width(), client.Height(), Scales, Logarithmic};
}

namespace {
// A scroll bar's range and position for the view min..max within the full view fullMin..fullMax,
// all along the axis (logarithms on a logarithmic axis): hundredths of the view's width. A view
// of no width keeps the bar as it is.
void SyncScrollBar(TScrollBar& bar, double min, double max, double fullMin, double fullMax) {
    const double width = max - min;
    if (width > 1e-20) {
        bar.SetRange(0, ScrollUnits((fullMax - fullMin) * 100 / width));
        bar.SetPosition(ScrollUnits((min - fullMin) * 100 / width));
    }
}
}  // namespace

void TChildGraphWindow::SyncScrollBars() {
    if (!HasScrollBars) {
        return;
    }
    const auto along = [](double v, bool log) { return TPlotMapping::ToAxis(v, log); };
    SyncScrollBar(*HScrollBar, along(View.XMin, Logarithmic.X), along(View.XMax, Logarithmic.X),
                  along(FullView.XMin, Logarithmic.X), along(FullView.XMax, Logarithmic.X));
    SyncScrollBar(*VScrollBar, along(View.YMin, Logarithmic.Y), along(View.YMax, Logarithmic.Y),
                  along(FullView.YMin, Logarithmic.Y), along(FullView.YMax, Logarithmic.Y));
}

void TChildGraphWindow::SetupWindow() {
    TMDIChild::SetupWindow();
    Caption = Graph.YName + " / " + Graph.XName;
    ShownCaption = DecodeText(Caption);
    SetCaption(ShownCaption);
    SetIcon(GetModule(), "ICON_GRAPH");
    SetCursor(TCursor::Cross);
    SyncScrollBars();
}

void TChildGraphWindow::Paint(TDC& dc, bool, const TRect&) {
    DrawGraph(dc, Mapping(), Graph, PictureOptions(), &DrawnNames);
}

void TChildGraphWindow::EvSize(uint sizeType, const TSize& size) {
    UpdateScales(size.cx, size.cy);
    Invalidate(true);
    TMDIChild::EvSize(sizeType, size);
}

namespace {
// The view of the same width starting `position` hundredths of it from `fullMin`, along the axis
// (by the logarithms of a logarithmic axis's bounds). A view whose bounds would not be finite
// (one as wide as the doubles reach has no room to move) is refused, and the bounds stay as they
// were.
void Scroll(double fullMin, int position, bool logarithmic, double& min, double& max) {
    const double low = TPlotMapping::ToAxis(min, logarithmic);
    const double width = TPlotMapping::ToAxis(max, logarithmic) - low;
    const double newMin = TPlotMapping::ToAxis(fullMin, logarithmic) + position * 0.01 * width;
    const double newMax = newMin + width;
    if (std::isfinite(newMin) && std::isfinite(newMax)) {
        min = TPlotMapping::FromAxis(newMin, logarithmic);
        max = TPlotMapping::FromAxis(newMax, logarithmic);
    }
}
}  // namespace

void TChildGraphWindow::HScrollNotify(uint) {
    Scroll(FullView.XMin, HScrollBar->GetPosition(), Logarithmic.X, View.XMin, View.XMax);
    Invalidate(true);
    ViewChanged();
}

void TChildGraphWindow::VScrollNotify(uint) {
    Scroll(FullView.YMin, VScrollBar->GetPosition(), Logarithmic.Y, View.YMin, View.YMax);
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
        EvCommand(CM_STATISTICS, &TChildGraphWindow::CmStatistics),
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
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TMDIChild::Find(key);
}

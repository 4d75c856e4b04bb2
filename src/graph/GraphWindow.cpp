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
    AttachFeeds();
    AutoScale();
    SubscribeToFiles();
}

TChildGraphWindow::TChildGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file,
                                     std::size_t x, std::size_t y, bool scrollBars)
    : TChildGraphWindow(parent, file->ColumnName(y).c_str(), OneCurveGraph(file, x, y),
                        scrollBars) {}

TChildGraphWindow::~TChildGraphWindow() {
    if (TTimeAxisLink* link = Link()) {
        link->Leaving(*this);
    }
}

bool TChildGraphWindow::Shows(const TDataFile& file) const {
    return std::ranges::any_of(Graph.Curves,
                               [&](const TCurve& curve) { return curve.File.get() == &file; });
}

std::vector<std::shared_ptr<const TDataFile>> TChildGraphWindow::ShownFiles() const {
    std::vector<std::shared_ptr<const TDataFile>> files;
    for (const TCurve& curve : Graph.Curves) {
        if (std::ranges::find(files, curve.File) == files.end()) {
            files.push_back(curve.File);
        }
    }
    return files;
}

bool TChildGraphWindow::AgainstTime() const {
    return std::ranges::all_of(Graph.Curves,
                               [](const TCurve& curve) { return curve.XColumn == 0; });
}

namespace {
// `view` with each axis that spans its range in `full` spanning its range in `grown` instead.
TView GrownView(TView view, const TView& full, const TView& grown) {
    if (view.XMin == full.XMin && view.XMax == full.XMax) {
        view.XMin = grown.XMin;
        view.XMax = grown.XMax;
    }
    if (view.YMin == full.YMin && view.YMax == full.YMax) {
        view.YMin = grown.YMin;
        view.YMax = grown.YMax;
    }
    return view;
}
}  // namespace

void TChildGraphWindow::FileGrew() {
    TakeFeedSamples();
    const bool fullView = View == FullView && !Dragging;
    const TView kept = View;
    const TView previous = PrevView;
    const TView oldFull = FullView;
    const TTimeAxisLink* link = Link();
    const bool linked = link && link->Links(*this) && !Dragging;
    AutoScale();
    TAbscissaChange change = TAbscissaChange::None;
    if (fullView && !FollowEnd) {
        const TRect client = GetClientRect();
        UpdateScales(client.Width(), client.Height());
    } else {
        // Unzooming and the scroll bars reach the new data; the view and its scales stay where
        // the user put them, also under a zoom rectangle being dragged. A step back to the full
        // view reaches the full view as it is now.
        View = kept;
        PrevView = previous == oldFull ? FullView : previous;
        if (FollowEnd && !Dragging) {
            SlideToEnd(oldFull);
            // Linked, the others of the file slide with it.
            change = TAbscissaChange::Range;
        } else if (const TView grown = GrownView(kept, oldFull, FullView);
                   linked && grown != kept) {
            // Linked, each axis on its full range takes the new one: the graphs against time of
            // a file share their full abscissa range, so their abscissas stay one.
            View = grown;
            const TRect client = GetClientRect();
            UpdateScales(client.Width(), client.Height());
        }
    }
    SyncScrollBars();
    if (!Dragging) {
        // The end of the drag paints anew; a paint now would leave its outline inverted.
        Invalidate(true);
    }
    TellLink(change);
    // The values at the cursors may have come with the new samples.
    MeasureFeedsAt();
    TMeasuresWindow::GraphChanged(*this);
    ViewChanged();
}

void TChildGraphWindow::ViewChanged() {
    TStatisticsWindow::GraphChanged(*this);
}

void TChildGraphWindow::SlideToEnd(const TView& oldFull) {
    // The width is kept along the axis: in decades on a logarithmic one.
    const bool log = Logarithmic.X;
    const double width =
        TPlotMapping::ToAxis(View.XMax, log) - TPlotMapping::ToAxis(View.XMin, log);
    const double newest = DataExtentsOf(Graph.Curves).XMax;
    const double start = TPlotMapping::ToAxis(newest, log) - width;
    if (width > 0 && std::isfinite(start) && (!log || newest > 0)) {
        View.XMin = TPlotMapping::FromAxis(start, log);
        View.XMax = newest;
    }
    // An ordinate range that was the full view's follows it.
    if (View.YMin == oldFull.YMin && View.YMax == oldFull.YMax) {
        View.YMin = FullView.YMin;
        View.YMax = FullView.YMax;
    }
    const TRect client = GetClientRect();
    UpdateScales(client.Width(), client.Height());
}

void TChildGraphWindow::SwitchFile(std::shared_ptr<const TDataFile> shown,
                                   std::shared_ptr<const TDataFile> file) {
    for (TCurve& curve : Graph.Curves) {
        if (curve.File == shown) {
            curve.XColumn = *SameColumnIn(*shown, curve.XColumn, *file);
            curve.YColumn = *SameColumnIn(*shown, curve.YColumn, *file);
            curve.File = file;
        }
    }
    AttachFeeds();
    SubscribeToFiles();
    FileGrew();
}

std::vector<std::size_t> TChildGraphWindow::ColumnsOf(const TDataFile& file) const {
    std::vector<std::size_t> columns;
    for (const TCurve& curve : Graph.Curves) {
        if (curve.File.get() == &file) {
            for (const std::size_t column : {curve.XColumn, curve.YColumn}) {
                if (std::ranges::find(columns, column) == columns.end()) {
                    columns.push_back(column);
                }
            }
        }
    }
    return columns;
}

void TChildGraphWindow::SubscribeToFiles() {
    std::vector<TFileSubscription> subscriptions;
    for (const std::shared_ptr<const TDataFile>& file : ShownFiles()) {
        subscriptions.emplace_back(file, *this);
    }
    Subscriptions = std::move(subscriptions);
}

void TChildGraphWindow::OnFileGrew(const TDataFile& file) {
    if (Shows(file)) {
        FileGrew();
    }
}

std::vector<std::string> TChildGraphWindow::OnFileReloaded(
    const TDataFile& previous, const std::shared_ptr<const TDataFile>& reloaded) {
    // The files shown in place of `previous`: itself, and those waiting for it to be read again.
    std::vector<std::shared_ptr<const TDataFile>> shown;
    for (const std::shared_ptr<const TDataFile>& file : ShownFiles()) {
        const bool waits = std::ranges::any_of(Waiting, [&](const TWaitingFile& w) {
            return w.Shown == file.get() && w.Since.get() == &previous;
        });
        if (file.get() == &previous || waits) {
            shown.push_back(file);
        }
    }
    std::vector<std::string> lost;
    for (std::shared_ptr<const TDataFile>& file : shown) {
        for (std::string& name : TakeReloaded(std::move(file), reloaded)) {
            lost.push_back(std::move(name));
        }
    }
    return lost;
}

std::vector<std::string> TChildGraphWindow::TakeReloaded(
    std::shared_ptr<const TDataFile> shown, const std::shared_ptr<const TDataFile>& file) {
    std::vector<std::string> lost;
    for (const std::size_t column : ColumnsOf(*shown)) {
        if (!SameColumnIn(*shown, column, *file)) {
            lost.push_back(shown->ColumnName(column));
        }
    }
    std::erase_if(Waiting, [&](const TWaitingFile& w) { return w.Shown == shown.get(); });
    if (lost.empty()) {
        SwitchFile(std::move(shown), file);
    } else {
        Waiting.push_back({shown.get(), file, TFileSubscription(file, *this)});
    }
    return lost;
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
    return {View, client.Width(), client.Height(), Scales, Logarithmic, LeftRoom};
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

void TChildGraphWindow::ShowFileNames(bool shown) {
    if (shown == FileNamesShown) {
        return;
    }
    FileNamesShown = shown;
    // Before its set-up the window has no caption yet: it shows the names then.
    if (!Caption.empty()) {
        ShowCaption();
    }
}

void TChildGraphWindow::ShowCaption() {
    // Decoded apart: a name and a file name need not be in one encoding.
    ShownCaption = DecodeText(Caption);
    // A table is named even alone: nothing else in the window says where its curves come from.
    bool tables = false;
    QString files;
    for (const std::shared_ptr<const TDataFile>& file : ShownFiles()) {
        const std::shared_ptr<TCurveSource> source = CurveSourceOf(*file);
        tables = tables || source;
        files += (files.isEmpty() ? QString() : QStringLiteral(", ")) +
                 (source ? source->Title() : DecodeText(FileTitle(*file)));
    }
    if (FileNamesShown || tables) {
        ShownCaption += QStringLiteral(" \u2014 ") + files;
    }
    SetCaption(ShownCaption);
}

void TChildGraphWindow::SetupWindow() {
    TMDIChild::SetupWindow();
    Caption = Graph.YName + " / " + Graph.XName;
    ShowCaption();
    SetIcon(GetModule(), "ICON_GRAPH");
    SetCursor(TCursor::Cross);
    SyncScrollBars();
    if (TTimeAxisLink* link = Link()) {
        link->Joined(*this);
    }
}

void TChildGraphWindow::Paint(TDC& dc, bool, const TRect&) {
    TTimeAxisLink* link = Link();
    LeftRoom = link ? link->LeftRoom(*this) : 0;
    // Told the view as it is drawn, its left room included.
    ShowFeeds();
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
    TellLink(TAbscissaChange::Scroll);
}

void TChildGraphWindow::VScrollNotify(uint) {
    Scroll(FullView.YMin, VScrollBar->GetPosition(), Logarithmic.Y, View.YMin, View.YMax);
    Invalidate(true);
    TellLink(TAbscissaChange::None);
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
        EvCommand(CM_FOLLOWEND, &TChildGraphWindow::CmFollowEnd),
        EvCommandEnable(CM_FOLLOWEND, &TChildGraphWindow::CeFollowEnd),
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
    const bool exportData =
        HasFeeds() && key.Kind == TEventKey::TKind::Command && key.Id == CM_FILEEXPORTDATA;
    // Following the end slides along time: a phase plane has no end to follow.
    const bool followEnd = key.Id == CM_FOLLOWEND && (key.Kind == TEventKey::TKind::Command ||
                                                      key.Kind == TEventKey::TKind::CommandEnable);
    if (exportData || (followEnd && !AgainstTime())) {
        return TMDIChild::Find(key);
    }
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TMDIChild::Find(key);
}

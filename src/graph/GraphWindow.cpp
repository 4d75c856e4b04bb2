#include "graph/GraphWindow.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "framework/ClientDc.h"
#include "framework/CommandIds.h"
#include "framework/Controls.h"
#include "framework/Geometry.h"
#include "framework/Module.h"
#include "framework/TextCodec.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

// 10^k for k from 0 to 308, each the double nearest to it: read from its decimal text, since
// repeated multiplication by 10 drifts from about 1e23 on.
const std::array<double, 309>& PowersOfTen() {
    static const std::array<double, 309> powers = [] {
        std::array<double, 309> table{};
        for (std::size_t k = 0; k < table.size(); ++k) {
            const std::string text = "1e" + std::to_string(k);
            std::from_chars(text.data(), text.data() + text.size(), table[k]);
        }
        return table;
    }();
    return powers;
}

// One bound widened outward to a whole decimal step.
double WidenBound(double v, bool upper) {
    if (v < -1.0 || v > 1.0) {
        // p: 10 to the number of decimal digits of |trunc(v)| minus one.
        const double magnitude = std::fabs(std::trunc(v));
        const std::array<double, 309>& powers = PowersOfTen();
        const auto above = std::upper_bound(powers.begin(), powers.end(), magnitude);
        const double p = *(above - 1);
        const double q = std::trunc(v / p);
        const double widened = upper ? (q + 1.0) * p : (q - 1.0) * p;
        // Beyond the largest double the step cannot be taken.
        return std::clamp(widened, -DBL_MAX, DBL_MAX);
    }
    if (upper) {
        return v > 1e-5 ? 1.0 : 0.0;
    }
    return v < -1e-5 ? -1.0 : 0.0;
}

// A scroll position or range: truncated toward zero, within what a scroll bar holds.
int ScrollUnits(double v) {
    return TruncToLogical(v);
}

}  // namespace

TChildGraphWindow::TChildGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file,
                                     const char* title, bool scrollBars)
    : TMDIChild(parent, title), File(std::move(file)), HasScrollBars(scrollBars) {
    Attr.W = 300;
    Attr.H = 200;
    if (HasScrollBars) {
        HScrollBar = new TScrollBar(this, HScrollBarId, 18, 2, 120, 16, true);
        VScrollBar = new TScrollBar(this, VScrollBarId, 2, 18, 16, 120, false);
    }
}

TChildGraphWindow::TChildGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file,
                                     std::size_t x, std::size_t y, bool scrollBars)
    : TChildGraphWindow(parent, file, file->ColumnName(y).c_str(), scrollBars) {
    XColumn = x;
    YColumn = y;
    XName = File->ColumnName(x);
    YName = File->ColumnName(y);
    View = DataExtents();
    AutoScale();
}

TChildGraphWindow::~TChildGraphWindow() = default;

TView TChildGraphWindow::DataExtents() const {
    // Empty columns give 0 to 0.
    const TValueRange xRange = XData().Extremes();
    const TValueRange yRange = YData().Extremes();
    return {xRange.Min, yRange.Min, xRange.Max, yRange.Max};
}

void TChildGraphWindow::BindNames() {
    XName = File->ColumnName(XColumn);
    YName = File->ColumnName(YColumn);
}

void TChildGraphWindow::FileGrew() {
    const bool fullView = View == FullView && !Dragging;
    const TView kept = View;
    const TView previous = PrevView;
    View = DataExtents();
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
}

void TChildGraphWindow::SwitchFile(std::shared_ptr<const TDataFile> file) {
    File = std::move(file);
    BindNames();
    FileGrew();
}

void TChildGraphWindow::AutoScale() {
    View.YMax = WidenBound(View.YMax, true);
    View.YMin = WidenBound(View.YMin, false);
    View.XMax = WidenBound(View.XMax, true);
    View.XMin = WidenBound(View.XMin, false);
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
    Caption = std::string(YName) + " / " + std::string(XName);
    ShownCaption = DecodeText(Caption);
    SetCaption(ShownCaption);
    SetIcon(GetModule(), "ICON_GRAPH");
    SetCursor(TCursor::Cross);
    SyncScrollBars();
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
        EvCommand(CM_FILEPRINT, &TChildGraphWindow::CmPrint),
        EvCommand(CM_FILEPRINTERSETUP, &TChildGraphWindow::CmPrinterSetup),
        EvCommand(CM_SCALES, &TChildGraphWindow::CmScales),
        EvCommand(CM_LINEOPTIONS, &TChildGraphWindow::CmLineOptions),
        EvMessage(WM_LBUTTONDOWN, &TChildGraphWindow::EvLButtonDown),
        EvMessage(WM_LBUTTONUP, &TChildGraphWindow::EvLButtonUp),
        EvMessage(WM_MOUSEMOVE, &TChildGraphWindow::EvMouseMove),
        EvMessage(WM_RBUTTONDOWN, &TChildGraphWindow::EvRButtonDown),
        EvChildNotifyAll(HScrollBarId, &TChildGraphWindow::HScrollNotify),
        EvChildNotifyAll(VScrollBarId, &TChildGraphWindow::VScrollNotify),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TMDIChild::Find(key);
}

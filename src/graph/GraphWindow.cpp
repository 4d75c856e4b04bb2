#include "GraphWindow.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "ClientDc.h"
#include "CommandIds.h"
#include "Controls.h"
#include "Geometry.h"
#include "GraphCommandIds.h"
#include "Module.h"
#include "TextCodec.h"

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

TChildGraphWindow::TChildGraphWindow(TMDIClient& parent, const char* title, bool scrollBars)
    : TMDIChild(parent, title), HasScrollBars(scrollBars) {
    Attr.W = 300;
    Attr.H = 200;
    if (HasScrollBars) {
        HScrollBar = new TScrollBar(this, HScrollBarId, 18, 2, 120, 16, true);
        VScrollBar = new TScrollBar(this, VScrollBarId, 2, 18, 16, 120, false);
    }
}

TChildGraphWindow::TChildGraphWindow(TMDIClient& parent, const char* xName, const char* yName,
                                     TDdoubleColl* xData, TDdoubleColl* yData, bool scrollBars)
    : TChildGraphWindow(parent, yName, scrollBars) {
    XName = xName;
    YName = yName;
    XData = xData;
    YData = yData;
    // Empty columns give 0 to 0.
    const TValueRange x = XData->Extremes();
    const TValueRange y = YData->Extremes();
    XMin = x.Min;
    XMax = x.Max;
    YMin = y.Min;
    YMax = y.Max;
    AutoScale();
}

TChildGraphWindow::~TChildGraphWindow() = default;

void TChildGraphWindow::AutoScale() {
    YMax = WidenBound(YMax, true);
    YMin = WidenBound(YMin, false);
    XMax = WidenBound(XMax, true);
    XMin = WidenBound(XMin, false);
    PrevView = FullView = CurrentView();
}

namespace {
// Pixels per data unit for `pixels` spanning the range low..high. A range wider than the
// largest double is halved on both sides, which changes nothing for any other range.
double ScaleFor(double pixels, double low, double high) {
    const long double length = (2.0L / 3.0L) * pixels;
    const double span = high - low;
    if (std::isinf(span) && std::isfinite(low) && std::isfinite(high)) {
        return static_cast<double>(length / 2 / (high / 2 - low / 2));
    }
    return static_cast<double>(span > 1e-20 ? length / span : length);
}
}  // namespace

void TChildGraphWindow::UpdateScales(int width, int height) {
    XScale = ScaleFor(width, XMin, XMax);
    YScale = -ScaleFor(height, YMin, YMax);
}

void TChildGraphWindow::SetView(const TView& view) {
    XMin = view.XMin;
    YMin = view.YMin;
    XMax = view.XMax;
    YMax = view.YMax;
}

void TChildGraphWindow::SyncScrollBars() {
    if (!HasScrollBars) {
        return;
    }
    const double dx = XMax - XMin;
    if (dx > 1e-20) {
        HScrollBar->SetRange(0, ScrollUnits((FullView.XMax - FullView.XMin) * 100 / dx));
        HScrollBar->SetPosition(ScrollUnits((XMin - FullView.XMin) * 100 / dx));
    }
    const double dy = YMax - YMin;
    if (dy > 1e-20) {
        VScrollBar->SetRange(0, ScrollUnits((FullView.YMax - FullView.YMin) * 100 / dy));
        VScrollBar->SetPosition(ScrollUnits((YMin - FullView.YMin) * 100 / dy));
    }
}

namespace {
// The data coordinate `offset` pixels from the view's lower bound `low`, at `scale` pixels per
// data unit. Where offset / scale + low is finite it is the result, to the bit; where only the
// quotient overflows (a view spanning most of the doubles) the sum is taken in halves. False,
// with a finite stand-in, when the view gives no coordinate.
bool PixelToData(double offset, double scale, double low, double& value) {
    const bool defined = std::isfinite(low) && std::isfinite(scale) && scale != 0;
    value = offset / scale + low;
    if (std::isfinite(value)) {
        return defined;
    }
    if (defined) {
        const double half = offset * 0.5 / scale + low * 0.5;
        value = std::fabs(half) <= DBL_MAX / 2 ? half * 2 : std::copysign(DBL_MAX, half);
        return true;
    }
    if (std::isnan(value)) {
        value = std::isnan(low) ? 0.0 : low;
    }
    value = std::clamp(value, -DBL_MAX, DBL_MAX);
    return false;
}
}  // namespace

bool TChildGraphWindow::ClientToWorld(const TPoint& p, double& x, double& y) const {
    const TRect client = GetClientRect();
    const bool hasX = PixelToData(p.x - 0.18 * client.Width(), XScale, XMin, x);
    const bool hasY = PixelToData(p.y - 0.85 * client.Height(), YScale, YMin, y);
    return hasX && hasY;
}

namespace {
// The base of one axis: 0 while the view's corner lies well inside the logical range, so that
// such a picture keeps its plain coordinates; otherwise the corner itself, so that a view far
// from zero draws as the same view shifted to zero instead of being saturated flat.
std::int64_t PictureBase(double min, double scale) {
    const std::int64_t corner = TruncToInt64(min * scale);
    return corner >= -LogicalLimit / 2 && corner <= LogicalLimit / 2 ? 0 : corner;
}
}  // namespace

TLogicalMapping TChildGraphWindow::PictureMapping() const {
    return {XScale, YScale, PictureBase(XMin, XScale), PictureBase(YMin, YScale)};
}

void TChildGraphWindow::SetupWindow() {
    TMDIChild::SetupWindow();
    Caption = std::string(YName) + " / " + XName;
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
    Scroll(FullView.XMin, HScrollBar->GetPosition(), XMin, XMax);
    Invalidate(true);
}

void TChildGraphWindow::VScrollNotify(uint) {
    Scroll(FullView.YMin, VScrollBar->GetPosition(), YMin, YMax);
    Invalidate(true);
}

const TResponseEntry* TChildGraphWindow::Find(const TEventKey& key) const {
    static const TResponseTable table{
        EvMessage(WM_SIZE, &TChildGraphWindow::EvSize),
        EvCommand(CM_EDITCOPY, &TChildGraphWindow::CmCopy),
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

#include "multigraph/MultiStepGraphWindow.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "framework/Application.h"
#include "framework/Controls.h"
#include "framework/Module.h"

namespace {
// A sample index or count as a scroll-bar value, which is an int.
int ScrollValue(std::size_t v) {
    return static_cast<int>(std::min<std::size_t>(v, INT_MAX));
}
}  // namespace

TChildMultiStepGraphWindow::TChildMultiStepGraphWindow(TMDIClient& parent,
                                                       std::shared_ptr<const TDataFile> file,
                                                       std::size_t timeColumn,
                                                       const std::vector<std::size_t>& xColumns,
                                                       const std::vector<std::size_t>& yColumns)
    : TChildMultiStepGraphWindow(parent, PhaseGraph(file, xColumns, yColumns), file, timeColumn) {}

TChildMultiStepGraphWindow::TChildMultiStepGraphWindow(TMDIClient& parent,
                                                       const std::vector<TCurveColumns>& curves)
    : TChildMultiStepGraphWindow(parent, PhaseGraph(curves), curves.front().File, 0) {}

TChildMultiStepGraphWindow::TChildMultiStepGraphWindow(TMDIClient& parent, TGraph graph,
                                                       std::shared_ptr<const TDataFile> timeFile,
                                                       std::size_t timeColumn)
    : TChildMultiPhaseGraphWindow(parent, std::move(graph)),
      TimeFile(std::move(timeFile)),
      TimeColumn(timeColumn) {
    // The children are created in this order when the window is.
    StepScrollBar = new TScrollBar(this, StepScrollBarId, 34, 2, 120, 16, true);
    PlayButton = new TButton(this, PlayButtonId, "P", 18, 2, 16, 16);
    StopButton = new TButton(this, StopButtonId, "S", 2, 2, 16, 16);
}

TChildMultiStepGraphWindow::~TChildMultiStepGraphWindow() {
    if (Running) {
        KillTimer(ReplayTimerId);
    }
}

void TChildMultiStepGraphWindow::SetupWindow() {
    TChildMultiPhaseGraphWindow::SetupWindow();
    SetIcon(GetModule(), "ICON_STEP");
    Step = 0;
    SyncStepScrollBar();
}

void TChildMultiStepGraphWindow::SyncStepScrollBar() {
    const std::size_t n = SampleCount();
    StepScrollBar->SetRange(0, n > 0 ? ScrollValue(n - 1) : 0);
    StepScrollBar->SetPosition(ScrollValue(Step));
    StepScrollBar->SetPageMagnitude(ScrollValue(n / 10));
}

void TChildMultiStepGraphWindow::FileGrew() {
    // A file read again may be shorter: the sample shown is then its last one.
    const std::size_t n = SampleCount();
    if (Step >= n) {
        Step = n > 0 ? static_cast<unsigned int>(std::min<std::size_t>(n - 1, UINT_MAX)) : 0;
    }
    SyncStepScrollBar();
    TChildMultiPhaseGraphWindow::FileGrew();
}

void TChildMultiStepGraphWindow::SwitchFile(std::shared_ptr<const TDataFile> shown,
                                            std::shared_ptr<const TDataFile> file) {
    if (TimeFile == shown) {
        TimeColumn = *SameColumnIn(*shown, TimeColumn, *file);
        TimeFile = file;
    }
    TChildMultiPhaseGraphWindow::SwitchFile(std::move(shown), std::move(file));
}

std::vector<std::size_t> TChildMultiStepGraphWindow::ColumnsOf(const TDataFile& file) const {
    std::vector<std::size_t> columns = TChildMultiPhaseGraphWindow::ColumnsOf(file);
    if (TimeFile.get() == &file && std::ranges::find(columns, TimeColumn) == columns.end()) {
        columns.push_back(TimeColumn);
    }
    return columns;
}

TGraphOptions TChildMultiStepGraphWindow::PictureOptions() const {
    TGraphOptions options = TChildMultiPhaseGraphWindow::PictureOptions();
    options.Replay = TReplayFrame{&TimeData(), Step, ColumnTimeAxis(*TimeFile, TimeColumn)};
    return options;
}

void TChildMultiStepGraphWindow::CmPlay() {
    const std::size_t n = SampleCount();
    if (Running || n == 0) {
        return;
    }
    if (!SetTimer(ReplayTimerId, ReplayPeriodMs)) {
        TApplication* app = TApplication::Current();
        MessageBox(QStringLiteral("Plus de timers disponible"), app ? app->GetName() : QString(),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Running = true;
    // At the last sample the replay starts over; the picture changes at the next tick.
    if (Step == n - 1) {
        Step = 0;
        StepScrollBar->SetPosition(0);
    }
}

void TChildMultiStepGraphWindow::CmStop() {
    if (Running) {
        KillTimer(ReplayTimerId);
    }
    Running = false;
}

void TChildMultiStepGraphWindow::EvTimer(uint) {
    if (!Running) {
        return;
    }
    if (Step + std::size_t{1} < SampleCount()) {
        ++Step;
        StepScrollBar->SetPosition(ScrollValue(Step));
    } else {
        // The last sample was shown by the previous tick: this one ends the replay.
        KillTimer(ReplayTimerId);
        Running = false;
    }
    InvalidateRect(ReplayRect(), true);
}

void TChildMultiStepGraphWindow::StepScrollNotify(uint) {
    Step = static_cast<unsigned int>(std::max(0, StepScrollBar->GetPosition()));
    Invalidate(true);
}

TRect TChildMultiStepGraphWindow::ReplayRect() const {
    return TPlotMapping::Inset(GetClientRect(), 2);
}

const TResponseEntry* TChildMultiStepGraphWindow::Find(const TEventKey& key) const {
    // Everything else (size, copy, print, scales, line options, mouse) is the phase window's.
    static const TResponseTable table{
        EvMessage(WM_TIMER, &TChildMultiStepGraphWindow::EvTimer),
        EvCommand(PlayButtonId, &TChildMultiStepGraphWindow::CmPlay),
        EvCommand(StopButtonId, &TChildMultiStepGraphWindow::CmStop),
        EvChildNotifyAll(StepScrollBarId, &TChildMultiStepGraphWindow::StepScrollNotify),
    };
    if (const TResponseEntry* e = table.Find(key)) {
        return e;
    }
    return TChildMultiPhaseGraphWindow::Find(key);
}

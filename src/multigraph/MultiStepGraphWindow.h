// A sample-by-sample replay of several column pairs: one vector per pair from the data origin to
// the pair's point at the current sample, advanced by a timer.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "multigraph/MultiPhaseGraphWindow.h"

class TButton;
class TScrollBar;

class TChildMultiStepGraphWindow : public TChildMultiPhaseGraphWindow {
  public:
    enum : int { PlayButtonId = 121, StopButtonId = 122, StepScrollBarId = 123 };
    enum : uint { ReplayTimerId = 1, ReplayPeriodMs = 80 };

    // The pairs of columns of `file` as for the phase-plane window, replayed along its column
    // `timeColumn`.
    TChildMultiStepGraphWindow(TMDIClient& parent, std::shared_ptr<const TDataFile> file,
                               std::size_t timeColumn, std::vector<std::size_t> xColumns,
                               std::vector<std::size_t> yColumns);
    ~TChildMultiStepGraphWindow() override;

    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    // The replay goes on over the longer columns: the scroll bar reaches the new samples.
    void FileGrew() override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // Handlers.
    void CmPlay();
    void CmStop();
    void EvTimer(uint timerId);
    void StepScrollNotify(uint code);

    // The area a tick repaints: the client area less 18 % and two pixels on every side.
    TRect ReplayRect() const;

    // The column the replay steps along.
    const TDdoubleColl& TimeData() const { return File->Column(TimeColumn); }

  private:
    template <class>
    friend struct TMultiStepGraphProbe;

    bool Running = false;
    unsigned int Step = 0;          // the sample shown; the scroll bar's position follows it
    TButton* PlayButton = nullptr;  // child controls, owned as children
    TButton* StopButton = nullptr;
    TScrollBar* StepScrollBar = nullptr;
    std::size_t TimeColumn = 0;

    void SyncStepScrollBar();
    std::size_t SampleCount() const { return TimeData().GetItemsInContainer(); }
};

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
                               std::size_t timeColumn, const std::vector<std::size_t>& xColumns,
                               const std::vector<std::size_t>& yColumns);
    // The phase-plane curves `curves`, of one file or several, replayed along the time column of
    // the first curve's file.
    TChildMultiStepGraphWindow(TMDIClient& parent, const std::vector<TCurveColumns>& curves);
    ~TChildMultiStepGraphWindow() override;

    void SetupWindow() override;
    // The replay goes on over the longer columns: the scroll bar reaches the new samples.
    void FileGrew() override;
    // The time column is read again from `file` too when it is a column of `shown`.
    void SwitchFile(std::shared_ptr<const TDataFile> shown,
                    std::shared_ptr<const TDataFile> file) override;
    std::vector<std::size_t> ColumnsOf(const TDataFile& file) const override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // Handlers.
    void CmPlay();
    void CmStop();
    void EvTimer(uint timerId);
    void StepScrollNotify(uint code);

    // The area a tick repaints: the client area less 18 % and two pixels on every side.
    TRect ReplayRect() const;

    // The column the replay steps along.
    const TDdoubleColl& TimeData() const { return TimeFile->Column(TimeColumn); }

  protected:
    // The picture of the sample shown: the vectors and the time instead of the whole curves.
    TGraphOptions PictureOptions() const override;

  private:
    template <class>
    friend struct TMultiStepGraphProbe;

    // The window over `graph`, replayed along column `timeColumn` of `timeFile`.
    TChildMultiStepGraphWindow(TMDIClient& parent, TGraph graph,
                               std::shared_ptr<const TDataFile> timeFile, std::size_t timeColumn);

    bool Running = false;
    unsigned int Step = 0;          // the sample shown; the scroll bar's position follows it
    TButton* PlayButton = nullptr;  // child controls, owned as children
    TButton* StopButton = nullptr;
    TScrollBar* StepScrollBar = nullptr;
    // The time column is column TimeColumn of TimeFile, the first curve's file.
    std::shared_ptr<const TDataFile> TimeFile;
    std::size_t TimeColumn = 0;

    void SyncStepScrollBar();
    std::size_t SampleCount() const { return TimeData().GetItemsInContainer(); }
};

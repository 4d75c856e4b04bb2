// A sample-by-sample replay of several column pairs: one vector per pair from the data origin to
// the pair's point at the current sample, advanced by a timer.
#pragma once

#include <cstddef>
#include <memory>

#include "MultiPhaseGraphWindow.h"

class TButton;
class TScrollBar;

class TChildMultiStepGraphWindow : public TChildMultiPhaseGraphWindow {
  public:
    enum : int { PlayButtonId = 121, StopButtonId = 122, StepScrollBarId = 123 };
    enum : uint { ReplayTimerId = 1, ReplayPeriodMs = 80 };

    // `timeData` is borrowed; the window owns the four lists (never their elements).
    TChildMultiStepGraphWindow(TMDIClient& parent, TNameList* xNames, TNameList* yNames,
                               TDdoubleColl* timeData, TColumnList* xDataList,
                               TColumnList* yDataList);
    ~TChildMultiStepGraphWindow() override;

    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, const TRect& rect) override;
    const TResponseEntry* Find(const TEventKey& key) const override;

    // Handlers.
    void CmPlay();
    void CmStop();
    void EvTimer(uint timerId);
    void StepScrollNotify(uint code);

    // The area a tick repaints: the client area less 18 % and two pixels on every side.
    TRect ReplayRect() const;

    bool Running = false;
    unsigned int Step = 0;          // the sample shown; the scroll bar's position follows it
    TButton* PlayButton = nullptr;  // child controls, owned as children
    TButton* StopButton = nullptr;
    TScrollBar* StepScrollBar = nullptr;
    TDdoubleColl* TimeData = nullptr;

  private:
    // The lists are held from the first moment, so that a failure while the base parts are built
    // releases them.
    TChildMultiStepGraphWindow(TMDIClient& parent, std::unique_ptr<TNameList> xNames,
                               std::unique_ptr<TNameList> yNames, TDdoubleColl* timeData,
                               std::unique_ptr<TColumnList> xDataList,
                               std::unique_ptr<TColumnList> yDataList);

    std::size_t SampleCount() const { return TimeData->GetItemsInContainer(); }
};

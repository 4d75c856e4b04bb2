// The feeds of a table's curves. A curve against time asks, for each view it is shown in, the
// first, last, lowest and highest row of each pixel column (and the few more rows the picture
// needs), which draw the pixels of every row; any other pair of columns asks for its pairs once,
// in time order, all of them or one per step of time beyond a budget.
#pragma once

#include <QObject>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "app/TableSource.h"
#include "graph/CurveFeed.h"
#include "remote/PixelColumns.h"

class TTableFeed : public TCurveFeed {
  public:
    // Curve `curve`'s columns `x` and `y` of the names file of `source`.
    TTableFeed(std::shared_ptr<TTableSource> source, std::size_t x, std::size_t y,
               std::function<void()> changed);
    ~TTableFeed() override;

    std::shared_ptr<const TCurveSamples> Samples() const override { return Current; }
    TFeedState State() const override { return FeedState; }

    // The table gained rows: from `previousEnd` on, whose extremes are now the source's.
    virtual void Grew(double previousEnd);
    // The table could not be asked for its growth: the status bar says why.
    void Unanswered(const QString& error);
    // The table answers again: a view whose answer failed is asked for again.
    void Retry();

  protected:
    // Takes an answer: its curve, or its error, keeping the samples drawn.
    void Answered(const TViewAnswer& answer, TFeedState::TReduction reduction);
    // The samples as they are, with the source's extremes.
    void TakeExtents();
    // Calls `changed` from the event loop, never from within the caller's call.
    void ChangedLater();

    const std::shared_ptr<TTableSource> Source;
    const std::size_t X;
    const std::size_t Y;
    const int Channel;
    const std::function<void()> Changed;
    std::shared_ptr<const TCurveSamples> Current;
    TFeedState FeedState;
    // The samples are to be asked for again at the next view, whichever it is.
    bool Stale = false;
    bool LogValues = false;  // the view asked for is on a logarithmic axis of values
    // What the deferred calls go to: gone, with them, with the feed.
    QObject Calls;
};

// Column `y` against the time, column 0.
class TTimeFeed : public TTableFeed {
  public:
    // Column `y` of the names file of `source` against the time, drawn `offset` later (runs
    // lined up in time): its views and cursors are in the times drawn.
    TTimeFeed(std::shared_ptr<TTableSource> source, std::size_t y, double offset,
              std::function<void()> changed)
        : TTableFeed(std::move(source), 0, y, std::move(changed)), Offset(offset) {}
    ~TTimeFeed() override;

    void Show(const TPictureMapping& mapping, const TRect& client) override;
    // Waiting too while the values at the cursors are on their way.
    TFeedState State() const override;
    void MeasureAt(const TCursors& cursors) override;
    void Measured(TCurveMeasure& measure) const override;
    void AskStatistics(double low, double high) override;
    std::optional<TCurveStatistics> Statistics() const override { return Counted; }
    void Grew(double previousEnd) override;

  private:
    const double Offset;
    const int StatisticsChannel = Source->NewChannel();
    // The range of time last asked for, and its statistics once they came.
    std::optional<TTimeRange> Counting;
    bool CountingAnswered = false;
    bool CountStale = false;
    std::optional<TCurveStatistics> Counted;
    std::optional<TViewColumns> Asked;
    bool Measuring = false;
    const int CursorChannel = Source->NewChannel();
    TCursors AskedCursors;
    TCursors AnsweredCursors;
    TCursorValues Values;
    // The values at the cursors are to be asked for again, the same cursors too.
    bool MeasureStale = false;
};

// Column `y` against column `x`, any other pair.
class TPairFeed : public TTableFeed {
  public:
    using TTableFeed::TTableFeed;

    void Show(const TPictureMapping& mapping, const TRect& client) override;
    // The abscissa of a phase curve is not in order: no sample stands at or before a cursor.
    void MeasureAt(const TCursors&) override {}
    void Measured(TCurveMeasure& measure) const override;
    // Nor does a range of abscissas hold a range of rows.
    void AskStatistics(double, double) override {}
    std::optional<TCurveStatistics> Statistics() const override { return std::nullopt; }
    void Grew(double previousEnd) override;

  private:
    bool Asked = false;
};

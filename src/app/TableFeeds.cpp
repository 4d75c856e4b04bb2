#include "app/TableFeeds.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

// A time at or before the latest row at or before `at`: the latest sample there, which is a row
// of the table; -inf without one.
double LowBound(const TCurveSamples& samples, double at) {
    const std::span<const double> times = samples.X.Values();
    const auto after = std::upper_bound(times.begin(), times.end(), at);
    return after == times.begin() ? -std::numeric_limits<double>::infinity() : *(after - 1);
}

bool Within(const std::optional<TValueRange>& range, double at) {
    return range && at >= range->Min && at <= range->Max;
}

TCurveStatistics StatisticsOf(const TColumnStatistics& s) {
    TCurveStatistics statistics;
    statistics.Values.Count = s.Count;
    statistics.Values.Missing = s.Missing;
    if (s.Count > 0) {
        statistics.Values.Min = s.Min;
        statistics.Values.Max = s.Max;
        statistics.Values.Mean = s.Mean;
        statistics.Values.Deviation = s.StandardDeviation;
        statistics.Values.Rms = s.Rms;
        statistics.MinX = s.TimeOfMin;
        statistics.MaxX = s.TimeOfMax;
    }
    return statistics;
}

}  // namespace

TTableFeed::TTableFeed(std::shared_ptr<TTableSource> source, std::size_t x, std::size_t y,
                       std::function<void()> changed)
    : Source(std::move(source)),
      X(x),
      Y(y),
      Channel(Source->NewChannel()),
      Changed(std::move(changed)) {
    TakeExtents();
    Source->Join(*this);
}

TTableFeed::~TTableFeed() {
    Source->Table().Cancel(Channel);
    Source->Leave(*this);
}

void TTableFeed::TakeExtents() {
    auto samples =
        Current ? std::make_shared<TCurveSamples>(*Current) : std::make_shared<TCurveSamples>();
    samples->XExtent = Source->ExtentOf(X);
    samples->YExtent = Source->ExtentOf(Y);
    Current = std::move(samples);
}

void TTableFeed::Answered(const TViewAnswer& answer, TFeedState::TReduction reduction) {
    FeedState.Waiting = false;
    if (!answer.Error.isEmpty()) {
        FeedState.Error = answer.Error;
        Changed();
        return;
    }
    auto samples = std::make_shared<TCurveSamples>();
    samples->X = answer.Curve->Column(0);
    samples->Y = answer.Curve->Column(1);
    samples->XExtent = Source->ExtentOf(X);
    samples->YExtent = Source->ExtentOf(Y);
    FeedState = {};
    FeedState.Rows = answer.Rows;
    FeedState.Points = samples->X.GetItemsInContainer();
    FeedState.Reduction =
        FeedState.Points < FeedState.Rows ? reduction : TFeedState::TReduction::None;
    FeedState.Approximate = answer.Approximate && reduction == TFeedState::TReduction::PixelColumns;
    FeedState.LogValues = LogValues;
    Current = std::move(samples);
    Changed();
}

void TTableFeed::ChangedLater() {
    QTimer::singleShot(0, &Calls, [this] { Changed(); });
}

void TTableFeed::Grew(double) {
    TakeExtents();
}

void TTableFeed::Unanswered(const QString& error) {
    FeedState.Error = error;
    ChangedLater();
}

void TTableFeed::Retry() {
    if (!FeedState.Error.isEmpty() && !FeedState.Waiting) {
        Stale = true;
        ChangedLater();
    }
}

TTimeFeed::~TTimeFeed() {
    Source->Table().Cancel(CursorChannel);
    Source->Table().Cancel(StatisticsChannel);
}

void TTimeFeed::Show(const TPictureMapping& mapping, const TRect& client) {
    // The server maps times to columns as a linear axis does: a logarithmic one it cannot draw.
    if (mapping.Log.X) {
        Source->Table().Cancel(Channel);
        Asked.reset();
        FeedState.Waiting = false;
        FeedState.Error = QStringLiteral(
            "Une table ne se trace pas sur une échelle "
            "logarithmique des temps");
        return;
    }
    const TViewColumns view{mapping.Logical, client, Offset};
    if (Asked && *Asked == view && !Stale && LogValues == mapping.Log.Y) {
        return;
    }
    // On a logarithmic axis of values the first, last, lowest and highest of each column are
    // still those drawn, but the rows that tell the last row's pixels are not found.
    LogValues = mapping.Log.Y;
    Asked = view;
    Stale = false;
    FeedState.Waiting = true;
    Source->Table().View(Channel, Y - 1, view, [this](TViewAnswer answer) {
        Answered(answer, TFeedState::TReduction::PixelColumns);
    });
}

TFeedState TTimeFeed::State() const {
    TFeedState state = FeedState;
    state.Waiting = state.Waiting || Measuring || (Counting && !CountingAnswered);
    return state;
}

void TTimeFeed::MeasureAt(const TCursors& cursors) {
    if (cursors == AskedCursors && !MeasureStale) {
        return;
    }
    AskedCursors = cursors;
    MeasureStale = false;
    // A cursor beyond the time's extremes has no value, as beyond a file's samples.
    const std::optional<TValueRange> times = Source->ExtentOf(0);
    TCursorQuery query;
    if (cursors.A && Within(times, *cursors.A - Offset)) {
        query.A = *cursors.A - Offset;
        query.LowA = LowBound(*Current, *query.A);
    }
    if (cursors.B && Within(times, *cursors.B - Offset)) {
        query.B = *cursors.B - Offset;
        query.LowB = LowBound(*Current, *query.B);
    }
    if (!query.A && !query.B) {
        Source->Table().Cancel(CursorChannel);
        Measuring = false;
        AnsweredCursors = cursors;
        Values = {};
        ChangedLater();
        return;
    }
    Measuring = true;
    Source->Table().CursorValues(CursorChannel, Y - 1, query,
                                 [this, cursors](TCursorAnswer answer) {
                                     Measuring = false;
                                     AnsweredCursors = cursors;
                                     Values = answer.Values;
                                     if (!answer.Error.isEmpty()) {
                                         FeedState.Error = answer.Error;
                                     }
                                     Changed();
                                 });
}

void TTimeFeed::Measured(TCurveMeasure& measure) const {
    const bool known = AnsweredCursors == AskedCursors;
    measure.A = known ? Values.A : std::nullopt;
    measure.B = known ? Values.B : std::nullopt;
}

void TTimeFeed::AskStatistics(double low, double high) {
    const bool same = Counting && Counting->Low == low && Counting->High == high;
    if (same && !CountStale) {
        return;
    }
    Counting = TTimeRange{low, high};
    CountingAnswered = false;
    CountStale = false;
    // Until the new ones come, none: those of another range would mislead.
    Counted.reset();
    Source->Table().Statistics(StatisticsChannel, Y - 1, low, high,
                               [this](TStatisticsAnswer answer) {
                                   CountingAnswered = true;
                                   if (!answer.Error.isEmpty()) {
                                       FeedState.Error = answer.Error;
                                   } else {
                                       Counted = StatisticsOf(answer.Statistics);
                                   }
                                   Changed();
                               });
}

void TTimeFeed::Grew(double previousEnd) {
    TTableFeed::Grew(previousEnd);
    // Only a view that reaches past the former end can show the new rows.
    if (Asked &&
        TimesOfColumns(Asked->Mapping, Asked->Clip.left, Asked->Clip.right, Asked->XOffset).High >=
            previousEnd) {
        Stale = true;
    }
    MeasureStale = true;
    CountStale = CountStale || (Counting && Counting->High >= previousEnd);
}

void TPairFeed::Show(const TPictureMapping&, const TRect&) {
    if (Asked && !Stale) {
        return;
    }
    Asked = true;
    Stale = false;
    FeedState.Waiting = true;
    Source->Table().Pairs(Channel, X, Y, Source->Settings().PairBudget, [this](TViewAnswer answer) {
        Answered(answer, TFeedState::TReduction::TimeSteps);
    });
}

void TPairFeed::Measured(TCurveMeasure& measure) const {
    measure.A.reset();
    measure.B.reset();
}

void TPairFeed::Grew(double previousEnd) {
    TTableFeed::Grew(previousEnd);
    Stale = true;
}

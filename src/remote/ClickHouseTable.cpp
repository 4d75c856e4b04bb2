#include "remote/ClickHouseTable.h"

#include <QThread>
#include <climits>

#include "remote/TableWorker.h"

namespace {
// The table's own channels, apart from the callers'.
constexpr int kDescribeChannel = INT_MIN;
constexpr int kColumnsChannel = INT_MIN + 1;

// Whether a layout has the value column `column`.
auto ValueColumn(std::size_t column) {
    return [column](const TTableLayout& layout) { return column < layout.Values.size(); };
}
}  // namespace

TClickHouseTable::TClickHouseTable(TTableAddress address, TCredentials credentials,
                                   TQueryLimits limits)
    : TableAddress(std::move(address)) {
    Thread = new QThread;
    Worker = new TTableWorker(TableAddress, std::move(credentials), limits);
    Worker->moveToThread(Thread);
    QObject::connect(Thread, &QThread::finished, Worker, &QObject::deleteLater);
    Thread->start();
}

TClickHouseTable::~TClickHouseTable() {
    // The worker goes with its thread's end, its queries aborted; answers already queued here
    // go with the receiver.
    Thread->quit();
    Thread->wait();
    delete Thread;
}

template <class Answer>
std::uint64_t TClickHouseTable::Begin(int channel, std::function<void(Answer)> done) {
    Cancel(channel);
    const std::uint64_t task = ++Next;
    Pending[task] = {channel, [done = std::move(done)](std::any& answer) {
                         done(std::move(std::any_cast<Answer&>(answer)));
                     }};
    Channels[channel] = task;
    return task;
}

template <class Answer, class Start>
void TClickHouseTable::Post(std::uint64_t task, Start start) {
    // The worker's answer comes back as a call queued to the receiver, here.
    const auto deliver = [receiver = &Receiver, task, this](Answer answer) {
        QMetaObject::invokeMethod(
            receiver,
            [this, task, a = std::move(answer)]() mutable {
                Delivered(task, std::any(std::move(a)));
            },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(Worker,
                              [worker = Worker, start = std::move(start), deliver]() mutable {
                                  start(*worker, std::function<void(Answer)>(deliver));
                              });
}

template <class Answer, class Fits, class Start>
void TClickHouseTable::WithLayout(int channel, std::function<void(Answer)> done, Fits fits,
                                  Start start) {
    const std::uint64_t task = Begin<Answer>(channel, std::move(done));
    if (!Layout || !fits(*Layout)) {
        Answer refused;
        refused.Error = QStringLiteral("La table ") + TableName(TableAddress) +
                        QStringLiteral(" n'est pas encore décrite");
        Post<Answer>(task, [refused](TTableWorker&, auto deliver) { deliver(refused); });
        return;
    }
    Post<Answer>(task, [task, layout = *Layout, start](TTableWorker& worker, auto deliver) mutable {
        start(worker, task, std::move(layout), std::move(deliver));
    });
}

void TClickHouseTable::Describe(std::function<void(TTableDescription)> done) {
    const std::uint64_t task = Begin<TTableDescription>(
        kDescribeChannel, [this, done = std::move(done)](TTableDescription description) {
            if (description.Error.isEmpty()) {
                Layout = std::make_unique<TTableLayout>(description.Layout);
                DescribedTimes = description.Extent.Time;
            }
            done(std::move(description));  // may destroy the table: nothing after
        });
    Post<TTableDescription>(task, [task](TTableWorker& worker, auto deliver) {
        worker.Describe(task, true, std::move(deliver));
    });
}

void TClickHouseTable::ListColumns(std::function<void(TTableDescription)> done) {
    const std::uint64_t task = Begin<TTableDescription>(kColumnsChannel, std::move(done));
    Post<TTableDescription>(task, [task](TTableWorker& worker, auto deliver) {
        worker.Describe(task, false, std::move(deliver));
    });
}

void TClickHouseTable::View(int channel, std::size_t column, const TViewColumns& view,
                            std::function<void(TViewAnswer)> done) {
    WithLayout<TViewAnswer>(channel, std::move(done), ValueColumn(column),
                            [column, view](TTableWorker& worker, std::uint64_t task,
                                           TTableLayout layout, auto deliver) {
                                worker.View(task, std::move(layout), column, view,
                                            std::move(deliver));
                            });
}

void TClickHouseTable::Pairs(int channel, std::size_t x, std::size_t y, std::uint64_t budget,
                             std::function<void(TViewAnswer)> done) {
    const auto fits = [x, y](const TTableLayout& layout) {
        return x < ColumnCount(layout) && y < ColumnCount(layout);
    };
    WithLayout<TViewAnswer>(
        channel, std::move(done), fits,
        [x, y, budget, times = DescribedTimes](TTableWorker& worker, std::uint64_t task,
                                               TTableLayout layout, auto deliver) {
            worker.Pairs(task, std::move(layout), x, y, times, budget, std::move(deliver));
        });
}

void TClickHouseTable::CursorValues(int channel, std::size_t column, const TCursorQuery& cursors,
                                    std::function<void(TCursorAnswer)> done) {
    WithLayout<TCursorAnswer>(channel, std::move(done), ValueColumn(column),
                              [column, cursors](TTableWorker& worker, std::uint64_t task,
                                                TTableLayout layout, auto deliver) {
                                  worker.CursorValues(task, std::move(layout), column, cursors,
                                                      std::move(deliver));
                              });
}

void TClickHouseTable::Statistics(int channel, std::size_t column, double low, double high,
                                  std::function<void(TStatisticsAnswer)> done) {
    WithLayout<TStatisticsAnswer>(channel, std::move(done), ValueColumn(column),
                                  [column, low, high](TTableWorker& worker, std::uint64_t task,
                                                      TTableLayout layout, auto deliver) {
                                      worker.Statistics(task, std::move(layout), column, low, high,
                                                        std::move(deliver));
                                  });
}

void TClickHouseTable::Growth(int channel, double after, std::function<void(TGrowthAnswer)> done) {
    WithLayout<TGrowthAnswer>(
        channel, std::move(done), [](const TTableLayout&) { return true; },
        [after](TTableWorker& worker, std::uint64_t task, TTableLayout layout, auto deliver) {
            worker.Growth(task, std::move(layout), after, std::move(deliver));
        });
}

void TClickHouseTable::Cancel(int channel) {
    const auto it = Channels.find(channel);
    if (it == Channels.end()) {
        return;
    }
    const std::uint64_t task = it->second;
    Channels.erase(it);
    Pending.erase(task);
    QMetaObject::invokeMethod(Worker, [worker = Worker, task] { worker->Cancel(task); });
}

bool TClickHouseTable::Waiting(int channel) const {
    return Channels.contains(channel);
}

void TClickHouseTable::Delivered(std::uint64_t task, std::any answer) {
    const auto it = Pending.find(task);
    if (it == Pending.end()) {
        return;  // superseded or cancelled
    }
    TPending pending = std::move(it->second);
    Channels.erase(pending.Channel);
    Pending.erase(it);
    pending.Done(answer);  // may destroy the table: nothing after
}

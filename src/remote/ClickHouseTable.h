// A table on a ClickHouse server as the windows see it: described once, then drawn view by view.
// Every query runs on a thread of the table's own; answers come back on the thread that made the
// table, through the callbacks, so that no window ever waits on the network.
#pragma once

#include <QObject>
#include <QString>
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/DataFile.h"
#include "remote/Catalogue.h"
#include "remote/Credentials.h"
#include "remote/PixelColumns.h"
#include "remote/QueryConnection.h"
#include "remote/TableAddress.h"
#include "remote/TableQueries.h"

class QThread;
class TTableWorker;

struct TTableDescription {
    QString Error;  // empty when the rest holds the description
    // Every column of the table, as the server lists them.
    std::vector<TTableColumn> Catalogue;
    TTableLayout Layout;
    TTableExtent Extent;
};

struct TViewAnswer {
    QString Error;  // empty when the rest holds the answer
    // Two columns, the time and the value, named as in the table: DrawClippedCurve draws them
    // with the pixels of every row of the view's pixel columns. For a pair of columns, their
    // values in time order.
    std::shared_ptr<const TDataFile> Curve;
    // The rows of the view's pixel columns; of a pair, the rows with both values.
    std::uint64_t Rows = 0;
    // Whether some pixel columns are drawn from their summaries where the clip box cuts them
    // (see TDetailPlan); of a pair, whether the curve takes one row in so many.
    bool Approximate = false;
};

struct TCursorAnswer {
    QString Error;
    TCursorValues Values;
};

struct TStatisticsAnswer {
    QString Error;
    TColumnStatistics Statistics;
};

struct TGrowthAnswer {
    QString Error;
    // The extent of the rows later than the time asked about.
    TTableExtent Added;
};

class TClickHouseTable {
  public:
    TClickHouseTable(TTableAddress address, TCredentials credentials, TQueryLimits limits = {});
    // Stops the queries on their way; their answers never come.
    ~TClickHouseTable();
    TClickHouseTable(const TClickHouseTable&) = delete;
    TClickHouseTable& operator=(const TClickHouseTable&) = delete;

    const TTableAddress& Address() const { return TableAddress; }

    // Reads the table's columns and the extent of those the address draws. Once described, the
    // layout stays for the queries below. A new call supersedes one whose answer has not come.
    void Describe(std::function<void(TTableDescription)> done);
    // Reads the table's columns only, into Catalogue: what a dialog offers. On its own channel.
    void ListColumns(std::function<void(TTableDescription)> done);

    // Each query below runs on a channel of the caller's: a new call on the same channel
    // supersedes one whose answer has not come, which never comes, and the server is asked to
    // stop its query. Before the table is described, each answers an error.

    // The curve of the layout's value column `column` over a view.
    void View(int channel, std::size_t column, const TViewColumns& view,
              std::function<void(TViewAnswer)> done);
    // The curve of the columns `x` against `y`, numbered as ColumnAt numbers them: every row's
    // pair in time order, or, for more rows than `budget`, the first pair of each of `budget`
    // steps of the described time range.
    void Pairs(int channel, std::size_t x, std::size_t y, std::uint64_t budget,
               std::function<void(TViewAnswer)> done);
    // The values of value column `column` at the cursors.
    void CursorValues(int channel, std::size_t column, const TCursorQuery& cursors,
                      std::function<void(TCursorAnswer)> done);
    // The statistics of value column `column` from the time `low` to `high`.
    void Statistics(int channel, std::size_t column, double low, double high,
                    std::function<void(TStatisticsAnswer)> done);
    // The extent of the rows later than `after`.
    void Growth(int channel, double after, std::function<void(TGrowthAnswer)> done);

    void Cancel(int channel);
    // Whether an answer is awaited on the channel.
    bool Waiting(int channel) const;

  private:
    struct TPending {
        int Channel = 0;
        std::function<void(std::any&)> Done;
    };

    // Starts a task on `channel` that answers `done`.
    template <class Answer>
    std::uint64_t Begin(int channel, std::function<void(Answer)> done);
    // Runs `start(worker, deliver)` on the worker's thread; `deliver` hands an answer back here.
    template <class Answer, class Start>
    void Post(std::uint64_t task, Start start);
    // A task on `channel` that needs the layout: `start(worker, task, layout, deliver)`, or an
    // error answer when the table is not described or its layout does not fit the task.
    template <class Answer, class Fits, class Start>
    void WithLayout(int channel, std::function<void(Answer)> done, Fits fits, Start start);
    void Delivered(std::uint64_t task, std::any answer);

    TTableAddress TableAddress;
    std::unique_ptr<TTableLayout> Layout;
    TValueRange DescribedTimes;
    std::uint64_t Next = 0;
    std::map<std::uint64_t, TPending> Pending;
    std::map<int, std::uint64_t> Channels;
    // Answers arrive as calls queued to this object, dropped once it is gone.
    QObject Receiver;
    QThread* Thread = nullptr;
    TTableWorker* Worker = nullptr;
};

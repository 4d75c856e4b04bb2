// A table on a ClickHouse server as the windows see it: described once, then drawn view by view.
// Every query runs on a thread of the table's own; answers come back on the thread that made the
// table, through the callbacks, so that no window ever waits on the network.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "data/DataFile.h"
#include "remote/Catalogue.h"
#include "remote/Credentials.h"
#include "remote/PixelColumns.h"
#include "remote/QueryConnection.h"
#include "remote/TableAddress.h"

class QThread;
class TTableWorker;

struct TTableDescription {
    QString Error;  // empty when the rest holds the description
    TTableLayout Layout;
    TTableExtent Extent;
};

struct TViewAnswer {
    QString Error;  // empty when the rest holds the answer
    // Two columns, the time and the value, named as in the table: DrawClippedCurve draws them
    // with the pixels of every row of the view's pixel columns.
    std::shared_ptr<const TDataFile> Curve;
    // The rows of the view's pixel columns.
    std::uint64_t Rows = 0;
    // Whether some pixel columns are drawn from their summaries where the clip box cuts them
    // (see TDetailPlan).
    bool Approximate = false;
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
    // layout stays for the views. A new call supersedes one whose answer has not come.
    void Describe(std::function<void(TTableDescription)> done);

    // Asks for the curve of the layout's value column `column` over a view. A new call on the
    // same channel supersedes one whose answer has not come: that answer never comes, and the
    // server is asked to stop its query.
    void View(int channel, std::size_t column, const TViewColumns& view,
              std::function<void(TViewAnswer)> done);
    void Cancel(int channel);
    // Whether an answer is awaited on the channel.
    bool Waiting(int channel) const;

  private:
    struct TPending {
        int Channel = 0;
        std::function<void(TTableDescription)> Described;
        std::function<void(TViewAnswer)> Viewed;
    };

    std::uint64_t Begin(int channel, TPending pending);
    // Runs `start(worker, deliver)` on the worker's thread; `deliver` hands an answer back here.
    template <class Answer, class Start>
    void Post(std::uint64_t task, Start start);
    // The task's callbacks, if it is still awaited.
    std::optional<TPending> Take(std::uint64_t task);
    void Delivered(std::uint64_t task, TTableDescription description);
    void Delivered(std::uint64_t task, TViewAnswer answer);

    TTableAddress TableAddress;
    std::unique_ptr<TTableLayout> Layout;
    std::uint64_t Next = 0;
    std::map<std::uint64_t, TPending> Pending;
    std::map<int, std::uint64_t> Channels;
    // Answers arrive as calls queued to this object, dropped once it is gone.
    QObject Receiver;
    QThread* Thread = nullptr;
    TTableWorker* Worker = nullptr;
};

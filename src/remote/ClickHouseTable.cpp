#include "remote/ClickHouseTable.h"

#include <QThread>
#include <climits>
#include <new>

#include "remote/PixelQueries.h"
#include "resources/Messages.h"

namespace {
constexpr int kDescribeChannel = INT_MIN;
}  // namespace

// Lives on the table's thread: runs each task's queries in turn and hands its answer to
// `deliver`, which queues it for the interface thread. Nothing thrown leaves it.
class TTableWorker : public QObject {
  public:
    TTableWorker(TTableAddress address, TCredentials credentials, TQueryLimits limits)
        : Address(std::move(address)), Credentials(std::move(credentials)), Limits(limits) {}

    using TDescribed = std::function<void(TTableDescription)>;
    using TViewed = std::function<void(TViewAnswer)>;

    void Describe(std::uint64_t task, TDescribed deliver) {
        Tasks[task];
        Guarded(task, deliver, [&] {
            Query(task, CatalogueQuery(Address), kCatalogueBytes, deliver,
                  [this, task, deliver](const QByteArray& bytes) {
                      std::vector<TTableColumn> catalogue;
                      auto description = std::make_shared<TTableDescription>();
                      if (!ReadCatalogue(bytes, catalogue)) {
                          Finish(task, deliver, Unexpected<TTableDescription>());
                      } else if (!ResolveLayout(Address, catalogue, description->Layout,
                                                description->Error)) {
                          Finish(task, deliver, std::move(*description));
                      } else {
                          Extent(task, description, deliver);
                      }
                  });
        });
    }

    void View(std::uint64_t task, TTableLayout layout, std::size_t column, TViewColumns view,
              TViewed deliver) {
        Tasks[task];
        Guarded(task, deliver, [&] {
            const auto state = std::make_shared<TViewState>();
            state->Layout = std::move(layout);
            state->Column = column;
            state->View = view;
            if (view.Clip.right - static_cast<long long>(view.Clip.left) > kMaxPixelColumns) {
                TViewAnswer answer;
                answer.Error = QStringLiteral("Vue trop large : au plus ") +
                               QString::number(kMaxPixelColumns) +
                               QStringLiteral(" colonnes de pixels");
                Finish(task, deliver, std::move(answer));
                return;
            }
            if (!view.CanAsk()) {
                Finish(task, deliver, Curve(*state));  // nothing of it is drawn
                return;
            }
            Query(task, SummaryQuery(state->Layout, column, view), SummaryBytes(view), deliver,
                  [this, task, state, deliver](const QByteArray& bytes) {
                      Summaries(task, state, bytes, deliver);
                  });
        });
    }

    // Ends the task, stopping its queries still on their way; false when it had ended.
    bool Cancel(std::uint64_t task) {
        const auto it = Tasks.find(task);
        if (it == Tasks.end()) {
            return false;
        }
        const std::vector<std::uint64_t> queries = std::move(it->second);
        Tasks.erase(it);
        for (const std::uint64_t query : queries) {
            Connection().Cancel(query);
        }
        return true;
    }

  private:
    struct TViewState {
        TTableLayout Layout;
        std::size_t Column = 0;
        TViewColumns View;
        std::vector<TColumnSummary> Summaries;
        TDetailPlan Plan;
        std::vector<TSample> Rows;
        std::vector<TLastRowDetail> Details;
        int Waiting = 0;
    };

    TQueryConnection& Connection() {
        // Made on this thread, where its calls are to come back.
        if (!Queries) {
            Queries = std::make_unique<TQueryConnection>(Address.Server, Credentials,
                                                         TableName(Address), Limits);
        }
        return *Queries;
    }

    template <class TAnswer>
    TAnswer Unexpected() const {
        TAnswer answer;
        answer.Error = UnexpectedAnswerText(Address.Server);
        return answer;
    }

    // Runs `work`, turning anything it throws into the task's answer.
    template <class Answer, class Work>
    void Guarded(std::uint64_t task, const std::function<void(Answer)>& deliver, Work&& work) {
        try {
            work();
        } catch (const std::bad_alloc&) {
            Fail(task, deliver, true);
        } catch (...) {
            Fail(task, deliver, false);
        }
    }

    template <class Answer>
    void Fail(std::uint64_t task, const std::function<void(Answer)>& deliver, bool memory) {
        try {
            Answer answer;
            answer.Error = memory ? OutOfMemoryText() : UnexpectedAnswerText(Address.Server);
            Finish(task, deliver, std::move(answer));
        } catch (...) {
            Tasks.erase(task);  // too short of memory even to say so: the task ends unanswered
        }
    }

    // Ends the task with `answer`: an ended task is answered once only.
    template <class Answer>
    void Finish(std::uint64_t task, const std::function<void(Answer)>& deliver, Answer answer) {
        if (Cancel(task)) {
            deliver(std::move(answer));
        }
    }

    // Runs one query of the task; `read` gets its answer's bytes, and a failure ends the task.
    template <class Answer, class Read>
    void Query(std::uint64_t task, std::string sql, std::size_t maxBytes,
               const std::function<void(Answer)>& deliver, Read read) {
        const auto found = Tasks.find(task);
        if (found == Tasks.end()) {
            return;
        }
        const std::uint64_t query = Connection().Run(
            std::move(sql), maxBytes, [this, task, deliver, read](TQueryAnswer answer) {
                Guarded(task, deliver, [&] {
                    if (!answer.Error.isEmpty()) {
                        Answer failed;
                        failed.Error = std::move(answer.Error);
                        Finish(task, deliver, std::move(failed));
                    } else {
                        read(answer.Bytes);
                    }
                });
            });
        found->second.push_back(query);
    }

    void Extent(std::uint64_t task, const std::shared_ptr<TTableDescription>& description,
                const TDescribed& deliver) {
        Query(task, ExtentQuery(description->Layout), ExtentBytes(description->Layout), deliver,
              [this, task, description, deliver](const QByteArray& bytes) {
                  if (!ReadExtent(bytes, description->Layout, description->Extent)) {
                      Finish(task, deliver, Unexpected<TTableDescription>());
                  } else {
                      Finish(task, deliver, std::move(*description));
                  }
              });
    }

    void Summaries(std::uint64_t task, const std::shared_ptr<TViewState>& state,
                   const QByteArray& bytes, const TViewed& deliver) {
        if (!ReadSummaries(bytes, state->Summaries) ||
            !CheckSummaries(state->Summaries, state->View)) {
            Finish(task, deliver, Unexpected<TViewAnswer>());
            return;
        }
        state->Plan = PlanDetails(state->Summaries, state->View, Limits.DetailRows);
        if (state->Plan.Empty()) {
            Finish(task, deliver, Curve(*state));
            return;
        }
        const auto detailed = [this, task, state, deliver] {
            if (--state->Waiting == 0) {
                Finish(task, deliver, Curve(*state));
            }
        };
        const TTableLayout& layout = state->Layout;
        state->Waiting = !state->Plan.RowColumns.empty() + !state->Plan.LastRows.empty();
        if (!state->Plan.RowColumns.empty()) {
            Query(task, RowsQuery(layout, state->Column, state->View, state->Plan),
                  RowsBytes(state->Plan), deliver,
                  [this, task, state, deliver, detailed](const QByteArray& bytes) {
                      if (!ReadRows(bytes, state->Rows) ||
                          !CheckRows(state->Rows, state->Summaries, state->Plan, state->View)) {
                          Finish(task, deliver, Changed());
                      } else {
                          detailed();
                      }
                  });
        }
        if (!state->Plan.LastRows.empty()) {
            Query(task, LastRowsQuery(layout, state->Column, state->View, state->Plan),
                  LastRowsBytes(state->Plan), deliver,
                  [this, task, state, deliver, detailed](const QByteArray& bytes) {
                      if (!ReadLastRows(bytes, state->Details) ||
                          !CheckLastRows(state->Details, state->Summaries, state->Plan,
                                         state->View)) {
                          Finish(task, deliver, Changed());
                      } else {
                          detailed();
                      }
                  });
        }
    }

    // Details that do not match the summaries: rows came or went between the queries.
    TViewAnswer Changed() const {
        TViewAnswer answer;
        answer.Error = QStringLiteral("La table ") + TableName(Address) +
                       QStringLiteral(" a changé pendant la lecture");
        return answer;
    }

    TViewAnswer Curve(const TViewState& state) const {
        TColumnStore store;
        store.Names = {state.Layout.Time.Name, state.Layout.Values[state.Column].Name};
        store.Columns.resize(2);
        AssembleCurve(state.Summaries, state.Plan, state.Rows, state.Details, store.Columns[0],
                      store.Columns[1]);
        TViewAnswer answer;
        for (const TColumnSummary& c : state.Summaries) {
            answer.Rows += c.Count;
        }
        answer.Approximate = state.Plan.Approximate;
        answer.Curve =
            std::make_shared<const TDataFile>(TableName(Address).toStdString(), std::move(store));
        return answer;
    }

    const TTableAddress Address;
    const TCredentials Credentials;
    const TQueryLimits Limits;
    std::unique_ptr<TQueryConnection> Queries;
    // The tasks on their way, with their queries.
    std::map<std::uint64_t, std::vector<std::uint64_t>> Tasks;
};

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

std::uint64_t TClickHouseTable::Begin(int channel, TPending pending) {
    Cancel(channel);
    const std::uint64_t task = ++Next;
    pending.Channel = channel;
    Pending[task] = std::move(pending);
    Channels[channel] = task;
    return task;
}

template <class Answer, class Start>
void TClickHouseTable::Post(std::uint64_t task, Start start) {
    // The worker's answer comes back as a call queued to the receiver, here.
    const auto deliver = [receiver = &Receiver, task, this](Answer answer) {
        QMetaObject::invokeMethod(
            receiver,
            [this, task, a = std::move(answer)]() mutable { Delivered(task, std::move(a)); },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(Worker,
                              [worker = Worker, start = std::move(start), deliver]() mutable {
                                  start(*worker, std::function<void(Answer)>(deliver));
                              });
}

void TClickHouseTable::Describe(std::function<void(TTableDescription)> done) {
    const std::uint64_t task = Begin(kDescribeChannel, {0, std::move(done), {}});
    Post<TTableDescription>(task, [task](TTableWorker& worker, auto deliver) {
        worker.Describe(task, std::move(deliver));
    });
}

void TClickHouseTable::View(int channel, std::size_t column, const TViewColumns& view,
                            std::function<void(TViewAnswer)> done) {
    const std::uint64_t task = Begin(channel, {0, {}, std::move(done)});
    if (!Layout || column >= Layout->Values.size()) {
        TViewAnswer refused;
        refused.Error = QStringLiteral("La table ") + TableName(TableAddress) +
                        QStringLiteral(" n'est pas encore décrite");
        Post<TViewAnswer>(task, [refused](TTableWorker&, auto deliver) { deliver(refused); });
        return;
    }
    Post<TViewAnswer>(
        task, [task, layout = *Layout, column, view](TTableWorker& worker, auto deliver) mutable {
            worker.View(task, std::move(layout), column, view, std::move(deliver));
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

std::optional<TClickHouseTable::TPending> TClickHouseTable::Take(std::uint64_t task) {
    const auto it = Pending.find(task);
    if (it == Pending.end()) {
        return {};  // superseded or cancelled
    }
    TPending pending = std::move(it->second);
    Channels.erase(pending.Channel);
    Pending.erase(it);
    return pending;
}

void TClickHouseTable::Delivered(std::uint64_t task, TTableDescription description) {
    if (std::optional<TPending> pending = Take(task)) {
        if (description.Error.isEmpty()) {
            Layout = std::make_unique<TTableLayout>(description.Layout);
        }
        pending->Described(std::move(description));  // may destroy the table: nothing after
    }
}

void TClickHouseTable::Delivered(std::uint64_t task, TViewAnswer answer) {
    if (std::optional<TPending> pending = Take(task)) {
        pending->Viewed(std::move(answer));
    }
}

#include "remote/TableWorker.h"

#include <new>

#include "remote/PixelQueries.h"
#include "resources/Messages.h"

struct TTableWorker::TViewState {
    TTableLayout Layout;
    std::size_t Column = 0;
    TViewColumns View;
    std::vector<TColumnSummary> Summaries;
    TDetailPlan Plan;
    std::vector<TSample> Rows;
    std::vector<TLastRowDetail> Details;
    int Waiting = 0;
};

TTableWorker::TTableWorker(TTableAddress address, TCredentials credentials, TQueryLimits limits)
    : Address(std::move(address)), Credentials(std::move(credentials)), Limits(limits) {}

TTableWorker::~TTableWorker() = default;

TQueryConnection& TTableWorker::Connection() {
    // Made on this thread, where its calls are to come back.
    if (!Queries) {
        Queries = std::make_unique<TQueryConnection>(Address.Server, Credentials,
                                                     TableName(Address), Limits);
    }
    return *Queries;
}

template <class Answer>
Answer TTableWorker::Unexpected() const {
    Answer answer;
    answer.Error = UnexpectedAnswerText(Address.Server);
    return answer;
}

template <class Answer, class Work>
void TTableWorker::Guarded(std::uint64_t task, const TDeliver<Answer>& deliver, Work&& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
        Fail(task, deliver, true);
    } catch (...) {
        Fail(task, deliver, false);
    }
}

template <class Answer>
void TTableWorker::Fail(std::uint64_t task, const TDeliver<Answer>& deliver, bool memory) {
    try {
        Answer answer;
        answer.Error = memory ? OutOfMemoryText() : UnexpectedAnswerText(Address.Server);
        Finish(task, deliver, std::move(answer));
    } catch (...) {
        Tasks.erase(task);  // too short of memory even to say so: the task ends unanswered
    }
}

template <class Answer>
void TTableWorker::Finish(std::uint64_t task, const TDeliver<Answer>& deliver, Answer answer) {
    if (Cancel(task)) {
        deliver(std::move(answer));
    }
}

template <class Answer, class Read>
void TTableWorker::Query(std::uint64_t task, std::string sql, std::size_t maxBytes,
                         const TDeliver<Answer>& deliver, Read read) {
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

template <class Answer, class Read>
void TTableWorker::Single(std::uint64_t task, std::string sql, std::size_t maxBytes,
                          TDeliver<Answer> deliver, Read read) {
    Tasks[task];
    Guarded(task, deliver, [&] {
        Query(task, std::move(sql), maxBytes, deliver,
              [this, task, deliver, read](const QByteArray& bytes) {
                  Answer answer;
                  Finish(task, deliver,
                         read(bytes, answer) ? std::move(answer) : Unexpected<Answer>());
              });
    });
}

bool TTableWorker::Cancel(std::uint64_t task) {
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

void TTableWorker::Describe(std::uint64_t task, bool extent, TDeliver<TTableDescription> deliver) {
    Tasks[task];
    Guarded(task, deliver, [&] {
        Query(task, CatalogueQuery(Address), kCatalogueBytes, deliver,
              [this, task, extent, deliver](const QByteArray& bytes) {
                  auto description = std::make_shared<TTableDescription>();
                  if (!ReadCatalogue(bytes, description->Catalogue)) {
                      Finish(task, deliver, Unexpected<TTableDescription>());
                  } else if (!extent && !description->Catalogue.empty()) {
                      Finish(task, deliver, std::move(*description));
                  } else if (!ResolveLayout(Address, description->Catalogue, description->Layout,
                                            description->Error)) {
                      Finish(task, deliver, std::move(*description));
                  } else {
                      Extent(task, description, deliver);
                  }
              });
    });
}

void TTableWorker::Extent(std::uint64_t task, const std::shared_ptr<TTableDescription>& description,
                          const TDeliver<TTableDescription>& deliver) {
    Query(task, ExtentQuery(description->Layout), ExtentBytes(description->Layout), deliver,
          [this, task, description, deliver](const QByteArray& bytes) {
              if (!ReadExtent(bytes, description->Layout, description->Extent)) {
                  Finish(task, deliver, Unexpected<TTableDescription>());
              } else {
                  Finish(task, deliver, std::move(*description));
              }
          });
}

void TTableWorker::View(std::uint64_t task, TTableLayout layout, std::size_t column,
                        TViewColumns view, TDeliver<TViewAnswer> deliver) {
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

void TTableWorker::Summaries(std::uint64_t task, const std::shared_ptr<TViewState>& state,
                             const QByteArray& bytes, const TDeliver<TViewAnswer>& deliver) {
    if (!ReadSummaries(bytes, state->Summaries) || !CheckSummaries(state->Summaries, state->View)) {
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
                      !CheckLastRows(state->Details, state->Summaries, state->Plan, state->View)) {
                      Finish(task, deliver, Changed());
                  } else {
                      detailed();
                  }
              });
    }
}

// Details that do not match the summaries: rows came or went between the queries.
TViewAnswer TTableWorker::Changed() const {
    TViewAnswer answer;
    answer.Error = QStringLiteral("La table ") + TableName(Address) +
                   QStringLiteral(" a changé pendant la lecture");
    return answer;
}

TViewAnswer TTableWorker::Curve(const TViewState& state) const {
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

void TTableWorker::Pairs(std::uint64_t task, TTableLayout layout, std::size_t x, std::size_t y,
                         TValueRange times, std::uint64_t budget, TDeliver<TViewAnswer> deliver) {
    Tasks[task];
    Guarded(task, deliver, [&] {
        const auto shared = std::make_shared<TTableLayout>(std::move(layout));
        Query(task, PairCountQuery(*shared, x, y), kPairCountBytes, deliver,
              [this, task, shared, x, y, times, budget, deliver](const QByteArray& bytes) {
                  std::uint64_t rows = 0;
                  if (!ReadPairCount(bytes, rows)) {
                      Finish(task, deliver, Unexpected<TViewAnswer>());
                      return;
                  }
                  const bool stepped = rows > budget;
                  const std::uint64_t bound = stepped ? budget : rows;
                  Query(task,
                        stepped ? PairStepsQuery(*shared, x, y, times, budget)
                                : PairsQuery(*shared, x, y),
                        PairsBytes(bound), deliver,
                        [this, task, shared, x, y, rows, stepped, deliver](const QByteArray& b) {
                            TColumnStore store;
                            store.Names = {ColumnAt(*shared, x).Name, ColumnAt(*shared, y).Name};
                            store.Columns.resize(2);
                            if (!ReadPairs(b, store.Columns[0], store.Columns[1])) {
                                Finish(task, deliver, Unexpected<TViewAnswer>());
                                return;
                            }
                            TViewAnswer answer;
                            answer.Rows = rows;
                            answer.Approximate = stepped;
                            answer.Curve = std::make_shared<const TDataFile>(
                                TableName(Address).toStdString(), std::move(store));
                            Finish(task, deliver, std::move(answer));
                        });
              });
    });
}

void TTableWorker::CursorValues(std::uint64_t task, TTableLayout layout, std::size_t column,
                                TCursorQuery cursors, TDeliver<TCursorAnswer> deliver) {
    Single(task, CursorValuesQuery(layout, column, cursors), kCursorValuesBytes, std::move(deliver),
           [cursors](const QByteArray& bytes, TCursorAnswer& answer) {
               return ReadCursorValues(bytes, cursors, answer.Values);
           });
}

void TTableWorker::Statistics(std::uint64_t task, TTableLayout layout, std::size_t column,
                              double low, double high, TDeliver<TStatisticsAnswer> deliver) {
    Single(task, StatisticsQuery(layout, column, low, high), kStatisticsBytes, std::move(deliver),
           [](const QByteArray& bytes, TStatisticsAnswer& answer) {
               return ReadStatistics(bytes, answer.Statistics);
           });
}

void TTableWorker::Growth(std::uint64_t task, TTableLayout layout, double after,
                          TDeliver<TGrowthAnswer> deliver) {
    const auto shared = std::make_shared<TTableLayout>(std::move(layout));
    Single(task, GrowthQuery(*shared, after), ExtentBytes(*shared), std::move(deliver),
           [shared, after](const QByteArray& bytes, TGrowthAnswer& answer) {
               return ReadExtent(bytes, *shared, answer.Added) &&
                      (answer.Added.Rows == 0 || answer.Added.Time.Min > after);
           });
}

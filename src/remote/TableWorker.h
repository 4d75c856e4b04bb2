// The table's side on its own thread: each task's queries, run in turn or side by side on one
// connection, their answers read and checked, the task's answer handed to `deliver` once. Nothing
// thrown leaves it.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "remote/ClickHouseTable.h"

class TTableWorker : public QObject {
  public:
    TTableWorker(TTableAddress address, TCredentials credentials, TQueryLimits limits);
    ~TTableWorker() override;

    template <class Answer>
    using TDeliver = std::function<void(Answer)>;

    // The catalogue, and with `extent` the layout the address draws and its extent.
    void Describe(std::uint64_t task, bool extent, TDeliver<TTableDescription> deliver);
    void View(std::uint64_t task, TTableLayout layout, std::size_t column, TViewColumns view,
              TDeliver<TViewAnswer> deliver);
    void Pairs(std::uint64_t task, TTableLayout layout, std::size_t x, std::size_t y,
               TValueRange times, std::uint64_t budget, TDeliver<TViewAnswer> deliver);
    void CursorValues(std::uint64_t task, TTableLayout layout, std::size_t column,
                      TCursorQuery cursors, TDeliver<TCursorAnswer> deliver);
    void Statistics(std::uint64_t task, TTableLayout layout, std::size_t column, double low,
                    double high, TDeliver<TStatisticsAnswer> deliver);
    void Growth(std::uint64_t task, TTableLayout layout, double after,
                TDeliver<TGrowthAnswer> deliver);

    // Ends the task, stopping its queries still on their way; false when it had ended.
    bool Cancel(std::uint64_t task);

  private:
    struct TViewState;

    TQueryConnection& Connection();
    template <class Answer>
    Answer Unexpected() const;
    // Runs `work`, turning anything it throws into the task's answer.
    template <class Answer, class Work>
    void Guarded(std::uint64_t task, const TDeliver<Answer>& deliver, Work&& work);
    template <class Answer>
    void Fail(std::uint64_t task, const TDeliver<Answer>& deliver, bool memory);
    // Ends the task with `answer`: an ended task is answered once only.
    template <class Answer>
    void Finish(std::uint64_t task, const TDeliver<Answer>& deliver, Answer answer);
    // Runs one query of the task; `read` gets its answer's bytes, and a failure ends the task.
    template <class Answer, class Read>
    void Query(std::uint64_t task, std::string sql, std::size_t maxBytes,
               const TDeliver<Answer>& deliver, Read read);
    // A task of one query whose answer `read(bytes, answer)` fills, false for bytes that are
    // not what was asked for.
    template <class Answer, class Read>
    void Single(std::uint64_t task, std::string sql, std::size_t maxBytes, TDeliver<Answer> deliver,
                Read read);

    void Extent(std::uint64_t task, const std::shared_ptr<TTableDescription>& description,
                const TDeliver<TTableDescription>& deliver);
    void Summaries(std::uint64_t task, const std::shared_ptr<TViewState>& state,
                   const QByteArray& bytes, const TDeliver<TViewAnswer>& deliver);
    TViewAnswer Changed() const;
    TViewAnswer Curve(const TViewState& state) const;

    const TTableAddress Address;
    const TCredentials Credentials;
    const TQueryLimits Limits;
    std::unique_ptr<TQueryConnection> Queries;
    // The tasks on their way, with their queries.
    std::map<std::uint64_t, std::vector<std::uint64_t>> Tasks;
};

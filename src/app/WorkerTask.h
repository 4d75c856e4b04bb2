// One piece of work on a thread of its own, its outcome handed to the interface thread: the one
// way loading and following give work to a worker and take its result back.
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

class QEvent;

// The interface thread's side of one worker: takes the one report the worker posts and calls
// `onReport` with it, from the event loop of the thread that made it. Posting allocates nothing
// but Qt's place in the event queue: the report's event is made beforehand, here.
class TWorkerReceiver : public QObject {
  public:
    explicit TWorkerReceiver(std::function<void()> onReport);
    ~TWorkerReceiver() override;

    // From the worker, once.
    void Post();

  protected:
    bool event(QEvent* event) override;

  private:
    std::function<void()> OnReport;
    QEvent* Report;       // ours until posted, then the event queue's
    bool Posted = false;  // read by the interface thread once the worker has ended
};

// Runs `work` at construction on a thread of its own. Once it has returned or thrown, `done` is
// called once on the thread that made the task, from its event loop, with the result or what was
// thrown: no exception leaves the worker, an exception is an outcome like a result (a thread that
// cannot be started too). The worker hands its result over and touches nothing else; the
// interface thread reads it only once the worker has ended.
//
// Destroying the task asks the work to stop (its stop token), waits for the worker and drops a
// report not yet handed over. That may happen at any time, from within `done` too.
template <class TResult>
class TWorkerTask {
  public:
    struct TOutcome {
        std::optional<TResult> Result;  // what the work returned
        std::exception_ptr Failure;     // or what it threw
    };
    using TWork = std::function<TResult(std::stop_token)>;
    using TDone = std::function<void(TOutcome&)>;

    TWorkerTask(TWork work, TDone done) : Done(std::move(done)), Receiver([this] { Report(); }) {
        try {
            Worker = std::jthread([this, work = std::move(work)](std::stop_token stop) {
                try {
                    Outcome.Result.emplace(work(stop));
                } catch (...) {
                    Outcome.Failure = std::current_exception();
                }
                Receiver.Post();
            });
        } catch (const std::system_error&) {
            Outcome.Failure = std::current_exception();
            Receiver.Post();
        }
    }
    ~TWorkerTask() = default;  // the worker first: it is declared last
    TWorkerTask(const TWorkerTask&) = delete;
    TWorkerTask& operator=(const TWorkerTask&) = delete;

    // Asks the work to stop, through its stop token; it still reports.
    void RequestStop() { Worker.request_stop(); }
    // `done` has been called.
    bool Reported() const { return HasReported; }

  private:
    void Report() {
        // The worker has nothing left to do but return.
        if (Worker.joinable()) {
            Worker.join();
        }
        HasReported = true;
        // Taken out first: `done` may destroy the task.
        TOutcome outcome = std::move(Outcome);
        const TDone done = std::move(Done);
        done(outcome);
    }

    TDone Done;
    TOutcome Outcome;  // the worker's until it has posted its report
    bool HasReported = false;
    TWorkerReceiver
        Receiver;  // before the worker: a report posted while it is stopped goes with it
    std::jthread Worker;
};

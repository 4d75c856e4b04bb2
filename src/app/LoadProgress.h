// Loading a data file with a progress window: the loader works on a thread of its own and reports
// back to the user-interface thread once it has finished, while the user interface keeps running;
// a load that takes a while shows what it reads.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "data/Follow.h"
#include "data/Loader.h"

class QProgressDialog;

// What a finished load hands back.
class TLoadReport {
  public:
    // The result; rethrows here what the loader threw (out of memory).
    TLoadResult Take();
    // Where following the loaded file goes on from: the state of the very bytes loaded.
    TFollowState TakeFollowState() { return std::move(State); }

  private:
    friend class TLoadTask;
    TLoadResult Result{TLoadStatus::Cancelled, {}, {}};
    TFollowState State;
    std::exception_ptr Failure;
};

// One load of `path`, started at construction, in the dialect given where it forces one. Once
// `delay` has passed, a small window shows
// `shownName` and how much has been read, with a button that cancels the load (the result is
// then Cancelled). When the loader has finished, `onLoaded` is called once, on the thread that
// made the task, from its event loop. The task may be destroyed at any time but from within
// `onLoaded`: a load still running is cancelled and waited for, and nothing is reported.
class TLoadTask {
  public:
    using TOnLoaded = std::function<void(TLoadReport&)>;

    TLoadTask(std::string path, QString shownName, TOnLoaded onLoaded,
              std::chrono::milliseconds delay = std::chrono::milliseconds(500),
              TDialectChoice dialect = {});
    ~TLoadTask();
    TLoadTask(const TLoadTask&) = delete;
    TLoadTask& operator=(const TLoadTask&) = delete;

    // As the window's button does.
    void Cancel();
    bool Reported() const { return Done; }

  private:
    void ShowProgress();
    void Report();

    QString ShownName;
    TOnLoaded OnLoaded;
    std::chrono::milliseconds Delay;
    // Written by the loading thread, read by the user-interface thread.
    std::atomic<std::uint64_t> BytesDone{0};
    std::atomic<std::uint64_t> BytesTotal{0};
    std::atomic<bool> Cancelled{false};
    std::atomic<bool> Finished{false};
    TLoadReport Outcome;  // the loading thread's until it has queued the report
    bool Done = false;
    QElapsedTimer Clock;
    // Paces the progress window and receives the report: destroyed with the task, it takes a
    // report still queued with it.
    QTimer Poll;
    std::unique_ptr<QProgressDialog> Window;
    std::thread Loader;
};

// Progress of a long step done on the user-interface thread, in the load's window: it shows once
// `delay` has passed, with `text` and the count of `total` items done, and its button cancels.
class TStepProgress {
  public:
    TStepProgress(const QString& text, int total,
                  std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~TStepProgress();
    TStepProgress(const TStepProgress&) = delete;
    TStepProgress& operator=(const TStepProgress&) = delete;

    // `done` items are done: updates the window and lets the user interface run, at most every
    // 50 ms. False once the user has cancelled.
    bool Step(int done);

  private:
    QString Text;
    int Total;
    std::chrono::milliseconds Delay;
    QElapsedTimer Clock;
    qint64 LastUpdate = -1;
    bool Cancelled = false;
    std::unique_ptr<QProgressDialog> Window;
};

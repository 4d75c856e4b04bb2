// Loading a data file with a progress window: the loader works on a thread of its own and reports
// back to the user-interface thread once it has finished, while the user interface keeps running;
// a load that takes a while shows what it reads.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "app/WorkerTask.h"
#include "data/Dialect.h"
#include "data/Follow.h"
#include "data/Loader.h"

class QProgressDialog;
class QProgressBar;
class QLabel;
class QStatusBar;

// What a finished load hands back: the file's columns and where following it goes on from, or
// why there are none.
struct TLoadReport {
    TLoadResult Result{TLoadStatus::Cancelled, {}, {}};
    // The state of the very bytes loaded, when Result is Ok.
    TFollowState State;
    // Memory ran out: Result is Unreadable and holds nothing.
    bool OutOfMemory = false;
};

// One load of `path` on a worker, started at construction. Once `delay` has passed, a small window
// shows `shownName` and how much has been read, with a button that cancels the load (the result
// is then Cancelled). When the loader has finished, `onLoaded` is called once, on the thread that
// made the task, from its event loop: also when the loader threw, whatever it threw (Unreadable,
// or OutOfMemory for std::bad_alloc). The task may be destroyed at any time, from within
// `onLoaded` too: a load still running is cancelled and waited for, and nothing is reported.
class TLoadTask {
  public:
    using TOnLoaded = std::function<void(TLoadReport&)>;
    // What the worker runs: LoadFollowedFile unless another is given. It tells of its progress,
    // and learns that the load is cancelled, through options.Progress; `stop` is asked to stop
    // then too.
    using TLoader = std::function<TFollowedLoad(const std::string& path,
                                                const TLoadOptions& options, std::stop_token stop)>;

    TLoadTask(std::string path, QString shownName, TOnLoaded onLoaded,
              std::chrono::milliseconds delay = std::chrono::milliseconds(500),
              TLoader loader = {});
    ~TLoadTask();
    TLoadTask(const TLoadTask&) = delete;
    TLoadTask& operator=(const TLoadTask&) = delete;

    // The rows before the end, for windows that fill in as the file loads. Called before the
    // first event is handled: a load that lasts past the delay and whose loader can hand its
    // rows early (TLoadRows) then shows its progress, with its "Annuler" button, in the status
    // bar that `bar` gives then (none: in the progress window, as any other load), and hands
    // `onRows` the rows read since its last call, on this thread, from its event loop, the
    // first call with the names. Nothing is handed once the load has ended: its report has
    // every row.
    using TOnRows = std::function<void(TLoadedRows& rows)>;
    void HandRowsEarly(std::function<QStatusBar*()> bar, TOnRows onRows);

    // As the window's button does.
    void Cancel() { Worker.RequestStop(); }
    bool Reported() const { return Worker.Reported(); }

  private:
    TFollowedLoad Load(const std::string& path, const TLoader& loader, std::stop_token stop);
    void ShowProgress();
    void ShowInStatusBar(QStatusBar& bar);
    void HandOver();
    void TakeRows(TLoadedRows&& rows);
    void Report(TWorkerTask<TFollowedLoad>::TOutcome& outcome);

    QString ShownName;
    TOnLoaded OnLoaded;
    std::chrono::milliseconds Delay;
    // Written by the worker, read by the interface thread.
    std::atomic<std::uint64_t> BytesDone{0};
    std::atomic<std::uint64_t> BytesTotal{0};
    QElapsedTimer Clock;
    QTimer Poll;  // paces the progress window, and the rows handed early
    std::unique_ptr<QProgressDialog> Window;
    // The rows before the end: where they go and where the progress then shows.
    std::function<QStatusBar*()> Bar;
    TOnRows OnRows;
    QPointer<QWidget> BarWidget;  // the status bar's, which may end first
    QLabel* BarLabel = nullptr;
    QProgressBar* BarProgress = nullptr;
    std::atomic<bool> RowsOffered{false};  // the worker's loader can hand rows
    std::atomic<bool> RowsWanted{false};
    std::mutex RowsLock;  // guards Rows
    TLoadedRows Rows;     // handed by the worker, not yet taken
    std::atomic<bool> RowsWaiting{false};
    TWorkerTask<TFollowedLoad> Worker;  // last: it reads the members above
};

// The loader of a file read as `dialect` forces it, when that forces anything: LoadFollowedFile
// with it in the options. Otherwise none, for TLoadTask's own.
TLoadTask::TLoader DialectLoader(const TDialectChoice& dialect);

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

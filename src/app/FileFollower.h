// Following a shown data file on disk: the bytes appended to it are read and parsed on a worker
// and the values they add handed to the file's owner, which applies them on the interface thread;
// a file written anew is loaded again whole and handed over the same way. The follower holds no
// file: it knows the file's name and how far it has read, nothing of its columns.
#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/LoadProgress.h"
#include "app/WorkerTask.h"
#include "data/Dialect.h"
#include "data/Follow.h"
#include "graph/FileViews.h"

class TFileFollower {
  public:
    // Told on the interface thread.
    struct TListener {
        // The bytes appended give `chunk`, not empty, for the owner to apply to the file.
        std::function<void(const TFollowChunk& chunk)> Grew;
        // The file was read again whole: `report` is Ok, its columns for the owner to take.
        std::function<void(TLoadReport& report)> Reloaded;
        // The last change could not be taken in, for `reason`; Readable: a later one was.
        std::function<void(TFileTrouble reason)> Unreadable;
        std::function<void()> Readable;
        // Whether the file is still shown: one nobody shows is no longer read.
        std::function<bool()> Shown;
    };

    // Follows the file `path`, loaded with `state`, from now on; a file written anew is read
    // again in `dialect` where that forces anything, as it was read first.
    TFileFollower(std::string path, TFollowState state, TListener listener,
                  TDialectChoice dialect = {});
    ~TFileFollower();
    TFileFollower(const TFileFollower&) = delete;
    TFileFollower& operator=(const TFileFollower&) = delete;

    // Looks at the file now, as a change seen on disk does; changes coming while one is handled
    // make one more look once it is done.
    void Check();
    // Nothing read, parsed or loaded is under way.
    bool Idle() const { return !Reading && !Reload; }

    // The slow look at the file's size and time, for file systems the watcher does not see.
    static constexpr int PollMs = 2000;

  private:
    // What a worker read and parsed.
    struct TStep {
        TFollowStatus Status = TFollowStatus::Ok;
        TFollowResult Parsed;
        bool More = false;  // bytes are left beyond those read
    };

    void StartRead();
    void OnRead(TWorkerTask<TStep>::TOutcome& outcome);
    void StartReload();
    void OnReloaded(TLoadReport& report);
    void Done();
    void Refuse(TFileTrouble reason);
    void Recover();
    void Watch();
    void Poll();

    const std::string Path;
    const TDialectChoice Dialect;
    // Where following goes on from. While a step is read, its worker reads it and nothing else
    // touches it.
    TFollowState State;
    TListener Listener;
    bool Again = false;     // a change came while one was handled
    bool Refusing = false;  // the last change could not be taken in
    // The file as the poll last saw it.
    bool SeenExists = true;
    std::uintmax_t SeenSize = 0;
    std::int64_t SeenModified = 0;
    QFileSystemWatcher Watcher;
    QTimer PollTimer;
    std::unique_ptr<TLoadTask> Reload;
    // Last: the worker reads the members above.
    std::unique_ptr<TWorkerTask<TStep>> Reading;
};

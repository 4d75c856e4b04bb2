// Following a shown data file on disk: the bytes appended to it are read and parsed on a worker
// and added to its columns on the interface thread; a file written anew is loaded again whole.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/LoadProgress.h"
#include "data/DataFile.h"
#include "data/Follow.h"

class TFileFollower {
  public:
    // Told on the interface thread: the file grew (its object holds the new values); it was
    // read again whole into `reloaded`; its last change could not be taken in, `text` says why
    // (empty once a later change has been).
    struct TListener {
        std::function<void(const std::shared_ptr<TDataFile>& file)> Grew;
        std::function<void(const std::shared_ptr<TDataFile>& previous,
                           const std::shared_ptr<TDataFile>& reloaded)>
            Reloaded;
        std::function<void(const QString& text)> Refused;
    };

    // Follows `file`, loaded with `state`, from now on, for as long as others keep the file: the
    // follower does not. A file read again whole is handed to Reloaded to keep.
    TFileFollower(std::shared_ptr<TDataFile> file, TFollowState state, TListener listener);
    ~TFileFollower();
    TFileFollower(const TFileFollower&) = delete;
    TFileFollower& operator=(const TFileFollower&) = delete;

    std::shared_ptr<TDataFile> File() const { return Data.lock(); }
    // Looks at the file now, as a change seen on disk does; changes coming while one is handled
    // make one more look once it is done.
    void Check();
    // Nothing read, parsed or loaded is under way.
    bool Idle() const { return !Reading && !Reload; }

    // The slow look at the file's size and time, for file systems the watcher does not see.
    static constexpr int PollMs = 2000;

  private:
    void StartRead();
    void OnRead();
    void StartReload();
    void OnReloaded(TLoadReport& report);
    void Done();
    void Refuse();
    void Watch();
    void Poll();

    std::string Path;
    QString ShownName;
    std::weak_ptr<TDataFile> Data;
    TFollowState State;
    TListener Listener;
    bool Reading = false;
    bool Again = false;     // a change came while one was handled
    bool Refusing = false;  // the status bar says the last change was refused
    // The file as the poll last saw it.
    bool SeenExists = true;
    std::uintmax_t SeenSize = 0;
    std::int64_t SeenModified = 0;
    // The worker's result, its own until it queues the call to OnRead.
    struct TStep {
        TFollowStatus Status = TFollowStatus::Ok;
        TFollowResult Parsed;
        bool More = false;  // bytes are left beyond those read
    } Step;
    std::unique_ptr<TLoadTask> Reload;
    // The load that has reported: a task is not destroyed from within its own report.
    std::unique_ptr<TLoadTask> Reported;
    QFileSystemWatcher Watcher;
    QTimer PollTimer;
    QObject Receiver;  // takes the worker's report; goes with the follower
    std::thread Worker;
};

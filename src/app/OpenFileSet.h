// TOpenFiles: the set of open files. It owns every loaded file, the load of each file asked for
// and the follower of each file shown.
//
// Who may change a file, and when: its owner, this set, and only on the interface thread,
// between two paints. A followed file grows by the chunks its follower read and parsed on a
// worker; a file read again whole is replaced by a new file object. The set holds the one
// non-const handle to each file; the windows share the files read-only
// (std::shared_ptr<const TDataFile>), each keeping alive the files it shows, and learn of the
// changes through their subscriptions (graph/FileViews.h), which the set notifies once a change
// is made. Neither a load nor a follower ever holds a file: what they read, they hand over.
#pragma once

#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FileFollower.h"
#include "app/LoadProgress.h"
#include "app/TableSet.h"
#include "data/ColumnStore.h"
#include "data/DataFile.h"
#include "data/Dialect.h"
#include "data/Follow.h"
#include "data/Loader.h"

class QStatusBar;

class TOpenFiles {
  public:
    // How an open ended.
    struct TOpened {
        // The file opened, none when it could not be.
        std::shared_ptr<const TDataFile> File;
        // Ok, or why there is no file: Cancelled when the user stopped the load.
        TLoadStatus Status = TLoadStatus::Ok;
        bool OutOfMemory = false;  // memory ran out: Status is Unreadable
        std::string Detail;        // why the load failed, in English, when it did
        // The file was open already: File is it as read last, and nothing was loaded.
        bool AlreadyOpen = false;
        // Where a file read as delimited text was refused, when it was for one of its fields.
        std::optional<TRefusedField> Refused;
        // The file is open before its load has ended: File holds its first rows, and grows as
        // the rest is read; told once more when the load ends.
        bool Loading = false;
        // At the end of a load told as Loading, the file shown while it loaded: when the load
        // failed (File none), whatever shows it is to go; when it succeeded, File has taken its
        // place as a file read again does.
        std::shared_ptr<const TDataFile> ShownWhileLoading;
    };
    using TOnOpened = std::function<void(const TOpened& opened)>;

    TOpenFiles();
    ~TOpenFiles();
    TOpenFiles(const TOpenFiles&) = delete;
    TOpenFiles& operator=(const TOpenFiles&) = delete;

    // Loads `path` on a worker, once the files asked for before it are open: one load at a time;
    // read as `dialect` forces, when it forces anything, and so read again when followed. A file
    // loaded is installed, then `onOpened` told; one that cannot be changes nothing, and
    // `onOpened` is told why. A file open already (the same file, by whatever name) is not
    // loaded again: it becomes the newest, and `onOpened` is told so. A load that lasts, with a
    // status bar to show its progress in, installs the file at its first rows: `onOpened` is
    // told so (Loading), then once more when the load ends.
    void Open(std::string path, TOnOpened onOpened, TDialectChoice dialect = {});
    // Loads the open file at `path` again, read as `dialect` forces, once the files asked for
    // before it are open. Read, it takes the place of the file as a reload does, the windows
    // that show it finding their columns by name, and it is followed in `dialect` from then on;
    // `onOpened` is told as for Open, File being the file read. Refused, nothing changes and
    // `onOpened` is told why. A file no longer open is opened anew.
    void ReadAgain(std::string path, TDialectChoice dialect, TOnOpened onOpened);
    // Whether a file asked for is still loading or waiting to.
    bool Opening() const { return Loading || !Requests.empty(); }
    // Drops the files and tables asked for and stops the load under way: nothing more is told
    // of them.
    void StopOpening();

    // Makes `store`, the columns loaded from `path` with `state` to follow the file from, the
    // newest open file, read as `reading` says, and follows it. The files nobody shows any more
    // are forgotten.
    std::shared_ptr<const TDataFile> Install(const std::string& path, TColumnStore store,
                                             TFollowState state, TFileReading reading = {});
    // The newest file installed, or the file read again in its place; none before the first.
    std::shared_ptr<const TDataFile> Newest() const { return NewestFile; }
    // The files open, oldest first, each as read last: those a window shows, and the newest.
    std::vector<std::shared_ptr<const TDataFile>> Files() const;
    // The file read last in place of `file`: `file` itself, or what it was read again into since;
    // none when `file` is none of the set's, or when nobody shows that file any more.
    std::shared_ptr<const TDataFile> CurrentOf(const TDataFile& file) const;

    // The tables open beside the files.
    TOpenTables& Tables() { return OpenTables; }
    // Makes `names`, the file of an open table's column names, the newest file: the one whose
    // columns the Graphes commands offer, as a file installed.
    void MakeNewest(std::shared_ptr<TDataFile> names) { NewestFile = std::move(names); }

    // Where the status bar is told when a followed file can no longer be read or was read again
    // without columns some window shows (empty: it can, and it was not).
    void SetStatusSink(std::function<void(const QString& text)> sink) {
        StatusSink = std::move(sink);
    }
    // Where a load that lasts shows its progress while its file fills in; none (or no bar):
    // in the progress window, the file installed once loaded.
    void SetProgressBar(std::function<QStatusBar*()> bar) { ProgressBar = std::move(bar); }

  private:
    friend struct TOpenFilesProbe;

    // An open file: the owner's handle, which does not keep it alive (the windows that show it
    // and NewestFile do), its follower, and what it was read as before, which windows that lack
    // the columns of the file read since may still show.
    struct TEntry {
        std::string Path;
        std::weak_ptr<TDataFile> File;
        std::vector<std::weak_ptr<const TDataFile>> Earlier;
        bool ColumnsLost = false;  // the status bar says the last reload lacked shown columns
        std::unique_ptr<TFileFollower> Follower;
    };
    struct TRequest {
        std::string Path;
        TOnOpened OnOpened;
        TDialectChoice Dialect;
        bool Again = false;  // the file is read again in place of the one open
    };

    void StartNextOpen();
    // The entry of the open file that `path` names, and that file, if any.
    TEntry* EntryAt(const std::string& path) const;
    std::shared_ptr<TDataFile> OpenAt(const std::string& path) const;
    // Gives the file read again in `report` the place of the entry's, and follows it so.
    std::shared_ptr<const TDataFile> Replace(TEntry& entry, TLoadReport& report);
    void OnLoaded(TLoadReport& report);
    // The rows a lasting load read so far: the first install the file, the later make it grow.
    void OnRows(TLoadedRows& rows);
    void Announce(const TOpened& opened);
    // The load told as Loading has ended.
    void EndShownLoad(TLoadReport& report, TOpened& opened);
    TFileFollower::TListener ListenerOf(TEntry& entry);
    void Grew(TEntry& entry, const TFollowChunk& chunk);
    void Reloaded(TEntry& entry, TLoadReport& report);
    void Unreadable(TEntry& entry, TFileTrouble reason);
    void ShowStatus(const QString& text);

    std::vector<std::unique_ptr<TEntry>> Entries;  // oldest first
    std::shared_ptr<TDataFile> NewestFile;
    std::deque<TRequest> Requests;  // waiting for the load under way
    TRequest Underway;              // the load under way's
    std::function<void(const QString&)> StatusSink;
    TOpenTables OpenTables;
    std::function<QStatusBar*()> ProgressBar;
    // The file of the load under way, once installed at its first rows, and the newest file
    // before it, which the newest is again when the load fails.
    TEntry* LoadingEntry = nullptr;
    std::shared_ptr<TDataFile> NewestBefore;
    // While the first rows are told: what comes meanwhile waits until that is done.
    bool Announcing = false;
    std::optional<TFollowChunk> LaterRows;
    std::optional<TLoadReport> LaterReport;
    // The loader and the progress window's delay, which tests set.
    TLoadTask::TLoader GivenLoader;
    std::chrono::milliseconds ProgressDelay{500};
    // Last: a load reports nothing once it is gone.
    std::unique_ptr<TLoadTask> Loading;
};

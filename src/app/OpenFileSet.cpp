#include "app/OpenFileSet.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/FollowMessages.h"
#include "data/Follow.h"
#include "framework/TextCodec.h"
#include "graph/FileViews.h"

TOpenFiles::TOpenFiles() = default;

TOpenFiles::~TOpenFiles() = default;

void TOpenFiles::Open(std::string path, TOnOpened onOpened, TDialectChoice dialect) {
    Requests.push_back({std::move(path), std::move(onOpened), std::move(dialect)});
    StartNextOpen();
}

void TOpenFiles::ReadAgain(std::string path, TDialectChoice dialect, TOnOpened onOpened) {
    Requests.push_back({std::move(path), std::move(onOpened), std::move(dialect), true});
    StartNextOpen();
}

void TOpenFiles::StopOpening() {
    OpenTables.StopOpening();
    Requests.clear();
    Loading.reset();
    Underway = {};
    LoadingEntry = nullptr;
    LaterRows.reset();
    LaterReport.reset();
}

void TOpenFiles::StartNextOpen() {
    while (!Loading && !Requests.empty()) {
        TRequest request = std::move(Requests.front());
        Requests.pop_front();
        // Asked for once those before it are open, so that a file asked for twice in a row is
        // loaded once.
        if (const std::shared_ptr<TDataFile> open = OpenAt(request.Path); open && !request.Again) {
            NewestFile = open;
            TOpened opened;
            opened.File = open;
            opened.AlreadyOpen = true;
            request.OnOpened(opened);
            continue;
        }
        Underway = std::move(request);
        Loading = std::make_unique<TLoadTask>(
            Underway.Path, DecodeText(Underway.Path),
            [this](TLoadReport& report) { OnLoaded(report); }, ProgressDelay,
            GivenLoader ? GivenLoader : DialectLoader(Underway.Dialect));
        // A file read again keeps its windows on what they show until the new reading is whole.
        if (ProgressBar && !Underway.Again) {
            Loading->HandRowsEarly(ProgressBar, [this](TLoadedRows& rows) { OnRows(rows); });
        }
    }
}

TOpenFiles::TEntry* TOpenFiles::EntryAt(const std::string& path) const {
    for (const std::unique_ptr<TEntry>& entry : Entries) {
        std::error_code error;
        if (!entry->File.expired() && std::filesystem::equivalent(entry->Path, path, error) &&
            !error) {
            return entry.get();
        }
    }
    return nullptr;
}

std::shared_ptr<TDataFile> TOpenFiles::OpenAt(const std::string& path) const {
    const TEntry* entry = EntryAt(path);
    return entry ? entry->File.lock() : nullptr;
}

std::vector<std::shared_ptr<const TDataFile>> TOpenFiles::Files() const {
    std::vector<std::shared_ptr<const TDataFile>> files;
    for (const std::unique_ptr<TEntry>& entry : Entries) {
        if (std::shared_ptr<TDataFile> file = entry->File.lock()) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

std::shared_ptr<const TDataFile> TOpenFiles::CurrentOf(const TDataFile& file) const {
    for (const std::unique_ptr<TEntry>& entry : Entries) {
        const std::shared_ptr<TDataFile> current = entry->File.lock();
        const bool earlier = std::ranges::any_of(
            entry->Earlier, [&](const auto& e) { return e.lock().get() == &file; });
        if (current && (current.get() == &file || earlier)) {
            return current;
        }
    }
    return nullptr;
}

void TOpenFiles::OnLoaded(TLoadReport& report) {
    if (Announcing) {
        LaterReport = std::move(report);
        return;
    }
    Loading.reset();
    const TRequest request = std::move(Underway);
    Underway = {};
    TOpened opened;
    opened.Status = report.Result.Status;
    opened.OutOfMemory = report.OutOfMemory;
    opened.Detail = std::move(report.Result.Detail);
    opened.Refused = std::move(report.Result.Refused);
    if (LoadingEntry) {
        EndShownLoad(report, opened);
    } else if (opened.Status == TLoadStatus::Ok) {
        TEntry* again = request.Again ? EntryAt(request.Path) : nullptr;
        opened.File = again ? Replace(*again, report)
                            : Install(request.Path, std::move(report.Result.Store),
                                      std::move(report.State), std::move(report.Result.Reading));
    }
    request.OnOpened(opened);
    StartNextOpen();
}

void TOpenFiles::OnRows(TLoadedRows& rows) {
    TFollowChunk chunk;
    chunk.Names = std::move(rows.Names);
    chunk.Values = std::move(rows.Values);
    if (Announcing) {
        if (!LaterRows) {
            LaterRows = std::move(chunk);
        } else {
            for (std::size_t j = 0; j < chunk.Values.size() && j < LaterRows->Values.size(); ++j) {
                LaterRows->Values[j].insert(LaterRows->Values[j].end(), chunk.Values[j].begin(),
                                            chunk.Values[j].end());
            }
        }
        return;
    }
    if (LoadingEntry) {
        if (const std::shared_ptr<TDataFile> file = LoadingEntry->File.lock()) {
            file->Append(chunk);
            NotifyFileGrew(*file);
        }
        return;
    }
    // The file begins as an empty one that the first rows make grow: built as a followed file
    // grows, it ends equal to the whole load's.
    TColumnStore store;
    ApplyChunk(store, chunk);
    NewestBefore = NewestFile;
    NewestFile = std::make_shared<TDataFile>(Underway.Path, std::move(store));
    auto entry = std::make_unique<TEntry>();
    entry->Path = Underway.Path;
    entry->File = NewestFile;
    LoadingEntry = entry.get();
    Entries.push_back(std::move(entry));
    TOpened opened;
    opened.File = NewestFile;
    opened.Loading = true;
    Announce(opened);
}

// Opening the file's windows lets events run: rows and the load's end that come meanwhile are
// taken once they are open.
void TOpenFiles::Announce(const TOpened& opened) {
    Announcing = true;
    const TOnOpened onOpened = Underway.OnOpened;
    onOpened(opened);
    Announcing = false;
    if (LaterRows) {
        TLoadedRows rows{{}, std::move(LaterRows->Values)};
        LaterRows.reset();
        OnRows(rows);
    }
    if (LaterReport) {
        TLoadReport report = std::move(*LaterReport);
        LaterReport.reset();
        OnLoaded(report);
    }
}

void TOpenFiles::EndShownLoad(TLoadReport& report, TOpened& opened) {
    TEntry& entry = *LoadingEntry;
    LoadingEntry = nullptr;
    const std::shared_ptr<TDataFile> shown = entry.File.lock();
    opened.ShownWhileLoading = shown;
    if (opened.Status == TLoadStatus::Ok) {
        // The whole load takes the place of the rows read before its end, as a file read again
        // does: its columns may lie in a cache, and a reading that ended as delimited text may
        // have other columns.
        const TDialectChoice dialect = report.Result.Reading.Forced;
        Reloaded(entry, report);
        entry.Follower = std::make_unique<TFileFollower>(entry.Path, std::move(report.State),
                                                         ListenerOf(entry), dialect);
        opened.File = entry.File.lock();
    } else {
        if (NewestFile == shown) {
            NewestFile = NewestBefore;
        }
        std::erase_if(Entries,
                      [&entry](const std::unique_ptr<TEntry>& e) { return e.get() == &entry; });
    }
    NewestBefore.reset();
}

std::shared_ptr<const TDataFile> TOpenFiles::Install(const std::string& path, TColumnStore store,
                                                     TFollowState state, TFileReading reading) {
    std::erase_if(Entries, [](const std::unique_ptr<TEntry>& entry) {
        return entry->File.expired() && entry->Follower && entry->Follower->Idle();
    });
    const TDialectChoice dialect = reading.Forced;
    NewestFile = std::make_shared<TDataFile>(path, std::move(store), std::move(reading));
    auto entry = std::make_unique<TEntry>();
    entry->Path = path;
    entry->File = NewestFile;
    entry->Follower =
        std::make_unique<TFileFollower>(path, std::move(state), ListenerOf(*entry), dialect);
    Entries.push_back(std::move(entry));
    return NewestFile;
}

TFileFollower::TListener TOpenFiles::ListenerOf(TEntry& entry) {
    TFileFollower::TListener listener;
    listener.Grew = [this, &entry](const TFollowChunk& chunk) { Grew(entry, chunk); };
    listener.Reloaded = [this, &entry](TLoadReport& report) { Reloaded(entry, report); };
    listener.Unreadable = [this, &entry](TFileTrouble reason) { Unreadable(entry, reason); };
    listener.Readable = [this] { ShowStatus(QString()); };
    listener.Shown = [&entry] { return !entry.File.expired(); };
    return listener;
}

void TOpenFiles::Grew(TEntry& entry, const TFollowChunk& chunk) {
    if (const std::shared_ptr<TDataFile> file = entry.File.lock()) {
        file->Append(chunk);
        NotifyFileGrew(*file);
    }
}

void TOpenFiles::Reloaded(TEntry& entry, TLoadReport& report) {
    const std::shared_ptr<TDataFile> previous = entry.File.lock();
    if (!previous) {
        return;  // nobody shows the file any more: the new data would have nobody to go to
    }
    const auto reloaded = std::make_shared<TDataFile>(entry.Path, std::move(report.Result.Store),
                                                      std::move(report.Result.Reading));
    entry.File = reloaded;
    std::erase_if(entry.Earlier, [](const auto& earlier) { return earlier.expired(); });
    entry.Earlier.push_back(previous);
    if (NewestFile == previous) {
        NewestFile = reloaded;
    }
    // A window's columns are those of the same names; one whose columns are gone keeps what it
    // showed, and takes them back when the file is read again with them.
    const std::vector<std::string> lost = NotifyFileReloaded(*previous, reloaded);
    if (!lost.empty()) {
        entry.ColumnsLost = true;
        ShowStatus(ColumnsChangedText(DecodeText(entry.Path), lost));
    } else if (entry.ColumnsLost) {
        entry.ColumnsLost = false;
        ShowStatus(QString());
    }
}

std::shared_ptr<const TDataFile> TOpenFiles::Replace(TEntry& entry, TLoadReport& report) {
    const TDialectChoice dialect = report.Result.Reading.Forced;
    TFollowState state = std::move(report.State);
    Reloaded(entry, report);
    // Followed from the new reading on, in its dialect: the old follower's steps are of the
    // file as it was read before.
    entry.Follower =
        std::make_unique<TFileFollower>(entry.Path, std::move(state), ListenerOf(entry), dialect);
    return entry.File.lock();
}

void TOpenFiles::Unreadable(TEntry& entry, TFileTrouble reason) {
    const std::shared_ptr<TDataFile> file = entry.File.lock();
    if (!file) {
        return;
    }
    NotifyFileUnreadable(*file, reason);
    ShowStatus(FollowTroubleText(reason, DecodeText(entry.Path)));
}

void TOpenFiles::ShowStatus(const QString& text) {
    if (StatusSink) {
        StatusSink(text);
    }
}

#include "app/OpenFileSet.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/FollowMessages.h"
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
            [this](TLoadReport& report) { OnLoaded(report); }, std::chrono::milliseconds(500),
            DialectLoader(Underway.Dialect));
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
    Loading.reset();
    const TRequest request = std::move(Underway);
    Underway = {};
    TOpened opened;
    opened.Status = report.Result.Status;
    opened.OutOfMemory = report.OutOfMemory;
    opened.Detail = std::move(report.Result.Detail);
    opened.Refused = std::move(report.Result.Refused);
    if (opened.Status == TLoadStatus::Ok) {
        TEntry* again = request.Again ? EntryAt(request.Path) : nullptr;
        opened.File = again ? Replace(*again, report)
                            : Install(request.Path, std::move(report.Result.Store),
                                      std::move(report.State), std::move(report.Result.Reading));
    }
    request.OnOpened(opened);
    StartNextOpen();
}

std::shared_ptr<const TDataFile> TOpenFiles::Install(const std::string& path, TColumnStore store,
                                                     TFollowState state, TFileReading reading) {
    std::erase_if(Entries, [](const std::unique_ptr<TEntry>& entry) {
        return entry->File.expired() && entry->Follower->Idle();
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

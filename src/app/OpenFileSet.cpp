#include "app/OpenFileSet.h"

#include <algorithm>
#include <utility>

#include "framework/TextCodec.h"
#include "graph/FileViews.h"

TOpenFiles::TOpenFiles() = default;

TOpenFiles::~TOpenFiles() = default;

void TOpenFiles::Open(std::string path, TOnOpened onOpened) {
    Requests.push_back({std::move(path), std::move(onOpened)});
    StartNextOpen();
}

void TOpenFiles::StopOpening() {
    OpenTables.StopOpening();
    Requests.clear();
    Loading.reset();
    Underway = {};
}

void TOpenFiles::StartNextOpen() {
    if (Loading || Requests.empty()) {
        return;
    }
    Underway = std::move(Requests.front());
    Requests.pop_front();
    Loading = std::make_unique<TLoadTask>(Underway.Path, DecodeText(Underway.Path),
                                          [this](TLoadReport& report) { OnLoaded(report); });
}

void TOpenFiles::OnLoaded(TLoadReport& report) {
    Loading.reset();
    const TRequest request = std::move(Underway);
    Underway = {};
    TOpened opened;
    opened.Status = report.Result.Status;
    opened.OutOfMemory = report.OutOfMemory;
    opened.Detail = std::move(report.Result.Detail);
    if (opened.Status == TLoadStatus::Ok) {
        opened.File =
            Install(request.Path, std::move(report.Result.Store), std::move(report.State));
    }
    request.OnOpened(opened);
    StartNextOpen();
}

std::shared_ptr<const TDataFile> TOpenFiles::Install(const std::string& path, TColumnStore store,
                                                     TFollowState state) {
    std::erase_if(Entries, [](const std::unique_ptr<TEntry>& entry) {
        return entry->File.expired() && entry->Follower->Idle();
    });
    NewestFile = std::make_shared<TDataFile>(path, std::move(store));
    auto entry = std::make_unique<TEntry>();
    entry->Path = path;
    entry->File = NewestFile;
    entry->Follower = std::make_unique<TFileFollower>(path, std::move(state), ListenerOf(*entry));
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
    const auto reloaded = std::make_shared<TDataFile>(entry.Path, std::move(report.Result.Store));
    entry.File = reloaded;
    if (NewestFile == previous) {
        NewestFile = reloaded;
    }
    // A window's columns are those of the same names; under other names they are other data,
    // and the windows keep what they showed.
    if (std::ranges::equal(reloaded->ColumnNames(), previous->ColumnNames())) {
        NotifyFileReloaded(*previous, reloaded);
    }
}

void TOpenFiles::Unreadable(TEntry& entry, TFileTrouble reason) {
    const std::shared_ptr<TDataFile> file = entry.File.lock();
    if (!file) {
        return;
    }
    NotifyFileUnreadable(*file, reason);
    ShowStatus(QStringLiteral("Le fichier %1 ne peut plus etre lu : dernieres donnees conservees")
                   .arg(DecodeText(entry.Path)));
}

void TOpenFiles::ShowStatus(const QString& text) {
    if (StatusSink) {
        StatusSink(text);
    }
}

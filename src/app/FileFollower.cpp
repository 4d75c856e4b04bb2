#include "app/FileFollower.h"

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "framework/TextCodec.h"

namespace {

struct TSeen {
    bool Exists = false;
    std::uintmax_t Size = 0;
    std::int64_t Modified = 0;
};

TSeen Look(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(path);
    TSeen seen;
    seen.Size = std::filesystem::file_size(file, error);
    if (error) {
        return seen;
    }
    const auto modified = std::filesystem::last_write_time(file, error);
    seen.Exists = !error;
    seen.Modified = error ? 0 : static_cast<std::int64_t>(modified.time_since_epoch().count());
    return seen;
}

bool Empty(const TFollowChunk& chunk) {
    if (chunk.ReplacesLast || chunk.Rows.ReplacesLastRow || !chunk.Names.empty()) {
        return false;
    }
    const auto none = [](const std::vector<std::vector<double>>& columns) {
        return std::ranges::all_of(columns, [](const auto& values) { return values.empty(); });
    };
    return none(chunk.Values) && none(chunk.Rows.Values);
}

// Why a load of the file `seen` found no columns, as a follower tells it.
TFileTrouble TroubleOf(const TLoadReport& report, const TSeen& seen) {
    if (report.OutOfMemory) {
        return TFileTrouble::Unreadable;
    }
    switch (report.Result.Status) {
        case TLoadStatus::NotFound:
            return TFileTrouble::Missing;
        case TLoadStatus::BadFormat:
            // An empty file has no header to read.
            return seen.Exists && seen.Size == 0 ? TFileTrouble::Emptied : TFileTrouble::Refused;
        default:
            return TFileTrouble::Unreadable;
    }
}

}  // namespace

TFileFollower::TFileFollower(std::string path, TFollowState state, TListener listener,
                             TDialectChoice dialect)
    : Path(std::move(path)),
      Dialect(std::move(dialect)),
      State(std::move(state)),
      Listener(std::move(listener)) {
    const TSeen seen = Look(Path);
    SeenExists = seen.Exists;
    SeenSize = seen.Size;
    SeenModified = seen.Modified;
    QObject::connect(&Watcher, &QFileSystemWatcher::fileChanged, &Watcher, [this] {
        // An editor that writes a new file and renames it over this one leaves the watcher
        // watching nothing.
        Watch();
        Check();
    });
    Watch();
    QObject::connect(&PollTimer, &QTimer::timeout, &PollTimer, [this] { Poll(); });
    PollTimer.start(PollMs);
}

// A step reads at most a few megabytes: it is soon done. A reload is cancelled.
TFileFollower::~TFileFollower() = default;

void TFileFollower::Watch() {
    const QString path = QFile::decodeName(QByteArray::fromStdString(Path));
    if (!Watcher.files().contains(path) && QFile::exists(path)) {
        Watcher.addPath(path);
    }
}

void TFileFollower::Poll() {
    const TSeen seen = Look(Path);
    if (seen.Exists) {
        Watch();
    }
    if (seen.Exists != SeenExists || seen.Size != SeenSize || seen.Modified != SeenModified) {
        Check();
    }
}

void TFileFollower::Check() {
    if (!Idle()) {
        Again = true;
        return;
    }
    const TSeen seen = Look(Path);
    SeenExists = seen.Exists;
    SeenSize = seen.Size;
    SeenModified = seen.Modified;
    StartRead();
}

void TFileFollower::StartRead() {
    if (!Listener.Shown()) {
        return;
    }
    Again = false;
    Reading = std::make_unique<TWorkerTask<TStep>>(
        [this](std::stop_token) {
            TStep step;
            TFollowRead read = ReadAppended(Path, State);
            step.Status = read.Status;
            if (read.Status == TFollowStatus::Ok) {
                const TAppendedBytes& appended = read.Appended;
                step.More = appended.Offset + appended.Bytes.size() < appended.FileSize;
                step.Parsed = ParseAppended(State, appended);
                step.Status = step.Parsed.Status;
            }
            return step;
        },
        [this](TWorkerTask<TStep>::TOutcome& outcome) { OnRead(outcome); });
}

void TFileFollower::OnRead(TWorkerTask<TStep>::TOutcome& outcome) {
    Reading.reset();
    if (!outcome.Result) {
        // The worker threw (memory ran out): as a read that failed, the data read so far stays.
        Refuse(TFileTrouble::Unreadable);
        Done();
        return;
    }
    TStep& step = *outcome.Result;
    switch (step.Status) {
        case TFollowStatus::Ok:
            State = std::move(step.Parsed.State);
            Recover();
            if (!Empty(step.Parsed.Chunk)) {
                Listener.Grew(step.Parsed.Chunk);
            }
            // A step takes a bounded part of what was appended: the rest comes at once.
            Again = Again || step.More;
            break;
        case TFollowStatus::Rewritten:
            StartReload();
            return;
        // The data read so far stays; a file that comes back or is mended is taken up again.
        case TFollowStatus::BadFormat:
            Refuse(TFileTrouble::Refused);
            break;
        case TFollowStatus::NotFound:
            Refuse(TFileTrouble::Missing);
            break;
        case TFollowStatus::Unreadable:
            Refuse(TFileTrouble::Unreadable);
            break;
    }
    Done();
}

void TFileFollower::StartReload() {
    Again = false;
    // Read again as it was read first, in the dialect the command line may have forced.
    Reload = std::make_unique<TLoadTask>(
        Path, DecodeText(Path), [this](TLoadReport& report) { OnReloaded(report); },
        std::chrono::milliseconds(500), DialectLoader(Dialect));
}

void TFileFollower::OnReloaded(TLoadReport& report) {
    Reload.reset();
    if (report.Result.Status == TLoadStatus::Ok) {
        State = std::move(report.State);
        Recover();
        Listener.Reloaded(report);
    } else if (report.Result.Status != TLoadStatus::Cancelled) {
        Refuse(TroubleOf(report, Look(Path)));
    }
    Done();
}

void TFileFollower::Refuse(TFileTrouble reason) {
    Refusing = true;
    Listener.Unreadable(reason);
}

void TFileFollower::Recover() {
    if (Refusing) {
        Refusing = false;
        Listener.Readable();
    }
}

void TFileFollower::Done() {
    if (Again) {
        Check();
    }
}

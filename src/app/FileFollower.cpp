#include "app/FileFollower.h"

#include <QFile>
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
    if (chunk.ReplacesLast || !chunk.Names.empty()) {
        return false;
    }
    for (const std::vector<double>& values : chunk.Values) {
        if (!values.empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace

TFileFollower::TFileFollower(std::shared_ptr<TDataFile> file, TFollowState state,
                             TListener listener)
    : Path(file->FileName()),
      ShownName(DecodeText(Path)),
      Data(std::move(file)),
      State(std::move(state)),
      Listener(std::move(listener)) {
    const TSeen seen = Look(Path);
    SeenExists = seen.Exists;
    SeenSize = seen.Size;
    SeenModified = seen.Modified;
    QObject::connect(&Watcher, &QFileSystemWatcher::fileChanged, &Receiver, [this] {
        // An editor that writes a new file and renames it over this one leaves the watcher
        // watching nothing.
        Watch();
        Check();
    });
    Watch();
    QObject::connect(&PollTimer, &QTimer::timeout, &Receiver, [this] { Poll(); });
    PollTimer.start(PollMs);
}

TFileFollower::~TFileFollower() {
    // A step reads at most a few megabytes: it is soon done. Its queued report goes with
    // Receiver.
    if (Worker.joinable()) {
        Worker.join();
    }
}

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
    if (Data.expired()) {
        return;  // nobody shows the file any more
    }
    Reading = true;
    Again = false;
    Worker = std::thread([this, state = State] {
        TStep step;
        TFollowRead read = ReadAppended(Path, state);
        step.Status = read.Status;
        if (read.Status == TFollowStatus::Ok) {
            const TAppendedBytes& appended = read.Appended;
            step.More = appended.Offset + appended.Bytes.size() < appended.FileSize;
            step.Parsed = ParseAppended(state, appended);
            step.Status = step.Parsed.Status;
        }
        Step = std::move(step);
        // The queued call hands Step over to the interface thread.
        QMetaObject::invokeMethod(
            &Receiver, [this] { OnRead(); }, Qt::QueuedConnection);
    });
}

void TFileFollower::OnRead() {
    Worker.join();
    Reading = false;
    TStep step = std::move(Step);
    switch (step.Status) {
        case TFollowStatus::Ok:
            State = std::move(step.Parsed.State);
            if (Refusing) {
                Refusing = false;
                Listener.Refused(QString());
            }
            if (const std::shared_ptr<TDataFile> data = Data.lock();
                data && !Empty(step.Parsed.Chunk)) {
                data->Append(step.Parsed.Chunk);
                Listener.Grew(data);
            }
            // A step takes a bounded part of what was appended: the rest comes at once.
            Again = Again || step.More;
            break;
        case TFollowStatus::Rewritten:
            StartReload();
            return;
        case TFollowStatus::BadFormat:
        case TFollowStatus::NotFound:
        case TFollowStatus::Unreadable:
            // The data read so far stays; a file that comes back or is mended is taken up again.
            Refuse();
            break;
    }
    Done();
}

void TFileFollower::StartReload() {
    Again = false;
    // Read again as it was read first, in the dialect the command line may have forced.
    const std::shared_ptr<TDataFile> data = Data.lock();
    Reload = std::make_unique<TLoadTask>(
        Path, ShownName, [this](TLoadReport& report) { OnReloaded(report); },
        std::chrono::milliseconds(500), data ? data->Reading().Forced : TDialectChoice{});
}

void TFileFollower::OnReloaded(TLoadReport& report) {
    Reported = std::move(Reload);
    TLoadResult result;
    try {
        result = report.Take();
    } catch (const std::bad_alloc&) {
        result.Status = TLoadStatus::Unreadable;
    }
    std::shared_ptr<TDataFile> previous = Data.lock();
    if (!previous) {
        // Nobody shows the file any more: the new data would have nobody to go to.
    } else if (result.Status == TLoadStatus::Ok) {
        const auto reloaded =
            std::make_shared<TDataFile>(Path, std::move(result.Store), std::move(result.Reading));
        Data = reloaded;
        State = report.TakeFollowState();
        if (Refusing) {
            Refusing = false;
            Listener.Refused(QString());
        }
        Listener.Reloaded(previous, reloaded);
    } else if (result.Status != TLoadStatus::Cancelled) {
        Refuse();
    }
    Done();
}

void TFileFollower::Refuse() {
    Refusing = true;
    Listener.Refused(QStringLiteral("Le fichier %1 ne peut plus etre lu : dernieres donnees "
                                    "conservees")
                         .arg(ShownName));
}

void TFileFollower::Done() {
    if (Again) {
        Check();
    }
}

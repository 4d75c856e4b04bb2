#include "app/LoadProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

QString Megabytes(std::uint64_t bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

// The program's progress window, not yet shown: its label shows text as it is, never as markup.
std::unique_ptr<QProgressDialog> MakeProgressWindow(int maximum) {
    auto window = std::make_unique<QProgressDialog>();
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    window->setLabel(label);
    window->setWindowTitle(QStringLiteral("plotix"));
    window->setCancelButtonText(QStringLiteral("Annuler"));
    window->setRange(0, maximum);
    window->setMinimumDuration(0);
    window->setAutoClose(false);
    window->setAutoReset(false);
    return window;
}

}  // namespace

TLoadResult TLoadReport::Take() {
    if (Failure) {
        std::rethrow_exception(Failure);
    }
    return std::move(Result);
}

TLoadTask::TLoadTask(std::string path, QString shownName, TOnLoaded onLoaded,
                     std::chrono::milliseconds delay)
    : ShownName(std::move(shownName)), OnLoaded(std::move(onLoaded)), Delay(delay) {
    Clock.start();
    QObject::connect(&Poll, &QTimer::timeout, [this] { ShowProgress(); });
    Poll.start(50);
    Loader = std::thread([this, path = std::move(path)] {
        TLoadOptions options;
        options.Cache = ProgramCacheSettings();
        // Called per block on the loading thread: two stores and a load, nothing more.
        options.Progress = [this](std::uint64_t done, std::uint64_t total) {
            BytesDone.store(done, std::memory_order_relaxed);
            BytesTotal.store(total, std::memory_order_relaxed);
            return !Cancelled.load(std::memory_order_relaxed);
        };
        try {
            TFollowedLoad loaded = LoadFollowedFile(path, options);
            Outcome.Result = std::move(loaded.Load);
            Outcome.State = std::move(loaded.State);
        } catch (...) {
            Outcome.Failure = std::current_exception();
        }
        Finished.store(true);
        // The queued call hands Outcome over to the user-interface thread.
        QMetaObject::invokeMethod(
            &Poll, [this] { Report(); }, Qt::QueuedConnection);
    });
}

TLoadTask::~TLoadTask() {
    // A large load stops at its next block; a small one is soon done anyway. The report it may
    // have queued goes with Poll.
    Cancelled.store(true);
    if (Loader.joinable()) {
        Loader.join();
    }
}

void TLoadTask::Cancel() {
    Cancelled.store(true);
}

void TLoadTask::ShowProgress() {
    if (Finished.load()) {
        return;
    }
    if (!Window && Clock.elapsed() >= Delay.count()) {
        Window = MakeProgressWindow(1000);
        QObject::connect(Window.get(), &QProgressDialog::canceled, [this] { Cancel(); });
        Window->show();
    }
    if (Window) {
        const std::uint64_t t = BytesTotal.load(std::memory_order_relaxed);
        const std::uint64_t d = std::min(BytesDone.load(std::memory_order_relaxed), t);
        Window->setLabelText(QStringLiteral("Lecture de %1\n%2 Mo sur %3 Mo")
                                 .arg(ShownName, Megabytes(d), Megabytes(t)));
        Window->setValue(t > 0 ? int(d * 1000 / t) : 0);
    }
}

void TLoadTask::Report() {
    // The loading thread has nothing left to do but return.
    Loader.join();
    Poll.stop();
    Window.reset();
    Done = true;
    OnLoaded(Outcome);
}

TStepProgress::TStepProgress(const QString& text, int total, std::chrono::milliseconds delay)
    : Text(text), Total(total), Delay(delay) {
    Clock.start();
}

TStepProgress::~TStepProgress() = default;

bool TStepProgress::Step(int done) {
    const qint64 now = Clock.elapsed();
    if (Cancelled || (LastUpdate >= 0 && now - LastUpdate < 50)) {
        return !Cancelled;
    }
    LastUpdate = now;
    if (!Window && now >= Delay.count()) {
        Window = MakeProgressWindow(Total);
        QObject::connect(Window.get(), &QProgressDialog::canceled, [this] { Cancelled = true; });
        Window->show();
    }
    if (Window) {
        Window->setLabelText(QStringLiteral("%1\n%2 sur %3").arg(Text).arg(done).arg(Total));
        Window->setValue(done);
    }
    QCoreApplication::processEvents();
    return !Cancelled;
}

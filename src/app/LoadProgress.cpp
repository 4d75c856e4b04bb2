#include "app/LoadProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <algorithm>
#include <exception>
#include <memory>
#include <new>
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

// The report of a loader that threw: out of memory, or unreadable for the reason it gives.
TLoadReport FailureReport(const std::exception_ptr& failure) {
    TLoadReport report;
    report.Result.Status = TLoadStatus::Unreadable;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        report.OutOfMemory = true;
    } catch (const std::exception& e) {
        report.Result.Detail = e.what();
    } catch (...) {
    }
    return report;
}

}  // namespace

TLoadTask::TLoadTask(std::string path, QString shownName, TOnLoaded onLoaded,
                     std::chrono::milliseconds delay, TLoader loader)
    : ShownName(std::move(shownName)),
      OnLoaded(std::move(onLoaded)),
      Delay(delay),
      Worker([this, path = std::move(path), loader = std::move(loader)](
                 std::stop_token stop) { return Load(path, loader, stop); },
             [this](TWorkerTask<TFollowedLoad>::TOutcome& outcome) { Report(outcome); }) {
    Clock.start();
    QObject::connect(&Poll, &QTimer::timeout, [this] { ShowProgress(); });
    Poll.start(50);
}

// A large load stops at its next block; a small one is soon done anyway.
TLoadTask::~TLoadTask() = default;

TFollowedLoad TLoadTask::Load(const std::string& path, const TLoader& loader,
                              std::stop_token stop) {
    TLoadOptions options;
    // Called per block on the worker: two stores and a load, nothing more.
    options.Progress = [this, stop](std::uint64_t done, std::uint64_t total) {
        BytesDone.store(done, std::memory_order_relaxed);
        BytesTotal.store(total, std::memory_order_relaxed);
        return !stop.stop_requested();
    };
    return loader ? loader(path, options, stop) : LoadFollowedFile(path, options);
}

void TLoadTask::ShowProgress() {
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

void TLoadTask::Report(TWorkerTask<TFollowedLoad>::TOutcome& outcome) {
    Poll.stop();
    Window.reset();
    TLoadReport report;
    if (outcome.Result) {
        report.Result = std::move(outcome.Result->Load);
        report.State = std::move(outcome.Result->State);
    } else {
        report = FailureReport(outcome.Failure);
    }
    // Taken out first: `onLoaded` may destroy the task.
    const TOnLoaded onLoaded = std::move(OnLoaded);
    onLoaded(report);
}

TLoadTask::TLoader DialectLoader(const TDialectChoice& dialect) {
    if (!dialect.Any()) {
        return {};
    }
    return [dialect](const std::string& path, const TLoadOptions& given, std::stop_token) {
        TLoadOptions options = given;
        options.Dialect = dialect;
        return LoadFollowedFile(path, options);
    };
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

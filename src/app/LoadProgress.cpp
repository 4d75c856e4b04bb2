#include "app/LoadProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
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
TLoadTask::~TLoadTask() {
    delete BarWidget.data();
}

void TLoadTask::HandRowsEarly(std::function<QStatusBar*()> bar, TOnRows onRows) {
    Bar = bar;
    OnRows = std::move(onRows);
}

TFollowedLoad TLoadTask::Load(const std::string& path, const TLoader& loader,
                              std::stop_token stop) {
    TLoadOptions options;
    options.Cache = ProgramCacheSettings();
    // Called per block on the worker: two stores and a load, nothing more.
    options.Progress = [this, stop](std::uint64_t done, std::uint64_t total) {
        BytesDone.store(done, std::memory_order_relaxed);
        BytesTotal.store(total, std::memory_order_relaxed);
        return !stop.stop_requested();
    };
    options.Rows.Offered = [this] { RowsOffered.store(true, std::memory_order_relaxed); };
    // Not while rows wait to be taken: the next call then gives them and those after at once,
    // copied once.
    options.Rows.Wanted = [this] {
        return RowsWanted.load(std::memory_order_relaxed) &&
               !RowsWaiting.load(std::memory_order_acquire);
    };
    options.Rows.Take = [this](TLoadedRows&& rows) { TakeRows(std::move(rows)); };
    return loader ? loader(path, options, stop) : LoadFollowedFile(path, options);
}

void TLoadTask::ShowProgress() {
    // The loader may come to the rows it can hand after the window has shown: the status bar
    // then takes over.
    if (!BarWidget && Clock.elapsed() >= Delay.count()) {
        QStatusBar* bar =
            OnRows && Bar && RowsOffered.load(std::memory_order_relaxed) ? Bar() : nullptr;
        if (bar) {
            Window.reset();
            RowsWanted.store(true, std::memory_order_relaxed);
            ShowInStatusBar(*bar);
        } else if (!Window) {
            Window = MakeProgressWindow(1000);
            QObject::connect(Window.get(), &QProgressDialog::canceled, [this] { Cancel(); });
            Window->show();
        }
    }
    const std::uint64_t t = BytesTotal.load(std::memory_order_relaxed);
    const std::uint64_t d = std::min(BytesDone.load(std::memory_order_relaxed), t);
    const int value = t > 0 ? int(d * 1000 / t) : 0;
    if (Window) {
        Window->setLabelText(QStringLiteral("Lecture de %1\n%2 Mo sur %3 Mo")
                                 .arg(ShownName, Megabytes(d), Megabytes(t)));
        Window->setValue(value);
    }
    if (BarWidget) {
        BarLabel->setText(QStringLiteral("Lecture de %1 : %2 Mo sur %3 Mo")
                              .arg(ShownName, Megabytes(d), Megabytes(t)));
        BarProgress->setValue(value);
        HandOver();  // last: the rows may end the task
    }
}

// The progress window's parts, in a line at the right of the status bar, where the hints of the
// menus do not reach.
void TLoadTask::ShowInStatusBar(QStatusBar& bar) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    BarLabel = new QLabel;
    BarLabel->setTextFormat(Qt::PlainText);
    BarProgress = new QProgressBar;
    BarProgress->setRange(0, 1000);
    BarProgress->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"));
    QObject::connect(cancel, &QPushButton::clicked, [this] { Cancel(); });
    layout->addWidget(BarLabel);
    layout->addWidget(BarProgress);
    layout->addWidget(cancel);
    BarWidget = widget;
    bar.addPermanentWidget(widget);
}

void TLoadTask::TakeRows(TLoadedRows&& rows) {
    const std::lock_guard lock(RowsLock);
    if (!RowsWaiting.load(std::memory_order_relaxed)) {
        Rows = std::move(rows);
        RowsWaiting.store(true, std::memory_order_release);
        return;
    }
    // Rows still waiting: these go after them.
    for (std::size_t j = 0; j < rows.Values.size() && j < Rows.Values.size(); ++j) {
        Rows.Values[j].insert(Rows.Values[j].end(), rows.Values[j].begin(), rows.Values[j].end());
    }
}

void TLoadTask::HandOver() {
    TLoadedRows rows;
    {
        const std::lock_guard lock(RowsLock);
        if (!RowsWaiting.load(std::memory_order_relaxed)) {
            return;
        }
        rows = std::move(Rows);
        Rows = {};
        RowsWaiting.store(false, std::memory_order_release);
    }
    // Nothing of the task is touched after: what the rows open may end it.
    const TOnRows onRows = OnRows;
    onRows(rows);
}

void TLoadTask::Report(TWorkerTask<TFollowedLoad>::TOutcome& outcome) {
    Poll.stop();
    Window.reset();
    delete BarWidget.data();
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

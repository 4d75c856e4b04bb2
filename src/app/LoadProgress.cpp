#include "LoadProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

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

TLoadResult LoadWithProgress(const std::string& path, const QString& shownName,
                             std::chrono::milliseconds delay) {
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    TLoadResult result;
    std::exception_ptr failure;

    TLoadOptions options;
    // Called per block on the loading thread: two stores and a load, nothing more.
    options.Progress = [&](std::uint64_t d, std::uint64_t t) {
        done.store(d, std::memory_order_relaxed);
        total.store(t, std::memory_order_relaxed);
        return !cancelled.load(std::memory_order_relaxed);
    };

    QEventLoop loop;
    std::thread loader([&] {
        try {
            result = LoadColumnFile(path, options);
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    std::unique_ptr<QProgressDialog> window;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (finished.load()) {
            return;
        }
        if (!window && clock.elapsed() >= delay.count()) {
            window = MakeProgressWindow(1000);
            QObject::connect(window.get(), &QProgressDialog::canceled,
                             [&] { cancelled.store(true); });
            window->show();
        }
        if (window) {
            const std::uint64_t t = total.load(std::memory_order_relaxed);
            const std::uint64_t d = std::min(done.load(std::memory_order_relaxed), t);
            window->setLabelText(QStringLiteral("Lecture de %1\n%2 Mo sur %3 Mo")
                                     .arg(shownName, Megabytes(d), Megabytes(t)));
            window->setValue(t > 0 ? int(d * 1000 / t) : 0);
        }
    });
    poll.start(50);
    if (!finished.load()) {
        loop.exec();
    }
    loader.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return result;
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

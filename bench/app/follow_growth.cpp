// Following a file that grows while it is shown: a copy of the 20,000,000-row benchmark file is
// loaded and shown in one window per column, then a writer appends 1,000 rows every 100 ms for
// 10 s. Reports the longest the interface thread was kept from running (a 5-ms timer's worst
// lateness), what each update cost it (the apply, the windows' refresh and their paint), and how
// long appended rows took to show.
// Run: QT_QPA_PLATFORM=offscreen bench_follow_growth [rows]
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchFile.h"
#include "BenchWindows.h"
#include "app/OpenFileSet.h"
#include "app/WorkerTask.h"
#include "data/DataFile.h"
#include "data/Follow.h"
#include "graph/FileViews.h"
#include "graph/GraphWindow.h"

namespace {

constexpr int kRowsPerWrite = 1000;
constexpr int kWrites = 100;
constexpr auto kWritePeriod = std::chrono::milliseconds(100);
constexpr int kTickMs = 5;

using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Rows as the benchmark file has them, from time `first` on.
std::string Rows(long first, int count) {
    std::string text;
    char line[128];
    for (long row = first; row < first + count; ++row) {
        const double t = row * 1e-3;
        const int n = std::snprintf(line, sizeof line, "%.6f\t%.6f\t%.6f\t%.6f\t%.6f\n", t,
                                    (row % 2000) - 1000.0, 0.5 * t, -0.25 * t, 1.0 * (row % 7));
        text.append(line, static_cast<std::size_t>(n));
    }
    return text;
}

// Times the interface thread's part of each update: from the queued report of a step reaching
// the event loop to the end of its windows' paint.
class TStepClock : public QObject {
  public:
    bool eventFilter(QObject* receiver, QEvent*) override {
        if (dynamic_cast<TWorkerReceiver*>(receiver) && !Started) {
            Start = TClock::now();
            Started = true;
        }
        return false;
    }
    // Called at the end of an update.
    void Stop() {
        if (Started) {
            Costs.push_back(Ms(TClock::now() - Start));
        }
        Started = false;
    }
    // A queued call that was no follow step.
    void Forget() { Started = false; }

    std::vector<double> Costs;

  private:
    TClock::time_point Start;
    bool Started = false;
};

// A view subscribed after the windows: told of each change once they have been.
class TWatch : public TFileView {
  public:
    std::function<void(const TDataFile&)> Grew;

    void OnFileGrew(const TDataFile& file) override { Grew(file); }
    std::vector<std::string> OnFileReloaded(const TDataFile&,
                                            const std::shared_ptr<const TDataFile>&) override {
        std::fprintf(stderr, "the file was read again whole\n");
        return {};
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20'000'000;
    // A copy of its own, since it grows.
    QTemporaryDir scratch;
    const std::string path = scratch.path().toStdString() + "/growing.txt";
    std::filesystem::copy_file(EnsureBenchFile(rows), path);

    auto start = TClock::now();
    TFollowedLoad loaded = LoadFollowedFile(path);
    if (loaded.Load.Status != TLoadStatus::Ok) {
        std::fprintf(stderr, "load failed: %s\n", loaded.Load.Detail.c_str());
        return 1;
    }
    std::printf("load with its follow state: %.2f s\n", Ms(TClock::now() - start) / 1000);
    TOpenFiles files;
    const std::shared_ptr<const TDataFile> file =
        files.Install(path, std::move(loaded.Load.Store), std::move(loaded.State));

    auto client = std::make_unique<TBenchClient>(QSize(1700, 1300));
    std::vector<TChildGraphWindow*> windows;
    for (std::size_t i = 1; i < file->ColumnCount(); ++i) {
        windows.push_back(new TChildGraphWindow(**client, file, 0, i, false));
        TBenchClient::Open(*windows.back(), 800, 600);
        windows.back()->UpdateWindow();
    }

    TStepClock stepClock;
    app.installEventFilter(&stepClock);
    std::mutex writesLock;
    std::vector<TClock::time_point> writes;  // when each write was done
    std::vector<double> latencies;
    std::size_t shownRows = file->Column(0).GetItemsInContainer();
    const std::size_t firstRows = shownRows;

    TWatch watch;
    watch.Grew = [&](const TDataFile& grown) {
        // Each window has taken the change in; its paint is part of the update's cost.
        for (TChildGraphWindow* w : windows) {
            w->UpdateWindow();
        }
        stepClock.Stop();
        const std::size_t now = grown.Column(0).GetItemsInContainer();
        const std::size_t firstNew = (shownRows - firstRows) / kRowsPerWrite;
        shownRows = now;
        std::lock_guard lock(writesLock);
        if (firstNew < writes.size()) {
            latencies.push_back(Ms(TClock::now() - writes[firstNew]));
        }
    };
    const TFileSubscription watching(file, watch);
    files.SetStatusSink([](const QString& text) {
        if (!text.isEmpty()) {
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        }
    });

    // The interface thread's stalls: how late each tick of a 5-ms timer comes.
    double worstLateness = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        worstLateness = std::max(worstLateness, double(sinceTick.nsecsElapsed()) / 1e6 - kTickMs);
        sinceTick.restart();
        stepClock.Forget();
    });

    std::thread writer([&] {
        auto next = TClock::now();
        for (int k = 0; k < kWrites; ++k) {
            next += kWritePeriod;
            std::this_thread::sleep_until(next);
            const std::string bytes =
                Rows(static_cast<long>(firstRows) + long{k} * kRowsPerWrite, kRowsPerWrite);
            std::FILE* out = std::fopen(path.c_str(), "ab");
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
            std::lock_guard lock(writesLock);
            writes.push_back(TClock::now());
        }
    });
    sinceTick.start();
    ticks.start(kTickMs);
    const std::size_t expected = firstRows + std::size_t{kWrites} * kRowsPerWrite;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (writes.size() == kWrites && shownRows >= expected) {
            app.quit();
        }
    });
    done.start(50);
    QTimer::singleShot(30'000, &app, [&] { app.quit(); });
    app.exec();
    writer.join();

    std::sort(stepClock.Costs.begin(), stepClock.Costs.end());
    std::sort(latencies.begin(), latencies.end());
    const auto at = [](const std::vector<double>& v, double q) {
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
    };
    std::printf("rows shown: %zu of %zu\n", shownRows, expected);
    std::printf(
        "updates: %zu, %.0f rows each on average\n", stepClock.Costs.size(),
        double(shownRows - firstRows) / double(std::max<std::size_t>(1, stepClock.Costs.size())));
    std::printf(
        "interface thread per update (apply, refresh, paint of %zu windows): median %.2f ms,"
        " worst %.2f ms\n",
        windows.size(), at(stepClock.Costs, 0.5), at(stepClock.Costs, 1.0));
    std::printf("longest stall of the interface thread: %.2f ms\n", worstLateness);
    std::printf("write to picture: median %.1f ms, worst %.1f ms\n", at(latencies, 0.5),
                at(latencies, 1.0));
    app.removeEventFilter(&stepClock);
    return 0;
}

// A file of 20,000,000 rows x 5 columns through plotix: load it, open the start-up windows,
// paint, zoom and unzoom each on a 1920 x 1080 image, copy each in lines and in points, and
// report the times, the picture files' sizes and the peak memory.
// Run: QT_QPA_PLATFORM=offscreen bench_large_file [rows]
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "BenchFile.h"
#include "BenchWindows.h"
#include "GraphWindowProbe.h"
#include "data/DataFile.h"
#include "data/Loader.h"
#include "framework/CommandIds.h"
#include "graph/GraphWindow.h"

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20'000'000;
    const std::string path = EnsureBenchFile(rows);
    const double baseline = PeakMegabytes();

    auto start = std::chrono::steady_clock::now();
    TLoadResult loaded = LoadColumnFile(path);
    if (loaded.Status != TLoadStatus::Ok) {
        std::fprintf(stderr, "load failed: %s\n", loaded.Detail.c_str());
        return 1;
    }
    const double loadSeconds = Since(start);
    const double storeMegabytes = rows * 5 * 8 / (1024.0 * 1024.0);
    const double afterLoad = PeakMegabytes();

    // The copy writes its picture file in the current directory.
    QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    auto client = std::make_unique<TBenchClient>(QSize(2100, 1300));
    const auto file = std::make_shared<const TDataFile>(path, std::move(loaded.Store));
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (std::size_t i = 1; i < file->ColumnCount(); ++i) {
        auto* w = new TChildGraphWindow(**client, file, 0, i, false);
        TBenchClient::Open(*w, 1920, 1080);
        start = std::chrono::steady_clock::now();
        PaintOn(*w, image);
        const double full = Since(start);
        w->EvLButtonDown(0, {700, 300});
        w->EvMouseMove(0, {900, 500});
        w->EvLButtonUp(0, {});
        start = std::chrono::steady_clock::now();
        PaintOn(*w, image);
        const double zoomed = Since(start);
        w->EvRButtonDown(0, {});
        PaintOn(*w, image);
        start = std::chrono::steady_clock::now();
        w->Dispatch(TEventKey::Command(CM_EDITCOPY));
        const double copied = Since(start);
        const long long copiedBytes = QFileInfo("z$$$$$.WMF").size();
        Probe(*w).PointsMode = true;
        start = std::chrono::steady_clock::now();
        w->Dispatch(TEventKey::Command(CM_EDITCOPY));
        const double copiedPoints = Since(start);
        Probe(*w).PointsMode = false;
        std::printf(
            "window %s: paint %.3f s, zoomed paint %.3f s, copy %.3f s (%lld bytes), copy in "
            "points %.3f s (%lld bytes)\n",
            file->ColumnName(i).c_str(), full, zoomed, copied, copiedBytes, copiedPoints,
            static_cast<long long>(QFileInfo("z$$$$$.WMF").size()));
    }
    std::printf(
        "rows %d: load %.2f s; store %.0f MB; peak memory %.0f MB above a baseline of "
        "%.0f MB (load alone %.0f MB, %.3f x the store)\n",
        rows, loadSeconds, storeMegabytes, PeakMegabytes() - baseline, baseline,
        afterLoad - baseline, (afterLoad - baseline) / storeMegabytes);
    client.reset();
    return 0;
}

// Start-up on a file of many columns: the time from the start of the application to its first
// paint with every start-up window in place, the number of windows, and the peak memory.
// One column count per process, so that the peak is that start-up's own. Then an opening of the
// window menu, tiling and closing every window. With a name length, the first data column gets a
// name of that many characters.
//
// Run: bench_startup_columns [columns] [rows] [name length]
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GraphApp.h"
#include "app/MDIGraphWindow.h"
#include "framework/CommandIds.h"
#include "framework/Frame.h"
#include "framework/Mdi.h"
#include "framework/Module.h"
#include "resources/Resources.h"

namespace {

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Names c1, c2, ... (the first `nameLength` characters long when not 0) and `rows` rows of
// small numbers.
std::string WriteFile(const QTemporaryDir& dir, int columns, int rows, std::size_t nameLength) {
    const std::string path = dir.filePath("columns.txt").toStdString();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fputs("t", f);
    if (nameLength > 0 && columns > 1) {
        std::fputc(' ', f);
        const std::string name(nameLength, 'n');
        std::fwrite(name.data(), 1, name.size(), f);
    }
    for (int c = nameLength > 0 ? 2 : 1; c < columns; ++c) {
        std::fprintf(f, " c%d", c);
    }
    std::fputs("\n", f);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            std::fprintf(f, "%d ", (r * 7 + c) % 101);
        }
        std::fputs("\n", f);
    }
    std::fclose(f);
    return path;
}

class TBenchGraphApp : public TGraphApp {
  public:
    using TGraphApp::InitInstance;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    const int columns = argc > 1 ? std::atoi(argv[1]) : 10'000;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::size_t nameLength = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 0;
    QTemporaryDir dir;
    const std::string path = WriteFile(dir, columns, rows, nameLength);
    const double baseline = PeakMegabytes();

    TModule module(ProgramResources());
    TModule::SetDefault(&module);
    const char* arguments[] = {"plotix", path.c_str()};
    TApplication::SetCommandLine(2, arguments);
    const auto start = std::chrono::steady_clock::now();
    std::size_t windows = 0;
    {
        TBenchGraphApp app;
        app.InitInstance();
        // The first paint of the frame and its windows.
        QCoreApplication::processEvents();
        const double seconds = Since(start);
        if (app.StartupEnded()) {
            std::fprintf(stderr, "start-up failed\n");
            return 1;
        }
        windows = app.GetMainWindow()->GetClientWindow()->GetMDIChildren().size();
        std::printf(
            "columns %d, rows %d: %zu start-up windows in %.2f s; peak memory %.0f MB "
            "above a baseline of %.0f MB\n",
            columns, rows, windows, seconds, PeakMegabytes() - baseline, baseline);
        for (QAction* a : app.GetMainWindow()->GetMainWindow()->menuBar()->actions()) {
            if (a->text() == QString::fromUtf8("Fenê&tres")) {
                const auto opened = std::chrono::steady_clock::now();
                emit a->menu()->aboutToShow();
                a->menu()->adjustSize();
                std::printf("window menu filled and laid out in %.3f s\n", Since(opened));
            }
        }
        const auto tiling = std::chrono::steady_clock::now();
        app.GetMainWindow()->ExecuteCommand(CM_TILECHILDREN);
        QCoreApplication::processEvents();
        std::printf("windows tiled and painted in %.3f s\n", Since(tiling));
        const auto closing = std::chrono::steady_clock::now();
        app.GetMainWindow()->ExecuteCommand(CM_CLOSECHILDREN);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        std::printf("all windows closed in %.3f s\n", Since(closing));
    }
    TModule::SetDefault(nullptr);
    return 0;
}

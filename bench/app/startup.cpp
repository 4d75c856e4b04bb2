// Process start to the start-up windows painted, through the program's own start-up: the
// entry's steps, the load with its progress window, one window per column, the first paint of
// each. Prints "seconds=S windows=N" and ends there; with --loaded first, goes on until the
// file has loaded whole and every window has painted since, and adds "loaded=S" (the same as
// seconds when the windows showed only once the file had loaded).
// Run: QT_QPA_PLATFORM=offscreen bench_startup [--loaded] FILE, or bench_startup --make-file ROWS
// to make the benchmark file of ROWS rows x 5 columns and print its path.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "BenchFile.h"
#include "app/GraphApp.h"
#include "app/OpenFileSet.h"
#include "framework/Frame.h"
#include "framework/Mdi.h"
#include "framework/Module.h"
#include "resources/Resources.h"

namespace {

// Seconds since the kernel started this process, at clock-tick resolution.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // Field 22, counted after the command's closing parenthesis (field 2 may hold spaces).
    std::size_t at = content.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field) {
        at = content.find(' ', at + 1);
    }
    const double started = std::strtod(content.c_str() + at + 1, nullptr) / sysconf(_SC_CLK_TCK);
    std::ifstream uptime("/proc/uptime");
    double now = 0;
    uptime >> now;
    return now - started;
}

// Ends the process once every child window of the frame has had its first paint.
class TPaintWatch : public QObject {
  public:
    explicit TPaintWatch(bool untilLoaded) : UntilLoaded(untilLoaded) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Painted.insert(object);
            // After this paint has run.
            QTimer::singleShot(0, this, [this] { Check(); });
        }
        return false;
    }

  private:
    void Check() {
        const TApplication* app = TApplication::Current();
        TDecoratedMDIFrame* frame = app ? app->GetMainWindow() : nullptr;
        TMDIClient* client = frame ? frame->GetClientWindow() : nullptr;
        if (!client) {
            return;
        }
        const std::vector<TMDIChild*> children = client->GetMDIChildren();
        for (TMDIChild* child : children) {
            if (!Painted.count(child->GetHandle())) {
                return;
            }
        }
        if (children.empty()) {
            return;
        }
        if (First < 0) {
            First = SecondsSinceProcessStart();
        }
        const bool loading = static_cast<TGraphApp*>(TApplication::Current())->Files().Opening();
        if (UntilLoaded && (loading || !LoadedSeen)) {
            // The paints that count are those after the load's end.
            LoadedSeen = !loading;
            Painted.clear();
            if (!loading) {
                for (TMDIChild* child : children) {
                    child->GetHandle()->update();
                }
            }
            return;
        }
        std::printf("seconds=%.3f windows=%zu", First, children.size());
        if (UntilLoaded) {
            std::printf(" loaded=%.3f", SecondsSinceProcessStart());
        }
        std::printf("\n");
        std::fflush(stdout);
        std::_Exit(0);  // what comes after the figure is not timed
    }

    const bool UntilLoaded;
    double First = -1;
    bool LoadedSeen = false;
    std::set<QObject*> Painted;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--make-file") == 0) {
        std::printf("%s\n", EnsureBenchFile(std::atoi(argv[2])).c_str());
        return 0;
    }
    const bool untilLoaded = argc > 1 && std::strcmp(argv[1], "--loaded") == 0;
    if (untilLoaded) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    TApplication::SetCommandLine(argc, argv);
    QApplication qtApp(argc, argv);
    TPaintWatch watch(untilLoaded);
    qtApp.installEventFilter(&watch);
    TModule module(ProgramResources());
    TModule::SetDefault(&module);
    TGraphApp app;
    return app.Run();
}

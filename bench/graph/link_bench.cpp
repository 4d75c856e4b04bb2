// Linked time axes: a zoom, and the unzoom after it, in one of four maximised windows against the
// time of a 20,000,000-row file, each followed by the repaint of every window it changed:
// unlinked only the zoomed window repaints, linked all four do. The linked case should cost at
// most four times the unlinked one. A zoom is one event of the user's: the caches are emptied
// before each, as the work of the event loop between two of them would; without that a single
// window repainted again and again would keep its picture and columns in the cache, which four
// windows' do not fit.
// Run: QT_QPA_PLATFORM=offscreen bench_link
#include <QString>
#include <QtGlobal>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "BenchWindows.h"
#include "graph/GraphWindow.h"
#include "graph/TimeAxisLink.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr std::size_t Rows = 20'000'000;
constexpr std::size_t Signals = 4;

// Time and four slow sines printed with five decimals, as a simulation writes them: long runs of
// equal values.
std::shared_ptr<const TDataFile> Simulation() {
    TColumnStore store;
    store.Names = {"t", "a", "b", "c", "d"};
    store.Columns.resize(Signals + 1);
    for (std::size_t i = 0; i < Rows; ++i) {
        store.Columns[0].Add(double(i) * 1e-3);
        for (std::size_t k = 1; k <= Signals; ++k) {
            const double phase = double(i) * 2e1 / double(Rows) + double(k);
            store.Columns[k].Add(std::round(std::sin(phase) * 1e5) / 1e5);
        }
    }
    return std::make_shared<const TDataFile>("bench", std::move(store));
}

struct TScene {
    TBenchClient Client{QSize(Width + 100, Height + 100)};
    TTimeAxisLink Link{*Client};
    std::vector<TChildGraphWindow*> Windows;

    TScene() {
        const std::shared_ptr<const TDataFile> file = Simulation();
        for (std::size_t k = 1; k <= Signals; ++k) {
            auto* window = new TChildGraphWindow(*Client, file, 0, k, false);
            TBenchClient::Open(*window, Width, Height);
            Windows.push_back(window);
        }
    }
};

// The scene lives as long as the process: destroyed after main's QApplication, its windows would
// reach for a GUI that is gone.
TScene& Scene() {
    static TScene& scene = *new TScene;
    return scene;
}

// Writes more memory than the caches hold.
void EmptyCaches() {
    static std::vector<char> memory(256 << 20);
    for (std::size_t i = 0; i < memory.size(); i += 64) {
        ++memory[i];
    }
    benchmark::DoNotOptimize(memory.data());
}

// The windows repaint what they invalidated, as the event loop has them.
void Repaint(TScene& s) {
    for (TChildGraphWindow* window : s.Windows) {
        window->UpdateWindow();
    }
}

// Argument: 0 unlinked, 1 linked. Each iteration times a zoom dragged over a tenth of the time
// and the plot's height, with its repaint, then the right button, with its repaint.
void BM_ZoomRepaint(benchmark::State& state) {
    TScene& s = Scene();
    s.Link.SetOn(state.range(0) != 0);
    Repaint(s);
    TChildGraphWindow& w = *s.Windows.front();
    const int left = Width * 18 / 100;
    const TPoint from{left + Width * 2 / 3 * 45 / 100, Height * 85 / 100 - Height * 2 / 3};
    const TPoint to{left + Width * 2 / 3 * 55 / 100, Height * 85 / 100};
    for (auto _ : state) {
        state.PauseTiming();
        EmptyCaches();
        state.ResumeTiming();
        w.EvMouseMove(0, from);
        w.EvLButtonDown(0, from);
        w.EvMouseMove(0, to);
        w.EvLButtonUp(0, to);
        Repaint(s);
        state.PauseTiming();
        EmptyCaches();
        state.ResumeTiming();
        w.EvRButtonDown(0, to);
        Repaint(s);
    }
    s.Link.SetOn(false);
    Repaint(s);
}

BENCHMARK(BM_ZoomRepaint)->Arg(0)->Arg(1)->ArgName("linked")->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
QtMessageHandler QtDefault = nullptr;

// The offscreen platform says at every zoom's press that it cannot grab the mouse: thousands of
// lines that would bury the figures. Every other message goes through.
void QuietGrab(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QStringLiteral("grabbing the mouse"))) {
        QtDefault(type, context, message);
    }
}
}  // namespace

int main(int argc, char** argv) {
    QtDefault = qInstallMessageHandler(QuietGrab);
    return RunBenchmarks(argc, argv);
}

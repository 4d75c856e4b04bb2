// Paint of a one-curve window on a 1920 x 1080 image: 2,000,000 points against a bare
// QPainter::drawLines of the same segments; a window with huge names; and the repaint of a
// maximised window whose time column runs from 100,000 to 20,000,000 rows, in the full view
// and zoomed, and zoomed on noise whose band the window's edges cut. A repaint should cost what
// the window's width costs, not what its rows cost.
// Run: QT_QPA_PLATFORM=offscreen bench_paint
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchWindows.h"
#include "GraphWindowProbe.h"
#include "framework/Geometry.h"
#include "graph/GraphWindow.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr std::size_t Points = 2'000'000;

// A file of two columns, "t" and "x", for a window of x against t.
std::shared_ptr<const TDataFile> TwoColumns(TDdoubleColl t, TDdoubleColl x) {
    TColumnStore store;
    store.Names = {"t", "x"};
    store.Columns.push_back(std::move(t));
    store.Columns.push_back(std::move(x));
    return std::make_shared<const TDataFile>("bench", std::move(store));
}

struct TScene {
    TBenchClient Client{QSize(Width + 100, Height + 100)};
    TChildGraphWindow* Window = nullptr;
    QImage Image{Width, Height, QImage::Format_RGB32};

    TScene() {
        TDdoubleColl x, y;
        for (std::size_t i = 0; i < Points; ++i) {
            const double t = double(i) / Points;
            x.Add(t * 10);
            y.Add(std::sin(t * 200) * std::exp(-t));
        }
        Window =
            new TChildGraphWindow(*Client, TwoColumns(std::move(x), std::move(y)), 0, 1, false);
        TBenchClient::Open(*Window, Width, Height);
    }
};

// The scenes live as long as the process: destroyed after main's QApplication, their windows
// would reach for a GUI that is gone.
TScene& Scene() {
    static TScene& scene = *new TScene;
    return scene;
}

void BM_WindowPaint(benchmark::State& state) {
    TScene& s = Scene();
    for (auto _ : state) {
        PaintOn(*s.Window, s.Image);
    }
    state.SetItemsProcessed(state.iterations() * Points);
}

void BM_BareDrawLines(benchmark::State& state) {
    TScene& s = Scene();
    const TPlotMapping mapping = s.Window->Mapping();
    const TLogicalMapping& map = mapping.Picture().Logical;
    const TPoint o = mapping.Origin();
    const TDdoubleColl& x = s.Window->XData();
    const TDdoubleColl& y = s.Window->YData();
    std::vector<QLine> lines;
    lines.reserve(Points);
    for (std::size_t i = 0; i + 1 < Points; ++i) {
        lines.emplace_back(map.X(x[i]) - o.x, map.Y(y[i]) - o.y, map.X(x[i + 1]) - o.x,
                           map.Y(y[i + 1]) - o.y);
    }
    QPen pen(QColor(0, 0, 255), 0);
    pen.setCapStyle(Qt::FlatCap);
    for (auto _ : state) {
        s.Image.fill(Qt::white);
        QPainter painter(&s.Image);
        painter.setPen(pen);
        painter.drawLines(lines.data(), int(lines.size()));
    }
    state.SetItemsProcessed(state.iterations() * Points);
}

// A window whose two names are 10 MB each: its paint elides what it kept, without decoding or
// measuring the names again. The names are given after the window is shown, since the MDI
// frame's own title bar takes minutes to elide such a caption.
void BM_PaintWithHugeNames(benchmark::State& state) {
    static const std::string name(10 << 20, 'n');
    TBenchClient client(QSize(Width + 100, Height + 100));
    TDdoubleColl x, y;
    x.Add(0);
    x.Add(1);
    y.Add(0);
    y.Add(1);
    auto* window =
        new TChildGraphWindow(*client, TwoColumns(std::move(x), std::move(y)), 0, 1, false);
    TBenchClient::Open(*window, Width, Height);
    Probe(*window).XName = Probe(*window).YName = name;
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintOn(*window, image);
    }
}

// The signals of the windows against time, each the same picture at every number of rows: a
// slow sine printed with five decimals, as a simulation writes it, with long runs of equal
// values; a slower sine under noise of a few thousand swings over the file, as a sensor sampled
// fast gives it, with or without a little white noise on top; and a band of white noise alone.
enum class TSignal { Sine, Noise, NoiseAndWhite, White };

// A value in [-1, 1) drawn from k.
double Uniform(std::uint64_t k) {
    k = (k + 0x9e3779b97f4a7c15u) * 0xbf58476d1ce4e5b9u;
    k = (k ^ (k >> 27)) * 0x94d049bb133111ebu;
    return double((k ^ (k >> 31)) >> 11) * 0x1p-52 - 1;
}

double SignalAt(TSignal signal, std::size_t i, std::size_t rows) {
    const double t = double(i) / double(rows);
    if (signal == TSignal::Sine) {
        return std::round(std::sin(t * 2e1) * 1e5) / 1e5;
    }
    if (signal == TSignal::White) {
        return 0.3 * std::sin(t * 2e1) + 0.5 * Uniform(i);
    }
    // Between 4,096 values drawn at even times, eased from one to the next.
    const double at = t * 4096;
    const auto knot = std::uint64_t(at);
    const double f = at - double(knot);
    const double eased = f * f * (3 - 2 * f);
    const double noise = Uniform(knot) + (Uniform(knot + 1) - Uniform(knot)) * eased;
    const double white = signal == TSignal::NoiseAndWhite ? 0.01 * Uniform(i ^ 0x5bd1e995u) : 0;
    return 0.3 * std::sin(t * 2e1) + 0.5 * noise + white;
}

// A window against time over `rows` samples of a signal.
struct TTimeWindow {
    TChildGraphWindow* Window = nullptr;
    TView Full;  // the automatic view

    TTimeWindow(TBenchClient& client, std::size_t rows, TSignal kind) {
        TDdoubleColl time, signal;
        for (std::size_t i = 0; i < rows; ++i) {
            time.Add(double(i) * 1e-3);
            signal.Add(SignalAt(kind, i, rows));
        }
        Window = new TChildGraphWindow(*client, TwoColumns(std::move(time), std::move(signal)), 0,
                                       1, false);
        TBenchClient::Open(*Window, Width, Height);
        Full = Probe(*Window).View;
    }
};

TBenchClient& TimeClient() {
    static TBenchClient& client = *new TBenchClient(QSize(Width + 100, Height + 100));
    return client;
}

TTimeWindow& TimeWindow(std::size_t rows, TSignal signal) {
    static auto& windows =
        *new std::map<std::pair<std::size_t, TSignal>, std::unique_ptr<TTimeWindow>>;
    auto& window = windows[{rows, signal}];
    if (!window) {
        window = std::make_unique<TTimeWindow>(TimeClient(), rows, signal);
    }
    return *window;
}

void Repaint(benchmark::State& state, TChildGraphWindow& w, const TView& view, std::size_t rows) {
    Probe(w).View = view;
    w.UpdateScales(Width, Height);
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintOn(w, image);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows));
}

// Arguments: rows, then 0 for the full view or 1 for a view zoomed on a tenth of the time and
// half of the values.
void BM_MaximisedRepaint(benchmark::State& state) {
    const auto rows = std::size_t(state.range(0));
    TTimeWindow& scene = TimeWindow(rows, TSignal::Sine);
    const double duration = double(rows) * 1e-3;
    Repaint(state, *scene.Window,
            state.range(1) ? TView{duration * 0.45, -0.5, duration * 0.55, 0.5} : scene.Full, rows);
}

// Arguments: rows, then the noise: 1 alone, 2 with white noise on top, 3 white noise alone. The
// view: the middle half of the time, and ordinates whose edges cut the noise in most of its
// columns.
void BM_MaximisedCutRepaint(benchmark::State& state) {
    const auto rows = std::size_t(state.range(0));
    TTimeWindow& scene = TimeWindow(rows, TSignal(state.range(1)));
    const double duration = double(rows) * 1e-3;
    Repaint(state, *scene.Window, TView{duration * 0.25, -0.2, duration * 0.75, 0.2}, rows);
}

BENCHMARK(BM_WindowPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWithHugeNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaximisedRepaint)
    ->ArgsProduct({{100'000, 20'000'000}, {0, 1}})
    ->ArgNames({"rows", "zoomed"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaximisedCutRepaint)
    ->ArgsProduct({{100'000, 20'000'000}, {1, 2, 3}})
    ->ArgNames({"rows", "noise"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}

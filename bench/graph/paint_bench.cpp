// Paint of a one-curve window on a 1920 x 1080 image: 2,000,000 points against a bare
// QPainter::drawLines of the same segments; a window with huge names; and the repaint of a
// maximised window whose time column runs from 100,000 to 20,000,000 rows, in the full view
// and zoomed. A repaint should cost what the window's width costs, not what its rows cost.
// Run: QT_QPA_PLATFORM=offscreen bench_paint
#include <cmath>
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

// A window against time over `rows` samples of a slow sine printed with five decimals, as a
// simulation writes it: long runs of equal values.
struct TTimeWindow {
    TChildGraphWindow* Window = nullptr;
    TView Full;  // the automatic view

    TTimeWindow(TBenchClient& client, std::size_t rows) {
        TDdoubleColl time, signal;
        for (std::size_t i = 0; i < rows; ++i) {
            time.Add(double(i) * 1e-3);
            signal.Add(std::round(std::sin(double(i) * 2e1 / double(rows)) * 1e5) / 1e5);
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

TTimeWindow& TimeWindow(std::size_t rows) {
    static auto& windows = *new std::map<std::size_t, std::unique_ptr<TTimeWindow>>;
    if (!windows.count(rows)) {
        windows[rows] = std::make_unique<TTimeWindow>(TimeClient(), rows);
    }
    return *windows[rows];
}

// Arguments: rows, then 0 for the full view or 1 for a view zoomed on a tenth of the time and
// half of the values.
void BM_MaximisedRepaint(benchmark::State& state) {
    const auto rows = std::size_t(state.range(0));
    TTimeWindow& scene = TimeWindow(rows);
    TChildGraphWindow& w = *scene.Window;
    const double duration = double(rows) * 1e-3;
    Probe(w).View =
        state.range(1) ? TView{duration * 0.45, -0.5, duration * 0.55, 0.5} : scene.Full;
    w.UpdateScales(Width, Height);
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintOn(w, image);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows));
}

BENCHMARK(BM_WindowPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWithHugeNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaximisedRepaint)
    ->ArgsProduct({{100'000, 20'000'000}, {0, 1}})
    ->ArgNames({"rows", "zoomed"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}

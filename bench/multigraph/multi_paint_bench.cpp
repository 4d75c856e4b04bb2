// Paint of a multi-curve window of 8 curves x 1,000,000 points on a 1920 x 1080 image, against a
// bare QPainter::drawLines of the same segments in the same pens. Run:
// QT_QPA_PLATFORM=offscreen bench_multi_paint
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "BenchWindows.h"
#include "framework/Geometry.h"
#include "multigraph/MultiGraphWindow.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr std::size_t Points = 1'000'000;
constexpr int Curves = 8;

struct TScene {
    TBenchClient Client{QSize(Width + 100, Height + 100)};
    std::shared_ptr<const TDataFile> File;
    TChildMultiGraphWindow* Window = nullptr;
    QImage Image{Width, Height, QImage::Format_RGB32};

    // Column 0 is the time, column c + 1 curve c.
    TScene() {
        TColumnStore store;
        store.Names = {"t"};
        store.Names.resize(Curves + 1, "y");
        store.Columns.resize(Curves + 1);
        for (std::size_t i = 0; i < Points; ++i) {
            const double t = double(i) / Points;
            store.Columns[0].Add(t * 10);
            for (int c = 0; c < Curves; ++c) {
                store.Columns[c + 1].Add(std::sin(t * (50 + 30 * c) + c) * std::exp(-t * c / 4) +
                                         c * 0.25);
            }
        }
        File = std::make_shared<const TDataFile>("bench", std::move(store));
        std::vector<std::size_t> curves;
        for (std::size_t c = 1; c <= Curves; ++c) {
            curves.push_back(c);
        }
        Window = new TChildMultiGraphWindow(*Client, File, 0, std::move(curves), false);
        TBenchClient::Open(*Window, Width, Height);
    }
    const TDdoubleColl& Time() const { return File->Column(0); }
    const TDdoubleColl& Curve(int c) const { return File->Column(static_cast<std::size_t>(c) + 1); }
};

TScene& Scene() {
    static TScene scene;
    return scene;
}

void BM_MultiWindowPaint(benchmark::State& state) {
    TScene& s = Scene();
    for (auto _ : state) {
        PaintOn(*s.Window, s.Image);
    }
    state.SetItemsProcessed(state.iterations() * Points * Curves);
}

// The segments Paint draws, precomputed in device pixels, drawn curve by curve in its pen.
void BM_BareDrawLines(benchmark::State& state) {
    TScene& s = Scene();
    const TPlotMapping mapping = s.Window->Mapping();
    const TLogicalMapping& map = mapping.Picture().Logical;
    const TPoint o = mapping.Origin();
    std::array<std::vector<QLine>, Curves> lines;
    for (int c = 0; c < Curves; ++c) {
        const TDdoubleColl& time = s.Time();
        const TDdoubleColl& y = s.Curve(c);
        lines[c].reserve(Points);
        for (std::size_t i = 0; i + 1 < Points; ++i) {
            lines[c].emplace_back(map.X(time[i]) - o.x, map.Y(y[i]) - o.y, map.X(time[i + 1]) - o.x,
                                  map.Y(y[i + 1]) - o.y);
        }
    }
    for (auto _ : state) {
        s.Image.fill(Qt::white);
        QPainter painter(&s.Image);
        for (int c = 0; c < Curves; ++c) {
            const TColor colour = CurvePalette[c];
            QPen pen(QColor(colour.Red(), colour.Green(), colour.Blue()), 0);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLines(lines[c].data(), int(lines[c].size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * Points * Curves);
}

BENCHMARK(BM_MultiWindowPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}

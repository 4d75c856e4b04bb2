// Paint of a one-curve window showing 2,000,000 points on a 1920 x 1080 image, against a bare
// QPainter::drawLines of the same segments; and of a window with huge names. Run:
// QT_QPA_PLATFORM=offscreen bench_paint
#include <cmath>
#include <string>
#include <vector>

#include "BenchWindows.h"
#include "Geometry.h"
#include "GraphWindow.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr std::size_t Points = 2'000'000;

struct TScene {
    TBenchClient Client{QSize(Width + 100, Height + 100)};
    TDdoubleColl X, Y;
    TChildGraphWindow* Window = nullptr;
    QImage Image{Width, Height, QImage::Format_RGB32};

    TScene() {
        for (std::size_t i = 0; i < Points; ++i) {
            const double t = double(i) / Points;
            X.Add(t * 10);
            Y.Add(std::sin(t * 200) * std::exp(-t));
        }
        Window = new TChildGraphWindow(*Client, "t", "x", &X, &Y, false);
        TBenchClient::Open(*Window, Width, Height);
    }
};

TScene& Scene() {
    static TScene scene;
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
    TChildGraphWindow& w = *s.Window;
    const int ox = TruncToLogical(TruncToLogical(w.XMin * w.XScale) - 0.18 * Width);
    const int oy = TruncToLogical(TruncToLogical(w.YMin * w.YScale) - 0.85 * Height);
    std::vector<QLine> lines;
    lines.reserve(Points);
    for (std::size_t i = 0; i + 1 < Points; ++i) {
        lines.emplace_back(
            TruncToLogical(s.X[i] * w.XScale) - ox, TruncToLogical(s.Y[i] * w.YScale) - oy,
            TruncToLogical(s.X[i + 1] * w.XScale) - ox, TruncToLogical(s.Y[i + 1] * w.YScale) - oy);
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
    auto* window = new TChildGraphWindow(*client, "t", "x", &x, &y, false);
    TBenchClient::Open(*window, Width, Height);
    window->XName = window->YName = name.c_str();
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintOn(*window, image);
    }
}

BENCHMARK(BM_WindowPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWithHugeNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}

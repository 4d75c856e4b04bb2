// Paint of a one-curve window showing 2,000,000 points on a 1920 x 1080 image, against a bare
// QPainter::drawLines of the same segments. Run: QT_QPA_PLATFORM=offscreen bench_paint
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "Geometry.h"
#include "GraphWindow.h"
#include "Mdi.h"
#include "Module.h"
#include "PainterDc.h"
#include "Resources.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr std::size_t Points = 2'000'000;

struct TScene {
    TModule Module{ProgramResources()};
    std::unique_ptr<TMDIClient> Client;
    TDdoubleColl X, Y;
    TChildGraphWindow* Window = nullptr;
    QImage Image{Width, Height, QImage::Format_RGB32};

    TScene() {
        TModule::SetDefault(&Module);
        Client = std::make_unique<TMDIClient>();
        Client->Create();
        Client->GetHandle()->resize(Width + 100, Height + 100);
        Client->GetHandle()->show();
        for (std::size_t i = 0; i < Points; ++i) {
            const double t = double(i) / Points;
            X.Add(t * 10);
            Y.Add(std::sin(t * 200) * std::exp(-t));
        }
        Window = new TChildGraphWindow(*Client, "t", "x", &X, &Y, false);
        Window->Create();
        QWidget* inner = Window->GetHandle();
        Window->GetFrame()->resize(Window->GetFrame()->size() +
                                   (QSize(Width, Height) - inner->size()));
        QCoreApplication::processEvents();
        if (Window->GetClientRect() != TRect{0, 0, Width, Height}) {
            qFatal("the window's client area is not %dx%d", Width, Height);
        }
    }
};

TScene& Scene() {
    static TScene scene;
    return scene;
}

void BM_WindowPaint(benchmark::State& state) {
    TScene& s = Scene();
    for (auto _ : state) {
        s.Image.fill(Qt::white);
        QPainter painter(&s.Image);
        TPainterDC dc(painter, TRect{0, 0, Width, Height});
        TRect rect;
        s.Window->Paint(dc, true, rect);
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

BENCHMARK(BM_WindowPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

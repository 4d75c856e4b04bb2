// Paint of a multi-curve window of 8 curves x 1,000,000 points on a 1920 x 1080 image, against a
// bare QPainter::drawLines of the same segments in the same pens. Run:
// QT_QPA_PLATFORM=offscreen bench_multi_paint
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "Geometry.h"
#include "Mdi.h"
#include "Module.h"
#include "MultiGraphWindow.h"
#include "PainterDc.h"
#include "Resources.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr std::size_t Points = 1'000'000;
constexpr int Curves = 8;

struct TScene {
    TModule Module{ProgramResources()};
    std::unique_ptr<TMDIClient> Client;
    TDdoubleColl Time;
    std::array<TDdoubleColl, Curves> Columns;
    TChildMultiGraphWindow* Window = nullptr;
    QImage Image{Width, Height, QImage::Format_RGB32};

    TScene() {
        TModule::SetDefault(&Module);
        Client = std::make_unique<TMDIClient>();
        Client->Create();
        Client->GetHandle()->resize(Width + 100, Height + 100);
        Client->GetHandle()->show();
        for (std::size_t i = 0; i < Points; ++i) {
            const double t = double(i) / Points;
            Time.Add(t * 10);
            for (int c = 0; c < Curves; ++c) {
                Columns[c].Add(std::sin(t * (50 + 30 * c) + c) * std::exp(-t * c / 4) + c * 0.25);
            }
        }
        auto* names = new TNameList(Curves, 0, 0);
        auto* columns = new TColumnList(Curves, 0, 0);
        for (int c = 0; c < Curves; ++c) {
            names->Add("y");
            columns->Add(&Columns[c]);
        }
        Window = new TChildMultiGraphWindow(*Client, "t", names, &Time, columns, false);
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

void BM_MultiWindowPaint(benchmark::State& state) {
    TScene& s = Scene();
    for (auto _ : state) {
        s.Image.fill(Qt::white);
        QPainter painter(&s.Image);
        TPainterDC dc(painter, TRect{0, 0, Width, Height});
        TRect rect;
        s.Window->Paint(dc, true, rect);
    }
    state.SetItemsProcessed(state.iterations() * Points * Curves);
}

// The segments Paint draws, precomputed in device pixels, drawn curve by curve in its pen.
void BM_BareDrawLines(benchmark::State& state) {
    TScene& s = Scene();
    TChildMultiGraphWindow& w = *s.Window;
    const int ox = TruncToLogical(TruncToLogical(w.XMin * w.XScale) - 0.18 * Width);
    const int oy = TruncToLogical(TruncToLogical(w.YMin * w.YScale) - 0.85 * Height);
    std::array<std::vector<QLine>, Curves> lines;
    for (int c = 0; c < Curves; ++c) {
        const TDdoubleColl& y = s.Columns[c];
        lines[c].reserve(Points);
        for (std::size_t i = 0; i + 1 < Points; ++i) {
            lines[c].emplace_back(TruncToLogical(s.Time[i] * w.XScale) - ox,
                                  TruncToLogical(y[i] * w.YScale) - oy,
                                  TruncToLogical(s.Time[i + 1] * w.XScale) - ox,
                                  TruncToLogical(y[i + 1] * w.YScale) - oy);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

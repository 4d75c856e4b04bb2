// What the painting benchmarks share: a shown MDI client over the program's resources, a child
// with an exact client size, its Paint on an image, and a main for Google Benchmark programs
// that need a QApplication.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "framework/Mdi.h"
#include "framework/Module.h"
#include "framework/PainterDc.h"
#include "resources/Resources.h"

class TBenchClient {
  public:
    explicit TBenchClient(QSize size) {
        TModule::SetDefault(&Module);
        Client->Create();
        Client->GetHandle()->resize(size);
        Client->GetHandle()->show();
    }
    ~TBenchClient() {
        Client.reset();
        TModule::SetDefault(nullptr);
    }

    TMDIClient& operator*() { return *Client; }

    // Creates the child with a client area of exactly width x height, or stops the program.
    static void Open(TMDIChild& child, int width, int height) {
        child.Create();
        QWidget* inner = child.GetHandle();
        child.GetFrame()->resize(child.GetFrame()->size() + (QSize(width, height) - inner->size()));
        QCoreApplication::processEvents();
        if (child.GetClientRect() != TRect{0, 0, width, height}) {
            qFatal("the window's client area is not %dx%d", width, height);
        }
    }

  private:
    TModule Module{ProgramResources()};
    std::unique_ptr<TMDIClient> Client = std::make_unique<TMDIClient>();
};

// The window's picture on a white image, as the screen gets it.
inline void PaintOn(TWindow& window, QImage& image) {
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterDC dc(painter, window.GetClientRect());
    TRect rect;
    window.Paint(dc, true, rect);
}

inline int RunBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

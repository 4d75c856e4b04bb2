#include "framework/Printout.h"

#include <QPainter>
#include <algorithm>

#include "framework/PainterDc.h"
#include "framework/TextCodec.h"
#include "framework/Window.h"

TPrintout::TPrintout(const char* title) : Title(title ? DecodeText(title) : QString()) {}

void TWindowPrintout::PrintPage(QPainter& painter, const QRect& page) {
    TRect client = Window->GetClientRect();
    if (client.IsEmpty() || page.isEmpty()) {
        return;  // a client area of no size maps onto nothing: the page stays blank
    }
    const double scale =
        std::min(double(page.width()) / client.Width(), double(page.height()) / client.Height());
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    {
        TPainterDC dc(painter, client);
        Window->Paint(dc, false, client);
    }
    painter.restore();
}

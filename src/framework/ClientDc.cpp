#include "framework/ClientDc.h"

#include <QPainter>
#include <QWidget>

#include "framework/PainterDc.h"
#include "framework/Window.h"

TClientDC::TClientDC(TWindow& window) : Window(window) {}

template <class F>
void TClientDC::Draw(F draw) {
    if (Window.Image.isNull()) {
        return;
    }
    {
        QPainter painter(&Window.Image);
        TPainterDC dc(painter, TRect{0, 0, Window.Image.width(), Window.Image.height()});
        dc.SetWindowOrg(Origin);
        dc.SetROP2(Rop);
        dc.SetTextAlign(TextAlign);
        if (Pen) {
            dc.SelectObject(*Pen);
        }
        dc.MoveTo(Position.x, Position.y);
        draw(dc);
    }
    if (QWidget* widget = Window.GetHandle()) {
        widget->update();
    }
}

void TClientDC::LineTo(int x, int y) {
    Draw([&](TDC& dc) { dc.LineTo(x, y); });
    Position = {x, y};
}

uint TClientDC::SetTextAlign(uint flags) {
    const uint previous = TextAlign;
    TextAlign = flags;
    return previous;
}

void TClientDC::TextOut(int x, int y, std::string_view text) {
    Draw([&](TDC& dc) { dc.TextOut(x, y, text); });
}

void TClientDC::SetPixel(int x, int y, TColor color) {
    Draw([&](TDC& dc) { dc.SetPixel(x, y, color); });
}

int TClientDC::SetROP2(int mode) {
    const int previous = Rop;
    Rop = mode;
    return previous;
}

TRect TClientDC::GetClipBox() const {
    return Window.GetClientRect().OffsetBy(Origin.x, Origin.y);
}

// A device context on a window's client area outside painting: it draws straight into the
// window's persistent image, in client pixels, and has the screen show the change.
#pragma once

#include <optional>

#include "framework/Dc.h"

class QPainter;
class TWindow;

class TClientDC : public TDC {
  public:
    explicit TClientDC(TWindow& window);

    using TDC::LineTo;
    using TDC::MoveTo;

    void SetWindowOrg(const TPoint& origin) override { Origin = origin; }
    TPoint GetWindowOrg() const override { return Origin; }
    void MoveTo(int x, int y) override { Position = {x, y}; }
    void LineTo(int x, int y) override;
    uint SetTextAlign(uint flags) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetPixel(int x, int y, TColor color) override;
    void SelectObject(const TPen& pen) override { Pen = pen; }
    void RestorePen() override { Pen.reset(); }
    int SetROP2(int mode) override;
    TRect GetClipBox() const override;

  private:
    // Runs `draw` on a device context over the window's image that has this one's state.
    template <class F>
    void Draw(F draw);

    TWindow& Window;
    TPoint Origin;
    TPoint Position;
    std::optional<TPen> Pen;
    uint TextAlign = TA_LEFT | TA_TOP;
    int Rop = R2_COPYPEN;
};

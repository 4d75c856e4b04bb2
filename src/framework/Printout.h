// What a print job draws: one page, onto the printer's painter.
#pragma once

#include <QString>

class QPainter;
class QRect;
class TWindow;

class TPrintout {
  public:
    // `title` is the system's 8-bit text: the job's name in the printer's queue.
    explicit TPrintout(const char* title);
    virtual ~TPrintout() = default;
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;

    const QString& GetTitle() const { return Title; }

    // Draws the page on `painter`, whose printable area is `page` in device units.
    virtual void PrintPage(QPainter& painter, const QRect& page) = 0;

  private:
    QString Title;
};

// The picture of a window: its client area mapped onto the printable area, proportions kept
// (MM_ISOTROPIC: the window extent is the client size, the viewport extent the page size), from
// the page's top left corner, and drawn by the window's Paint without erasing.
class TWindowPrintout : public TPrintout {
  public:
    TWindowPrintout(const char* title, TWindow* window) : TPrintout(title), Window(window) {}

    void PrintPage(QPainter& painter, const QRect& page) override;

  private:
    TWindow* Window;
};

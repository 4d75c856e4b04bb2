#include "framework/MetaFile.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "framework/DcSupport.h"
#include "framework/PainterDc.h"

void PlayRecords(std::span<const TGdiRecord> records, TDC& target) {
    for (const TGdiRecord& record : records) {
        std::visit(TOverloaded{
                       [&](const Gdi::SetWindowOrg& r) { target.SetWindowOrg(r.Origin); },
                       [&](const Gdi::MoveTo& r) { target.MoveTo(r.Point); },
                       [&](const Gdi::LineTo& r) { target.LineTo(r.Point); },
                       [&](const Gdi::Polyline& r) { target.Polyline(r.Points); },
                       [&](const Gdi::SetTextAlign& r) { target.SetTextAlign(r.Flags); },
                       [&](const Gdi::TextOut& r) { target.TextOut(r.Point.x, r.Point.y, r.Text); },
                       [&](const Gdi::SetPixels& r) { target.SetPixels(r.Color, r.Points); },
                       [&](const Gdi::SelectPen& r) { target.SelectObject(TPen(r.Pen)); },
                       [&](const Gdi::SetROP2& r) { target.SetROP2(r.Mode); },
                   },
                   record);
    }
}

TMetaFileDC::TMetaFileDC(const TRect& clientRect) : ClientRect(clientRect) {}

void TMetaFileDC::Add(TGdiRecord record) {
    if (!RecordList.empty()) {
        if (const auto* pixels = std::get_if<Gdi::SetPixels>(&RecordList.back())) {
            for (const TPoint& p : pixels->Points) {
                if (const std::ptrdiff_t i = PixelIndex(p); i >= 0) {
                    PixelSeen[std::size_t(i)] = false;
                }
            }
        }
    }
    RecordList.push_back(std::move(record));
}

std::ptrdiff_t TMetaFileDC::PixelIndex(const TPoint& p) const {
    const std::int64_t x = std::int64_t(p.x) - Origin.x - ClientRect.left;
    const std::int64_t y = std::int64_t(p.y) - Origin.y - ClientRect.top;
    if (x < 0 || y < 0 || x >= ClientRect.Width() || y >= ClientRect.Height()) {
        return -1;
    }
    return std::ptrdiff_t(y * ClientRect.Width() + x);
}

void TMetaFileDC::SetWindowOrg(const TPoint& origin) {
    Add(Gdi::SetWindowOrg{origin});
    Origin = origin;
}

void TMetaFileDC::MoveTo(int x, int y) {
    Add(Gdi::MoveTo{{x, y}});
    Position = {x, y};
    PositionRecorded = true;
}

Gdi::Polyline* TMetaFileDC::OpenPolyline(const TPoint& from) {
    auto* open = RecordList.empty() ? nullptr : std::get_if<Gdi::Polyline>(&RecordList.back());
    return open && open->Points.back() == from ? open : nullptr;
}

void TMetaFileDC::LineTo(int x, int y) {
    if (Gdi::Polyline* open = OpenPolyline(Position)) {
        open->Points.push_back({x, y});
    } else {
        if (!PositionRecorded) {
            Add(Gdi::MoveTo{Position});
            PositionRecorded = true;
        }
        Add(Gdi::LineTo{{x, y}});
    }
    Position = {x, y};
}

void TMetaFileDC::Polyline(std::span<const TPoint> points) {
    if (points.size() < 2) {
        if (!points.empty()) {
            MoveTo(points[0].x, points[0].y);
        }
        return;
    }
    if (Gdi::Polyline* open = OpenPolyline(points[0])) {
        open->Points.insert(open->Points.end(), points.begin() + 1, points.end());
    } else {
        Add(Gdi::Polyline{{points.begin(), points.end()}});
    }
    Position = points.back();
    PositionRecorded = false;
}

uint TMetaFileDC::SetTextAlign(uint flags) {
    const uint previous = TextAlign;
    TextAlign = flags;
    Add(Gdi::SetTextAlign{flags});
    return previous;
}

void TMetaFileDC::TextOut(int x, int y, std::string_view text) {
    Add(Gdi::TextOut{{x, y}, std::string(text)});
}

bool TMetaFileDC::CanJoinLines() const {
    return SelectedPen.Style == PS_SOLID && SelectedPen.Width <= 1 && Rop == R2_COPYPEN;
}

void TMetaFileDC::SetPixel(int x, int y, TColor color) {
    // A pixel set again in the same colour changes nothing: a points curve of millions of values
    // keeps one point per pixel it lights.
    const TPoint p{x, y};
    auto* open = RecordList.empty() ? nullptr : std::get_if<Gdi::SetPixels>(&RecordList.back());
    if (!open || open->Color != color) {
        Add(Gdi::SetPixels{color, {}});
        open = &std::get<Gdi::SetPixels>(RecordList.back());
    }
    if (const std::ptrdiff_t i = PixelIndex(p); i >= 0) {
        if (PixelSeen.empty()) {
            PixelSeen.resize(std::size_t(ClientRect.Width()) * std::size_t(ClientRect.Height()));
        }
        if (PixelSeen[std::size_t(i)]) {
            return;
        }
        PixelSeen[std::size_t(i)] = true;
    } else if (!open->Points.empty() && open->Points.back() == p) {
        return;
    }
    open->Points.push_back(p);
}

void TMetaFileDC::SelectObject(const TPen& pen) {
    Add(Gdi::SelectPen{pen.GetObject()});
    SelectedPen = pen.GetObject();
    SelectedIsDefault = false;
}

void TMetaFileDC::RestorePen() {
    if (SelectedIsDefault) {
        return;
    }
    Add(Gdi::SelectPen{TLogPen{}});
    SelectedPen = TLogPen{};
    SelectedIsDefault = true;
}

int TMetaFileDC::SetROP2(int mode) {
    if (mode != R2_COPYPEN && mode != R2_NOT) {
        return 0;
    }
    const int previous = Rop;
    Rop = mode;
    Add(Gdi::SetROP2{mode});
    return previous;
}

TRect TMetaFileDC::GetClipBox() const {
    return OffsetSaturated(ClientRect, Origin);
}

namespace {
// The client area that a picture drawn at `scale` over `size` pixels covers, in client pixels.
TRect ScaledClient(QSize size, double scale) {
    return {0, 0, int(std::ceil(size.width() / scale)), int(std::ceil(size.height() / scale))};
}
}  // namespace

QImage RenderRecordsToImage(const TMetaFileDC& metaFile, QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterDC dc(painter, TRect{0, 0, image.width(), image.height()});
    metaFile.PlayOn(dc);
    return image;
}

QByteArray RenderRecordsToSvg(const TMetaFileDC& metaFile, QSize size, double scale) {
    size = size.expandedTo(QSize(1, 1));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    // The screen images' resolution, so that texts keep their size against the lines.
    generator.setResolution(QImage(1, 1, QImage::Format_RGB32).logicalDpiX());
    {
        QPainter painter(&generator);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        TPainterDC dc(painter, ScaledClient(size, scale), scale);
        metaFile.PlayOn(dc);
    }
    return buffer.data();
}

QByteArray RenderRecordsToPdf(const TMetaFileDC& metaFile, QSize size, double scale) {
    size = size.expandedTo(QSize(1, 1));
    // As for SVG: at the screen images' resolution, texts keep their size against the lines.
    const int dpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiX();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(size) * 72.0 / dpi, QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        QPainter painter(&writer);
        // The page in device units may round the picture's size: the picture fills it all the same.
        painter.setWindow(QRect(QPoint(0, 0), size));
        painter.setViewport(QRect(0, 0, writer.width(), writer.height()));
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        TPainterDC dc(painter, ScaledClient(size, scale), scale);
        metaFile.PlayOn(dc);
    }
    return buffer.data();
}

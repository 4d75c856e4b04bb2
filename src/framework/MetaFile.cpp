#include "MetaFile.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <limits>
#include <optional>

#include "PainterDc.h"

namespace {

template <class... F>
struct TOverloaded : F... {
    using F::operator()...;
};
template <class... F>
TOverloaded(F...) -> TOverloaded<F...>;

int SaturateToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Takes the lowest free slot, as GDI does for the objects of a metafile.
std::size_t TakeLowestFree(std::vector<bool>& used) {
    const auto free = std::find(used.begin(), used.end(), false);
    const auto slot = static_cast<std::size_t>(free - used.begin());
    if (free == used.end()) {
        used.push_back(true);
    } else {
        *free = true;
    }
    return slot;
}

}  // namespace

void PlayRecords(std::span<const TGdiRecord> records, TDC& target) {
    std::vector<std::optional<TLogPen>> objects;
    const auto find = [&](std::uint16_t index) -> std::optional<TLogPen>* {
        return index < objects.size() && objects[index] ? &objects[index] : nullptr;
    };
    for (const TGdiRecord& record : records) {
        std::visit(
            TOverloaded{
                [&](const Gdi::SetWindowOrg& r) { target.SetWindowOrg(r.Origin); },
                [&](const Gdi::MoveTo& r) { target.MoveTo(r.Point); },
                [&](const Gdi::LineTo& r) { target.LineTo(r.Point); },
                [&](const Gdi::SetTextAlign& r) { target.SetTextAlign(r.Flags); },
                [&](const Gdi::TextOut& r) { target.TextOut(r.Point.x, r.Point.y, r.Text); },
                [&](const Gdi::SetPixel& r) { target.SetPixel(r.Point.x, r.Point.y, r.Color); },
                [&](const Gdi::CreatePen& r) {
                    const auto free = std::find(objects.begin(), objects.end(), std::nullopt);
                    if (free == objects.end()) {
                        objects.emplace_back(r.Pen);
                    } else {
                        *free = r.Pen;
                    }
                },
                [&](const Gdi::SelectObject& r) {
                    if (auto* pen = find(r.Index)) {
                        target.SelectObject(TPen(**pen));
                    }
                },
                [&](const Gdi::DeleteObject& r) {
                    if (auto* pen = find(r.Index)) {
                        pen->reset();
                    }
                },
                [&](const Gdi::SetROP2& r) { target.SetROP2(r.Mode); },
            },
            record);
    }
}

TMetaFileDC::TMetaFileDC(const TRect& clientRect) : ClientRect(clientRect) {}

void TMetaFileDC::SetWindowOrg(const TPoint& origin) {
    Origin = origin;
    RecordList.emplace_back(Gdi::SetWindowOrg{origin});
}

void TMetaFileDC::MoveTo(int x, int y) {
    RecordList.emplace_back(Gdi::MoveTo{{x, y}});
}

void TMetaFileDC::LineTo(int x, int y) {
    RecordList.emplace_back(Gdi::LineTo{{x, y}});
}

uint TMetaFileDC::SetTextAlign(uint flags) {
    const uint previous = TextAlign;
    TextAlign = flags;
    RecordList.emplace_back(Gdi::SetTextAlign{flags});
    return previous;
}

void TMetaFileDC::TextOut(int x, int y, std::string_view text) {
    RecordList.emplace_back(Gdi::TextOut{{x, y}, std::string(text)});
}

bool TMetaFileDC::CanJoinLines() const {
    return SelectedPen.Style == PS_SOLID && SelectedPen.Width <= 1 && Rop == R2_COPYPEN;
}

void TMetaFileDC::SetPixel(int x, int y, TColor color) {
    RecordList.emplace_back(Gdi::SetPixel{{x, y}, color});
}

void TMetaFileDC::SelectRecordedPen(const TLogPen& pen) {
    // Created while the previous pen is still selected, so the two never share a slot.
    const std::size_t slot = TakeLowestFree(UsedSlots);
    RecordList.emplace_back(Gdi::CreatePen{pen});
    RecordList.emplace_back(Gdi::SelectObject{static_cast<std::uint16_t>(slot)});
    if (SelectedSlot >= 0) {
        RecordList.emplace_back(Gdi::DeleteObject{static_cast<std::uint16_t>(SelectedSlot)});
        UsedSlots[static_cast<std::size_t>(SelectedSlot)] = false;
    }
    SelectedSlot = static_cast<int>(slot);
    SelectedPen = pen;
}

void TMetaFileDC::SelectObject(const TPen& pen) {
    SelectRecordedPen(pen.GetObject());
    SelectedIsDefault = false;
}

void TMetaFileDC::RestorePen() {
    if (SelectedIsDefault) {
        return;
    }
    SelectRecordedPen(TLogPen{});
    SelectedIsDefault = true;
}

int TMetaFileDC::SetROP2(int mode) {
    if (mode != R2_COPYPEN && mode != R2_NOT) {
        return 0;
    }
    const int previous = Rop;
    Rop = mode;
    RecordList.emplace_back(Gdi::SetROP2{mode});
    return previous;
}

TRect TMetaFileDC::GetClipBox() const {
    return {SaturateToInt(std::int64_t(ClientRect.left) + Origin.x),
            SaturateToInt(std::int64_t(ClientRect.top) + Origin.y),
            SaturateToInt(std::int64_t(ClientRect.right) + Origin.x),
            SaturateToInt(std::int64_t(ClientRect.bottom) + Origin.y)};
}

QImage RenderRecordsToImage(const TMetaFileDC& metaFile, QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterDC dc(painter, TRect{0, 0, image.width(), image.height()});
    metaFile.PlayOn(dc);
    return image;
}

QByteArray RenderRecordsToSvg(const TMetaFileDC& metaFile, QSize size) {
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
        TPainterDC dc(painter, TRect{0, 0, size.width(), size.height()});
        metaFile.PlayOn(dc);
    }
    return buffer.data();
}

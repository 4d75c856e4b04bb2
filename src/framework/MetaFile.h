// The recording device context: every call becomes a typed record, one small struct per GDI
// call, which can be replayed on any other device context, rendered for the clipboard or
// written as a Windows Metafile (Wmf.h).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "framework/Dc.h"

namespace Gdi {

struct SetWindowOrg {
    TPoint Origin;
    friend bool operator==(const SetWindowOrg&, const SetWindowOrg&) = default;
};

struct MoveTo {
    TPoint Point;
    friend bool operator==(const MoveTo&, const MoveTo&) = default;
};

struct LineTo {
    TPoint Point;
    friend bool operator==(const LineTo&, const LineTo&) = default;
};

struct SetTextAlign {
    uint Flags = 0;
    friend bool operator==(const SetTextAlign&, const SetTextAlign&) = default;
};

// The text as the caller's bytes (see TextCodec.h).
struct TextOut {
    TPoint Point;
    std::string Text;
    friend bool operator==(const TextOut&, const TextOut&) = default;
};

// Connected lines through the points, as MoveTo(first) and a LineTo to each next point: a
// curve's run of lines in one record. Holds two points or more.
struct Polyline {
    std::vector<TPoint> Points;
    friend bool operator==(const Polyline&, const Polyline&) = default;
};

// Pixels set in one colour, each once.
struct SetPixels {
    TColor Color;
    std::vector<TPoint> Points;
    friend bool operator==(const SetPixels&, const SetPixels&) = default;
};

// The pen drawn with from here on, by value: the metafile writer gives it a slot of the object
// table.
struct SelectPen {
    TLogPen Pen;
    friend bool operator==(const SelectPen&, const SelectPen&) = default;
};

struct SetROP2 {
    int Mode = R2_COPYPEN;
    friend bool operator==(const SetROP2&, const SetROP2&) = default;
};

using TGdiRecord = std::variant<SetWindowOrg, MoveTo, LineTo, Polyline, SetTextAlign, TextOut,
                                SetPixels, SelectPen, SetROP2>;

}  // namespace Gdi

using Gdi::TGdiRecord;

// Replays records onto a device context.
void PlayRecords(std::span<const TGdiRecord> records, TDC& target);

// Records a picture compactly: a connected line drawn through Polyline, or as LineTo after
// LineTo, goes on in one Polyline record; pixels set one after another in one colour go in one
// SetPixels record, each pixel once; pens are recorded by value.
class TMetaFileDC : public TDC {
  public:
    // clientRect is the window's client area in client pixels: the clip box, so that a picture
    // holds what the window shows.
    explicit TMetaFileDC(const TRect& clientRect);

    using TDC::LineTo;
    using TDC::MoveTo;

    void SetWindowOrg(const TPoint& origin) override;
    TPoint GetWindowOrg() const override { return Origin; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const TPoint> points) override;
    bool CanJoinLines() const override;
    uint SetTextAlign(uint flags) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetPixel(int x, int y, TColor color) override;
    void SelectObject(const TPen& pen) override;
    // Records the default pen (black, solid, width 1) put in place of the selected one, as a GDI
    // program would; nothing when the picture already draws with the default.
    void RestorePen() override;
    // Records R2_COPYPEN and R2_NOT; returns 0 and records nothing for other modes.
    int SetROP2(int mode) override;
    // The client rectangle in logical coordinates.
    TRect GetClipBox() const override;

    const std::vector<TGdiRecord>& Records() const { return RecordList; }
    void PlayOn(TDC& target) const { PlayRecords(RecordList, target); }

  private:
    // Appends a record, closing the Polyline or SetPixels record that was open.
    void Add(TGdiRecord record);
    // The Polyline record that the picture ends with, when it ends at `from`.
    Gdi::Polyline* OpenPolyline(const TPoint& from);
    // The index in PixelSeen of a logical point inside the client area, or -1.
    std::ptrdiff_t PixelIndex(const TPoint& p) const;

    TRect ClientRect;
    TPoint Origin;
    uint TextAlign = TA_LEFT | TA_TOP;
    int Rop = R2_COPYPEN;
    std::vector<TGdiRecord> RecordList;
    // The current position, and whether replaying the records so far, as the metafile format
    // does (a polyline leaves the position alone), puts it there.
    TPoint Position;
    bool PositionRecorded = true;
    // The pixels of the open SetPixels record inside the client area, by client pixel.
    std::vector<bool> PixelSeen;
    bool SelectedIsDefault = true;
    TLogPen SelectedPen;  // the pen the picture draws with
};

// The picture replayed on white, in client pixels of the given size: PNG and SVG for the
// clipboard. The SVG at a `scale` other than 1 is the picture of a client area of size / scale
// drawn that many times larger over the whole size, as TPainterDC draws at a scale.
QImage RenderRecordsToImage(const TMetaFileDC& metaFile, QSize size);
QByteArray RenderRecordsToSvg(const TMetaFileDC& metaFile, QSize size, double scale = 1);
// A one-page PDF of the picture: the page is the picture's size at the screen images' resolution,
// lines as lines and texts as text; at a scale as for SVG.
QByteArray RenderRecordsToPdf(const TMetaFileDC& metaFile, QSize size, double scale = 1);

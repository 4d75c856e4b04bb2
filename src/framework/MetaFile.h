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

#include "Dc.h"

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

struct SetPixel {
    TPoint Point;
    TColor Color;
    friend bool operator==(const SetPixel&, const SetPixel&) = default;
};

// Takes the lowest free slot of the object table, as in GDI metafiles.
struct CreatePen {
    TLogPen Pen;
    friend bool operator==(const CreatePen&, const CreatePen&) = default;
};

struct SelectObject {
    std::uint16_t Index = 0;
    friend bool operator==(const SelectObject&, const SelectObject&) = default;
};

// Frees the slot for the next object created.
struct DeleteObject {
    std::uint16_t Index = 0;
    friend bool operator==(const DeleteObject&, const DeleteObject&) = default;
};

struct SetROP2 {
    int Mode = R2_COPYPEN;
    friend bool operator==(const SetROP2&, const SetROP2&) = default;
};

using TGdiRecord = std::variant<SetWindowOrg, MoveTo, LineTo, SetTextAlign, TextOut, SetPixel,
                                CreatePen, SelectObject, DeleteObject, SetROP2>;

}  // namespace Gdi

using Gdi::TGdiRecord;

// Replays records onto a device context, keeping the object table of the records' pens. A
// record that names a slot holding no object is skipped.
void PlayRecords(std::span<const TGdiRecord> records, TDC& target);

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
    uint SetTextAlign(uint flags) override;
    void TextOut(int x, int y, std::string_view text) override;
    void SetPixel(int x, int y, TColor color) override;
    bool CanJoinLines() const override;
    // Records the creation and selection of a pen, then the deletion of the pen it replaces.
    void SelectObject(const TPen& pen) override;
    // Records a default pen (black, solid, width 1) put in place of the selected one, as a GDI
    // program would; nothing when the picture already draws with the default.
    void RestorePen() override;
    // Records R2_COPYPEN and R2_NOT; returns 0 and records nothing for other modes.
    int SetROP2(int mode) override;
    // The client rectangle in logical coordinates.
    TRect GetClipBox() const override;

    const std::vector<TGdiRecord>& Records() const { return RecordList; }
    void PlayOn(TDC& target) const { PlayRecords(RecordList, target); }

  private:
    void SelectRecordedPen(const TLogPen& pen);

    TRect ClientRect;
    TPoint Origin;
    uint TextAlign = TA_LEFT | TA_TOP;
    int Rop = R2_COPYPEN;
    std::vector<TGdiRecord> RecordList;
    std::vector<bool> UsedSlots;
    // The slot of the recorded pen the picture draws with; -1 while it draws with the default.
    int SelectedSlot = -1;
    bool SelectedIsDefault = true;
    TLogPen SelectedPen;  // the pen the picture draws with
};

// The picture replayed on white, in client pixels of the given size: PNG and SVG for the
// clipboard.
QImage RenderRecordsToImage(const TMetaFileDC& metaFile, QSize size);
QByteArray RenderRecordsToSvg(const TMetaFileDC& metaFile, QSize size);

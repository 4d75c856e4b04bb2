#include "framework/Wmf.h"

#include <algorithm>
#include <limits>

#include "framework/DcSupport.h"
#include "framework/TextCodec.h"

namespace {

using i64 = std::int64_t;

constexpr std::size_t MaxTextBytes = 32767;  // StringLength is a signed 16-bit count

std::int16_t SaturateToInt16(i64 v) {
    return static_cast<std::int16_t>(std::clamp<i64>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

bool FitsInt16(i64 v) {
    return v >= std::numeric_limits<std::int16_t>::min() &&
           v <= std::numeric_limits<std::int16_t>::max();
}

// Whether every coordinate fits in 16 bits as recorded.
bool FitsAsRecorded(std::span<const TGdiRecord> records) {
    const auto fits = [](const TPoint& p) { return FitsInt16(p.x) && FitsInt16(p.y); };
    for (const TGdiRecord& record : records) {
        const bool ok =
            std::visit(TOverloaded{
                           [&](const Gdi::SetWindowOrg& r) { return fits(r.Origin); },
                           [&](const Gdi::MoveTo& r) { return fits(r.Point); },
                           [&](const Gdi::LineTo& r) { return fits(r.Point); },
                           [&](const Gdi::Polyline& r) {
                               return std::all_of(r.Points.begin(), r.Points.end(), fits);
                           },
                           [&](const Gdi::TextOut& r) { return fits(r.Point); },
                           [&](const Gdi::SetPixels& r) {
                               return std::all_of(r.Points.begin(), r.Points.end(), fits);
                           },
                           [](const Gdi::SetTextAlign&) { return true; },
                           [](const Gdi::SelectPen&) { return true; },
                           [](const Gdi::SetROP2&) { return true; },
                       },
                       record);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The object table's size: each pen is created while the one it replaces is still selected, so
// two slots are in use at once from the second pen on.
std::uint16_t ObjectTableSize(std::span<const TGdiRecord> records) {
    const auto pens = std::count_if(records.begin(), records.end(), [](const TGdiRecord& r) {
        return std::holds_alternative<Gdi::SelectPen>(r);
    });
    return static_cast<std::uint16_t>(std::min<std::ptrdiff_t>(pens, 2));
}

class TWriter {
  public:
    explicit TWriter(std::vector<std::uint8_t>& bytes) : Bytes(bytes) {}

    void Word(std::uint16_t w) {
        Bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
        Bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    void Short(std::int16_t s) { Word(static_cast<std::uint16_t>(s)); }
    void DWord(std::uint32_t d) {
        Word(static_cast<std::uint16_t>(d & 0xFFFF));
        Word(static_cast<std::uint16_t>(d >> 16));
    }

    // A record of `words` parameter words; the caller writes them next.
    void Begin(std::uint16_t function, std::uint32_t words) {
        const std::uint32_t size = 3 + words;
        MaxRecord = std::max(MaxRecord, size);
        DWord(size);
        Word(function);
    }
    // A record with two coordinates, y first as in every MS-WMF point record.
    void Point(std::uint16_t function, std::int16_t x, std::int16_t y) {
        Begin(function, 2);
        Short(y);
        Short(x);
    }

    std::uint32_t MaxRecord = 3;  // META_EOF's

  private:
    std::vector<std::uint8_t>& Bytes;
};

}  // namespace

std::vector<std::uint8_t> WriteWmf(std::span<const TGdiRecord> records,
                                   std::optional<TSize> windowExtent) {
    std::vector<std::uint8_t> bytes(Wmf::HeaderWords * 2);
    TWriter out(bytes);

    if (windowExtent) {
        out.Begin(Wmf::META_SETMAPMODE, 1);
        out.Word(MM_ANISOTROPIC);
        out.Point(Wmf::META_SETWINDOWEXT, SaturateToInt16(windowExtent->cx),
                  SaturateToInt16(windowExtent->cy));
    }

    const bool asRecorded = FitsAsRecorded(records);
    TPoint origin;
    int selectedSlot = -1;  // the object table's slot of the pen in use
    const auto x = [&](const TPoint& p) {
        return SaturateToInt16(asRecorded ? i64(p.x) : i64(p.x) - origin.x);
    };
    const auto y = [&](const TPoint& p) {
        return SaturateToInt16(asRecorded ? i64(p.y) : i64(p.y) - origin.y);
    };

    for (const TGdiRecord& record : records) {
        std::visit(
            TOverloaded{
                [&](const Gdi::SetWindowOrg& r) {
                    origin = r.Origin;
                    out.Point(Wmf::META_SETWINDOWORG, asRecorded ? SaturateToInt16(r.Origin.x) : 0,
                              asRecorded ? SaturateToInt16(r.Origin.y) : 0);
                },
                [&](const Gdi::MoveTo& r) { out.Point(Wmf::META_MOVETO, x(r.Point), y(r.Point)); },
                [&](const Gdi::LineTo& r) { out.Point(Wmf::META_LINETO, x(r.Point), y(r.Point)); },
                [&](const Gdi::Polyline& r) {
                    // Long lines go in several records, each starting where the last ended.
                    for (std::size_t first = 0; first + 1 < r.Points.size();
                         first += Wmf::MaxPolylinePoints - 1) {
                        const std::size_t count =
                            std::min(r.Points.size() - first, Wmf::MaxPolylinePoints);
                        out.Begin(Wmf::META_POLYLINE, 1 + 2 * std::uint32_t(count));
                        out.Word(static_cast<std::uint16_t>(count));
                        for (std::size_t i = first; i < first + count; ++i) {
                            out.Short(x(r.Points[i]));  // PointS: x first
                            out.Short(y(r.Points[i]));
                        }
                    }
                },
                [&](const Gdi::SetTextAlign& r) {
                    // The optional reserved word written, as GDI's 32-bit argument.
                    out.Begin(Wmf::META_SETTEXTALIGN, 2);
                    out.DWord(static_cast<std::uint32_t>(r.Flags & 0xFFFF));
                },
                [&](const Gdi::TextOut& r) {
                    std::string text = EncodeWindows1252(DecodeText(r.Text));
                    text.resize(std::min(text.size(), MaxTextBytes));
                    const auto length = static_cast<std::uint16_t>(text.size());
                    out.Begin(Wmf::META_TEXTOUT, 1 + (length + 1u) / 2 + 2);
                    out.Word(length);
                    bytes.insert(bytes.end(), text.begin(), text.end());
                    if (length % 2) {
                        bytes.push_back(0);
                    }
                    out.Short(y(r.Point));
                    out.Short(x(r.Point));
                },
                [&](const Gdi::SetPixels& r) {
                    for (const TPoint& p : r.Points) {
                        out.Begin(Wmf::META_SETPIXEL, 4);
                        out.DWord(r.Color.ColorRef());
                        out.Short(y(p));
                        out.Short(x(p));
                    }
                },
                [&](const Gdi::SelectPen& r) {
                    // Created while the previous pen is still selected, in the lowest free slot
                    // (0 or 1), then selected; the previous one is deleted.
                    const std::uint16_t slot = selectedSlot == 0 ? 1 : 0;
                    const int style =
                        r.Pen.Style >= 0 && r.Pen.Style <= 0xFFFF ? r.Pen.Style : PS_SOLID;
                    out.Begin(Wmf::META_CREATEPENINDIRECT, 5);
                    out.Word(static_cast<std::uint16_t>(style));
                    out.Short(SaturateToInt16(std::max(r.Pen.Width, 0)));  // PointS: x the width
                    out.Short(0);
                    out.DWord(r.Pen.Color.ColorRef());
                    out.Begin(Wmf::META_SELECTOBJECT, 1);
                    out.Word(slot);
                    if (selectedSlot >= 0) {
                        out.Begin(Wmf::META_DELETEOBJECT, 1);
                        out.Word(static_cast<std::uint16_t>(selectedSlot));
                    }
                    selectedSlot = slot;
                },
                [&](const Gdi::SetROP2& r) {
                    out.Begin(Wmf::META_SETROP2, 2);
                    out.DWord(static_cast<std::uint32_t>(r.Mode & 0xFFFF));
                },
            },
            record);
    }
    out.Begin(Wmf::META_EOF, 0);

    // The header, now that the sizes are known.
    std::vector<std::uint8_t> header;
    TWriter head(header);
    head.Word(Wmf::MEMORYMETAFILE);
    head.Word(Wmf::HeaderWords);
    head.Word(Wmf::Version3);
    head.DWord(static_cast<std::uint32_t>(bytes.size() / 2));
    head.Word(ObjectTableSize(records));
    head.DWord(out.MaxRecord);
    head.Word(0);  // NumberOfMembers, unused
    std::copy(header.begin(), header.end(), bytes.begin());
    return bytes;
}

namespace {
// The window origin the written picture starts with: the first one recorded, which WriteWmf
// writes as it is when every coordinate fits in 16 bits and as (0, 0) otherwise.
TPoint FirstWrittenOrigin(std::span<const TGdiRecord> records) {
    if (!FitsAsRecorded(records)) {
        return {};
    }
    for (const TGdiRecord& record : records) {
        if (const auto* origin = std::get_if<Gdi::SetWindowOrg>(&record)) {
            return origin->Origin;
        }
    }
    return {};
}
}  // namespace

std::vector<std::uint8_t> WritePlaceableWmf(std::span<const TGdiRecord> records, TSize windowExtent,
                                            std::uint16_t unitsPerInch) {
    const std::vector<std::uint8_t> body = WriteWmf(records, windowExtent);
    const TPoint origin = FirstWrittenOrigin(records);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(Wmf::PlaceableBytes + body.size());
    TWriter out(bytes);
    out.DWord(Wmf::PlaceableKey);
    out.Word(0);  // HWmf
    out.Short(SaturateToInt16(i64(origin.x)));
    out.Short(SaturateToInt16(i64(origin.y)));
    out.Short(SaturateToInt16(i64(origin.x) + windowExtent.cx));
    out.Short(SaturateToInt16(i64(origin.y) + windowExtent.cy));
    out.Word(unitsPerInch);
    out.DWord(0);  // Reserved
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        checksum ^= static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8);
    }
    out.Word(checksum);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

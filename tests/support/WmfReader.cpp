#include "WmfReader.h"

#include <algorithm>

#include "framework/TextCodec.h"
#include "framework/Wmf.h"

namespace {

class TCursor {
  public:
    explicit TCursor(std::span<const std::uint8_t> bytes) : Bytes(bytes) {}

    std::uint16_t Word(std::size_t at) const {
        return std::uint16_t(Bytes[at] | Bytes[at + 1] << 8);
    }
    std::int16_t Short(std::size_t at) const { return std::int16_t(Word(at)); }
    std::uint32_t DWord(std::size_t at) const {
        return Word(at) | std::uint32_t(Word(at + 2)) << 16;
    }

  private:
    std::span<const std::uint8_t> Bytes;
};

std::string Hex(std::uint16_t v) {
    static const char digits[] = "0123456789ABCDEF";
    return {'0',           'x', digits[v >> 12], digits[(v >> 8) & 15], digits[(v >> 4) & 15],
            digits[v & 15]};
}

}  // namespace

std::optional<TWmfFile> ReadWmf(std::span<const std::uint8_t> bytes, std::string& error) {
    const auto fail = [&](std::string message) -> std::optional<TWmfFile> {
        error = std::move(message);
        return std::nullopt;
    };
    TWmfFile file;
    if (bytes.size() >= 4 && TCursor(bytes).DWord(0) == Wmf::PlaceableKey) {
        if (bytes.size() < Wmf::PlaceableBytes) {
            return fail("placeable header too short");
        }
        const TCursor head(bytes);
        std::uint16_t checksum = 0;
        for (std::size_t at = 0; at < 20; at += 2) {
            checksum ^= head.Word(at);
        }
        if (head.Word(4) != 0 || head.DWord(16) != 0) {
            return fail("placeable header: HWmf or Reserved not 0");
        }
        if (head.Word(20) != checksum) {
            return fail("placeable header: bad checksum");
        }
        file.Placeable = TWmfPlaceable{
            TRect{head.Short(6), head.Short(8), head.Short(10), head.Short(12)}, head.Word(14)};
        bytes = bytes.subspan(Wmf::PlaceableBytes);
    }
    const TCursor in(bytes);
    if (bytes.size() < 18 || bytes.size() % 2) {
        return fail("file too short or of an odd size");
    }
    file.Type = in.Word(0);
    if (file.Type != Wmf::MEMORYMETAFILE && file.Type != Wmf::DISKMETAFILE) {
        return fail("bad type");
    }
    if (in.Word(2) != Wmf::HeaderWords) {
        return fail("bad header size");
    }
    if (in.Word(4) != 0x0100 && in.Word(4) != Wmf::Version3) {
        return fail("bad version");
    }
    if (std::size_t(in.DWord(6)) * 2 != bytes.size()) {
        return fail("size in the header is not the file's");
    }
    file.NumberOfObjects = in.Word(10);
    file.MaxRecord = in.DWord(12);

    std::vector<std::optional<TLogPen>> tableSlots;  // the object table as the records fill it
    std::size_t tableSize = 0;
    std::uint32_t maxRecord = 0;
    std::size_t at = 18;
    bool ended = false;
    while (at < bytes.size()) {
        if (ended) {
            return fail("data after META_EOF");
        }
        if (bytes.size() - at < 6) {
            return fail("truncated record");
        }
        const std::uint32_t size = in.DWord(at);
        const std::uint16_t function = in.Word(at + 4);
        if (size < 3 || size > (bytes.size() - at) / 2) {
            return fail("record size out of the file at " + std::to_string(at));
        }
        maxRecord = std::max(maxRecord, size);
        const std::size_t p = at + 6;  // first parameter
        const auto expect = [&](std::uint32_t words) { return size == 3 + words; };
        const auto point = [&](std::size_t offset) {
            return TPoint{in.Short(p + offset + 2), in.Short(p + offset)};
        };
        const auto index = [&](std::uint16_t i) { return i < file.NumberOfObjects; };
        bool ok = true;
        switch (function) {
            case Wmf::META_EOF:
                ok = expect(0);
                ended = true;
                break;
            case Wmf::META_SETMAPMODE:
                ok = expect(1);
                if (ok) {
                    file.MapMode = in.Word(p);
                }
                break;
            case Wmf::META_SETWINDOWEXT:
                ok = expect(2);
                if (ok) {
                    const TPoint e = point(0);
                    file.WindowExtent = TSize{e.x, e.y};
                }
                break;
            case Wmf::META_SETWINDOWORG:
                ok = expect(2);
                if (ok) {
                    file.Records.emplace_back(Gdi::SetWindowOrg{point(0)});
                }
                break;
            case Wmf::META_MOVETO:
                ok = expect(2);
                if (ok) {
                    file.Records.emplace_back(Gdi::MoveTo{point(0)});
                }
                break;
            case Wmf::META_LINETO:
                ok = expect(2);
                if (ok) {
                    file.Records.emplace_back(Gdi::LineTo{point(0)});
                }
                break;
            case Wmf::META_SETTEXTALIGN:
                ok = expect(1) || expect(2);
                if (ok) {
                    file.Records.emplace_back(Gdi::SetTextAlign{in.Word(p)});
                }
                break;
            case Wmf::META_SETROP2:
                ok = expect(1) || expect(2);
                if (ok) {
                    file.Records.emplace_back(Gdi::SetROP2{in.Word(p)});
                }
                break;
            case Wmf::META_TEXTOUT: {
                ok = size >= 3 + 1 + 2 && in.Short(p) >= 0;
                if (!ok) {
                    break;
                }
                const auto length = std::size_t(in.Short(p));
                const std::size_t stringWords = (length + 1) / 2;
                ok = expect(std::uint32_t(1 + stringWords + 2));
                if (ok) {
                    const auto* text = reinterpret_cast<const char*>(bytes.data() + p + 2);
                    const QString decoded = DecodeWindows1252(std::string_view(text, length));
                    file.Records.emplace_back(
                        Gdi::TextOut{point(2 + stringWords * 2), decoded.toUtf8().toStdString()});
                }
                break;
            }
            case Wmf::META_POLYLINE: {
                ok =
                    size >= 3 + 1 && in.Short(p) >= 2 && expect(1 + 2 * std::uint32_t(in.Short(p)));
                if (!ok) {
                    break;
                }
                std::vector<TPoint> points;
                for (std::size_t i = 0; i < std::size_t(in.Short(p)); ++i) {
                    points.push_back({in.Short(p + 2 + 4 * i), in.Short(p + 4 + 4 * i)});
                }
                // A line split over several records, each starting where the last ended, is one.
                auto* last = file.Records.empty()
                                 ? nullptr
                                 : std::get_if<Gdi::Polyline>(&file.Records.back());
                if (last && last->Points.back() == points.front()) {
                    last->Points.insert(last->Points.end(), points.begin() + 1, points.end());
                } else {
                    file.Records.emplace_back(Gdi::Polyline{std::move(points)});
                }
                break;
            }
            case Wmf::META_SETPIXEL:
                ok = expect(4);
                if (ok) {
                    // Pixels one after another in one colour read as one record.
                    const TColor color = TColor::FromColorRef(in.DWord(p));
                    auto* last = file.Records.empty()
                                     ? nullptr
                                     : std::get_if<Gdi::SetPixels>(&file.Records.back());
                    if (!last || last->Color != color) {
                        file.Records.emplace_back(Gdi::SetPixels{color, {}});
                        last = &std::get<Gdi::SetPixels>(file.Records.back());
                    }
                    last->Points.push_back(point(4));
                }
                break;
            case Wmf::META_CREATEPENINDIRECT:
                ok = expect(5) && in.DWord(p + 6) >> 24 == 0;
                if (ok) {
                    const TLogPen pen{in.Word(p), in.Short(p + 2),
                                      TColor::FromColorRef(in.DWord(p + 6))};
                    const auto free = std::find(tableSlots.begin(), tableSlots.end(), std::nullopt);
                    if (free == tableSlots.end()) {
                        tableSlots.push_back(pen);
                    } else {
                        *free = pen;
                    }
                    tableSize = std::max(tableSize, tableSlots.size());
                }
                break;
            case Wmf::META_SELECTOBJECT:
                ok = expect(1) && index(in.Word(p));
                // Selecting a slot that holds nothing selects nothing.
                if (ok && in.Word(p) < tableSlots.size() && tableSlots[in.Word(p)]) {
                    file.Records.emplace_back(Gdi::SelectPen{*tableSlots[in.Word(p)]});
                }
                break;
            case Wmf::META_DELETEOBJECT:
                ok = expect(1) && index(in.Word(p));
                if (ok && in.Word(p) < tableSlots.size()) {
                    tableSlots[in.Word(p)].reset();
                }
                break;
            default:
                return fail("unexpected record " + Hex(function));
        }
        if (!ok) {
            return fail("bad record " + Hex(function) + " at " + std::to_string(at));
        }
        at += std::size_t(size) * 2;
    }
    if (!ended) {
        return fail("no META_EOF");
    }
    if (maxRecord != file.MaxRecord) {
        return fail("MaxRecord is not the largest record's size");
    }
    if (tableSize > file.NumberOfObjects) {
        return fail("more objects than NumberOfObjects");
    }
    return file;
}

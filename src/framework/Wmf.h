// Windows Metafile serialisation of recorded pictures (MS-WMF: a META_HEADER, the records,
// META_EOF; little-endian, 16-bit words).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/MetaFile.h"

// The record types written, with their MS-WMF values.
namespace Wmf {
enum : std::uint16_t {
    META_EOF = 0x0000,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_POLYLINE = 0x0325,
    META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521,
};
enum : std::uint16_t { MEMORYMETAFILE = 1, DISKMETAFILE = 2 };
inline constexpr std::uint16_t HeaderWords = 9;
inline constexpr std::uint16_t Version3 = 0x0300;
// The placeable header in front of a metafile file (META_PLACEABLE).
inline constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
inline constexpr std::size_t PlaceableBytes = 22;
// Logical units per inch in that header: one unit is a screen pixel at 96 dots per inch.
inline constexpr std::uint16_t PixelsPerInch = 96;
// NumberOfPoints of a META_POLYLINE is a signed 16-bit count.
inline constexpr std::size_t MaxPolylinePoints = 32767;
}  // namespace Wmf

// The metafile of the records. With a window extent (the client size), the picture starts by
// setting MM_ANISOTROPIC and that extent, so that a reader that scales the picture to a frame
// knows its logical size: the client area, from the window origin on.
//
// Coordinates are 16-bit in the format. When every logical coordinate fits, they are written as
// recorded; otherwise every point is written relative to the window origin in force, and the
// origins as (0, 0), which shows the same picture. What still doesn't fit is saturated. Texts
// are written in Windows-1252, at most 32767 bytes each.
std::vector<std::uint8_t> WriteWmf(std::span<const TGdiRecord> records,
                                   std::optional<TSize> windowExtent = std::nullopt);

// The file form of WriteWmf(records, windowExtent): a placeable header in front, whose bounding
// box is the window extent from the first window origin written on, `unitsPerInch` logical units
// to the inch. Readers of files that find no such header (Inkscape among them) guess the
// picture's frame from what it draws.
std::vector<std::uint8_t> WritePlaceableWmf(std::span<const TGdiRecord> records, TSize windowExtent,
                                            std::uint16_t unitsPerInch = Wmf::PixelsPerInch);

// Reads a Windows Metafile back into records, strictly: for the tests of the writer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/MetaFile.h"

// The placeable header in front of a metafile file.
struct TWmfPlaceable {
    TRect Bounds;  // logical units
    std::uint16_t Inch = 0;
};

struct TWmfFile {
    std::optional<TWmfPlaceable> Placeable;
    std::uint16_t Type = 0;
    std::uint16_t NumberOfObjects = 0;
    std::uint32_t MaxRecord = 0;
    std::optional<int> MapMode;
    std::optional<TSize> WindowExtent;
    // Texts as UTF-8, decoded from the file's Windows-1252; pens by value, as they are selected;
    // a line split over records, and pixels of one colour one after another, as one record.
    std::vector<TGdiRecord> Records;
};

// The file's content, or nothing with the reason in error: a placeable header whose reserved
// fields or checksum are wrong, a header or record whose sizes don't add up, a record type the
// writer never writes, an object index beyond the header's table, a file not ended by exactly one
// META_EOF.
std::optional<TWmfFile> ReadWmf(std::span<const std::uint8_t> bytes, std::string& error);

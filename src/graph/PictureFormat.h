// The picture formats a graph is written in, told by a file name's extension, the sizes and
// scales it is written at, and the column names made parts of file names. Needs no Qt, so that
// the command line's reading can be built, and fuzzed, on its own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/WinTypes.h"

enum class TPictureFormat { Png, Svg, Pdf, Wmf };

// The largest width or height of a picture: it is held whole in memory, 4 bytes a pixel.
inline constexpr int MaxExportSide = 10000;
// The largest scale a picture is drawn at.
inline constexpr double MaxPictureScale = 20;
// The size whose pictures keep their texts and lines as the windows draw them.
inline constexpr TSize ReferencePictureSize{640, 480};

// A picture of Width x Height pixels drawn at Scale: the picture of a client area of that size
// over the scale, made as many times larger, its texts and lines with it.
struct TPictureSize {
    int Width = ReferencePictureSize.cx;
    int Height = ReferencePictureSize.cy;
    double Scale = 1;

    // The client area the picture is laid out on: each side over the scale, to the nearest
    // pixel, at least one.
    TSize Layout() const;
};

// The scale of a picture of `width` x `height` pixels when none is asked for: 1 up to the
// reference size, so that such a picture is the one a window of that size shows; beyond, the
// lesser of the two sides over the reference's, so that the texts and lines keep their size
// against the picture as the reference draws them.
double DefaultPictureScale(int width, int height);

struct TPictureFormatEntry {
    TPictureFormat Format;
    const char* Extension;
    const char* Filter;  // as the save dialog lists it
};

// Every format, in the order the save dialog lists them.
std::span<const TPictureFormatEntry> PictureFormats();

// The format that the extension of `fileName`'s last component names, in any case; nothing for
// a name without an extension or with one that no format has.
std::optional<TPictureFormat> PictureFormatOf(std::string_view fileName);
// Its extension, without the dot.
const char* PictureExtension(TPictureFormat format);

// A column name made one file name component: '/' and the control bytes, which a name cannot
// hold or which a listing would show as something else, become '_'.
std::string FileNamePart(std::string_view name);

// The report of an export to a name with no known picture extension, in UTF-8.
std::string UnknownPictureTypeText(const std::string& path);

// The picture formats a graph is written in, told by a file name's extension, and the column
// names made parts of file names. Needs no Qt, so that the command line's reading can be built,
// and fuzzed, on its own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class TPictureFormat { Png, Svg, Pdf, Wmf };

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

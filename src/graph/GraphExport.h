// A graph's picture written to an image file: its pixels as PNG, or the recording that the copy
// makes, as SVG, PDF or a Windows Metafile; of a window as it shows now, or of a graph drawn with
// no window at all.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "framework/WinTypes.h"
#include "graph/Curves.h"

class TChildGraphWindow;

enum class TPictureFormat { Png, Svg, Pdf, Wmf };

// The format that the extension of `fileName`'s last component names, in any case; nothing for
// a name without an extension or with one that no format has.
std::optional<TPictureFormat> PictureFormatOf(std::string_view fileName);
// Its extension, without the dot.
const char* PictureExtension(TPictureFormat format);

// The picture of `window` as it shows now: PNG, the client area's pixels; SVG and PDF, the
// recording replayed at the client area's size; WMF, the copy's file with its placeable header.
// Throws std::bad_alloc when memory runs out.
QByteArray PictureBytes(TChildGraphWindow& window, TPictureFormat format);
// Writes that picture to `path`, whole or not at all. Returns the error number of a failure, or 0.
int WritePicture(TChildGraphWindow& window, const std::string& path, TPictureFormat format);

// Writes, as above, the picture that a window showing `graph` with a client area of `size` has
// when it opens, on the graph's full view, drawn with no window: PNG, its pixels on the window's
// background; the other formats from the recording. Throws std::bad_alloc when memory runs out.
int WritePicture(const TGraph& graph, TSize size, const std::string& path, TPictureFormat format);

// A column name made one file name component: '/' and the control bytes, which a name cannot
// hold or which a listing would show as something else, become '_'.
std::string FileNamePart(std::string_view name);

// The report of an export to a name with no known picture extension.
QString UnknownPictureTypeText(const std::string& path);

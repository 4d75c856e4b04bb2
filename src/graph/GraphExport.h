// A graph's picture written to an image file: its pixels as PNG, or the recording that the copy
// makes, as SVG, PDF or a Windows Metafile; of a window, or of a graph drawn with no window at
// all; at any size, drawn at a scale (PictureFormat.h).
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "framework/WinTypes.h"
#include "graph/Curves.h"
#include "graph/GraphPicture.h"
#include "graph/PictureFormat.h"

class TChildGraphWindow;

// What the last picture exported from a window chose, which the next one offers, from any
// window, for as long as the program runs: the type and the size (none yet: the window's client
// size). The directory is every export's (ExportDialog.h).
struct TExportChoice {
    TPictureFormat Format = TPictureFormat::Png;
    std::optional<TSize> Size;
};

// The picture of `window`'s graph in its current view, laid out on size.Layout() and drawn at
// size.Scale. At the client area's own size and scale 1, what the window shows now: PNG, the
// client area's pixels; SVG and PDF, the recording replayed; WMF, the copy's file with its
// placeable header. Throws std::bad_alloc when memory runs out.
QByteArray PictureBytes(TChildGraphWindow& window, const TPictureSize& size, TPictureFormat format);
// Writes that picture to `path`, whole or not at all. Returns the error number of a failure, or 0.
int WritePicture(TChildGraphWindow& window, const std::string& path, const TPictureSize& size,
                 TPictureFormat format);

// The picture that a window showing `graph` with a client area of size.Layout() has when it
// opens, on the graph's full view, drawn with no window with `options` (a legend, a grid) at
// size.Scale: PNG, its pixels on the window's background; the other formats from the recording.
// The metafile's placeable header gives it size.Width x size.Height screen pixels, to the
// rounding of its units per inch. Nothing when the encoder fails; throws std::bad_alloc when
// memory runs out.
QByteArray PictureBytes(const TGraph& graph, const TPictureSize& size, TPictureFormat format,
                        const TGraphOptions& options = {});

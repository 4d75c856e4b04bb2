// A graph's picture written to an image file: its pixels as PNG, or the recording that the copy
// makes, as SVG, PDF or a Windows Metafile; of a window as it shows now, or of a graph drawn with
// no window at all.
#pragma once

#include <QByteArray>
#include <string>

#include "framework/WinTypes.h"
#include "graph/Curves.h"
#include "graph/GraphPicture.h"
#include "graph/PictureFormat.h"

class TChildGraphWindow;

// The picture of `window` as it shows now: PNG, the client area's pixels; SVG and PDF, the
// recording replayed at the client area's size; WMF, the copy's file with its placeable header.
// Throws std::bad_alloc when memory runs out.
QByteArray PictureBytes(TChildGraphWindow& window, TPictureFormat format);
// Writes that picture to `path`, whole or not at all. Returns the error number of a failure, or 0.
int WritePicture(TChildGraphWindow& window, const std::string& path, TPictureFormat format);

// The picture that a window showing `graph` with a client area of `size` has when it opens, on
// the graph's full view, drawn with no window with `options` (a legend, a grid): PNG, its pixels
// on the window's background; the other formats from the recording. Nothing when the encoder
// fails; throws std::bad_alloc when memory runs out.
QByteArray PictureBytes(const TGraph& graph, TSize size, TPictureFormat format,
                        const TGraphOptions& options = {});

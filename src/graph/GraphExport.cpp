// "&Exporter...": a save dialog, then the window's picture written in the format of the name's
// extension.
#include "graph/GraphExport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "framework/FileReplace.h"
#include "framework/MetaFile.h"
#include "framework/PainterDc.h"
#include "framework/TextCodec.h"
#include "framework/Wmf.h"
#include "graph/ExportDialog.h"
#include "graph/GraphPicture.h"
#include "graph/GraphView.h"
#include "graph/GraphWindow.h"
#include "resources/Messages.h"

namespace {

// Draws a picture on a device context over the client area (0, 0, size), clipped to it.
using TPaint = std::function<void(TDC&)>;

// The recording that the copy makes.
TMetaFileDC Recording(const QSize& size, const TPaint& paint) {
    TMetaFileDC dc(TRect{0, 0, size.width(), size.height()});
    paint(dc);
    return dc;
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// SVG, PDF or WMF: the recording replayed at its size, or the copy's file with its placeable
// header. Nothing for PNG, which is pixels.
QByteArray DrawingBytes(const QSize& size, const TPaint& paint, TPictureFormat format) {
    switch (format) {
        case TPictureFormat::Png:
            break;
        case TPictureFormat::Svg:
            return RenderRecordsToSvg(Recording(size, paint), size);
        case TPictureFormat::Pdf:
            return RenderRecordsToPdf(Recording(size, paint), size);
        case TPictureFormat::Wmf: {
            const std::vector<std::uint8_t> wmf =
                WritePlaceableWmf(Recording(size, paint).Records(), {size.width(), size.height()});
            return QByteArray(reinterpret_cast<const char*>(wmf.data()), qsizetype(wmf.size()));
        }
    }
    return {};
}

// Writes `bytes` to `path`, whole or not at all. Returns the error number of a failure, or 0.
int WriteBytes(const QByteArray& bytes, const std::string& path) {
    if (bytes.isEmpty()) {
        // Every format writes something: nothing means the encoder failed, for want of memory.
        return ENOMEM;
    }
    return ReplaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       std::size_t(bytes.size())));
}

}  // namespace

QByteArray PictureBytes(TChildGraphWindow& window, TPictureFormat format) {
    if (format == TPictureFormat::Png) {
        // What the screen shows: the window's image, with anything still invalid painted.
        window.UpdateWindow();
        return PngBytes(window.GetWindowImage());
    }
    const TRect client = window.GetClientRect();
    return DrawingBytes(
        QSize(client.Width(), client.Height()), [&](TDC& dc) { window.Paint(dc, true, TRect{}); },
        format);
}

int WritePicture(TChildGraphWindow& window, const std::string& path, TPictureFormat format) {
    return WriteBytes(PictureBytes(window, format), path);
}

QByteArray PictureBytes(const TGraph& graph, TSize size, TPictureFormat format,
                        const TGraphOptions& options) {
    const QSize client(size.cx, size.cy);
    const TPlotMapping mapping(FullViewOf(graph.Curves), size.cx, size.cy);
    const TPaint paint = [&](TDC& dc) { DrawGraph(dc, mapping, graph, options); };
    if (format != TPictureFormat::Png) {
        return DrawingBytes(client, paint, format);
    }
    // As a window's image: erased to the window's background, then painted whole.
    QImage image(client, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TPainterDC dc(painter, TRect{0, 0, size.cx, size.cy});
        paint(dc);
    }
    return PngBytes(image);
}

void TChildGraphWindow::CmExport() {
    const QString title = QStringLiteral("Exporter le graphe");
    std::vector<TSaveFilter> filters;
    for (const TPictureFormatEntry& entry : PictureFormats()) {
        filters.push_back({entry.Filter, entry.Extension});
    }
    const QString chosen = AskSaveName(
        *this, title, filters, DecodeText(FileNamePart(Graph.YName)) + QStringLiteral(".png"));
    if (chosen.isEmpty()) {
        return;
    }
    const std::string path = QFile::encodeName(chosen).toStdString();
    const std::optional<TPictureFormat> format = PictureFormatOf(path);
    if (!format) {
        MessageBox(QString::fromStdString(UnknownPictureTypeText(path)), WriteErrorCaption(),
                   MB_OK | MB_ICONHAND);
        return;
    }
    if (!MayWrite(*this, title, chosen)) {
        return;
    }
    RememberExportDirectory(chosen);
    WriteReporting(*this, path, [&] { return WritePicture(*this, path, *format); });
}

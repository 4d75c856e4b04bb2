// "&Exporter...": a save dialog, then the window's picture written in the format of the name's
// extension.
#include "graph/GraphExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <vector>

#include "framework/FileDialog.h"
#include "framework/FileReplace.h"
#include "framework/MetaFile.h"
#include "framework/Modal.h"
#include "framework/PainterDc.h"
#include "framework/TextCodec.h"
#include "framework/Wmf.h"
#include "graph/GraphPicture.h"
#include "graph/GraphView.h"
#include "graph/GraphWindow.h"

namespace {

// Draws a picture on a device context over the client area (0, 0, layout), clipped to it.
using TPaint = std::function<void(TDC&)>;

// The recording that the copy makes.
TMetaFileDC Recording(TSize layout, const TPaint& paint) {
    TMetaFileDC dc(TRect{0, 0, layout.cx, layout.cy});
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

// The metafile's units per inch that make its layout as many inches as the picture's pixels on
// a screen, to the nearest whole unit.
std::uint16_t UnitsPerInch(double scale) {
    return std::uint16_t(
        std::clamp(std::lround(Wmf::PixelsPerInch / scale), 1L, long(Wmf::PixelsPerInch)));
}

// PNG: the pixels, as a window's image erased to its background and painted whole; SVG and PDF:
// the recording replayed; WMF: the copy's file with its placeable header.
QByteArray DrawingBytes(const TPictureSize& size, const TPaint& paint, TPictureFormat format) {
    const TSize layout = size.Layout();
    const QSize pixels(size.Width, size.Height);
    switch (format) {
        case TPictureFormat::Png: {
            QImage image(pixels, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                TPainterDC dc(painter, TRect{0, 0, layout.cx, layout.cy}, size.Scale);
                paint(dc);
            }
            return PngBytes(image);
        }
        case TPictureFormat::Svg:
            return RenderRecordsToSvg(Recording(layout, paint), pixels, size.Scale);
        case TPictureFormat::Pdf:
            return RenderRecordsToPdf(Recording(layout, paint), pixels, size.Scale);
        case TPictureFormat::Wmf: {
            const std::vector<std::uint8_t> wmf = WritePlaceableWmf(
                Recording(layout, paint).Records(), layout, UnitsPerInch(size.Scale));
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

// Asks before an existing file is replaced; the box goes through the modal entry like every
// other.
bool MayReplace(TChildGraphWindow& window, const QString& path) {
    QMessageBox box(window.GetHandle() ? window.GetHandle()->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("Exporter le graphe"));
    box.setText(QStringLiteral("Le fichier ") + path +
                QStringLiteral(" existe déjà. Voulez-vous le remplacer ?"));
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    box.addButton(QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    ExecModal(box);
    return box.clickedButton() == yes;
}

}  // namespace

void TChildGraphWindow::PaintPicture(TDC& dc, TSize size) {
    const TRect client = GetClientRect();
    const bool own = size == TSize{client.Width(), client.Height()};
    DrawGraph(dc, own ? Mapping() : TPlotMapping(View, size.cx, size.cy), Graph, PictureOptions());
}

QByteArray PictureBytes(TChildGraphWindow& window, const TPictureSize& size,
                        TPictureFormat format) {
    const TRect client = window.GetClientRect();
    if (format == TPictureFormat::Png && size.Scale == 1 && size.Width == client.Width() &&
        size.Height == client.Height()) {
        // What the screen shows: the window's image, with anything still invalid painted.
        window.UpdateWindow();
        return PngBytes(window.GetWindowImage());
    }
    const TSize layout = size.Layout();
    return DrawingBytes(
        size, [&](TDC& dc) { window.PaintPicture(dc, layout); }, format);
}

int WritePicture(TChildGraphWindow& window, const std::string& path, const TPictureSize& size,
                 TPictureFormat format) {
    return WriteBytes(PictureBytes(window, size, format), path);
}

QByteArray PictureBytes(const TGraph& graph, const TPictureSize& size, TPictureFormat format) {
    const TSize layout = size.Layout();
    const TPlotMapping mapping(FullViewOf(graph.Curves), layout.cx, layout.cy);
    return DrawingBytes(
        size, [&](TDC& dc) { DrawGraph(dc, mapping, graph); }, format);
}

void TChildGraphWindow::CmExport() {
    // The directory of the last export, for every window: the next one starts there.
    static QString lastDirectory = QDir::currentPath();
    QFileDialog dialog(GetHandle() ? GetHandle()->window() : nullptr,
                       QStringLiteral("Exporter le graphe"), lastDirectory);
    UseFrenchFileDialog(dialog);
    // Asked below, once the extension is known, through the modal entry.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TPictureFormatEntry& entry : PictureFormats()) {
        filters << QString::fromUtf8(entry.Filter);
    }
    dialog.setNameFilters(filters);
    dialog.selectFile(DecodeText(FileNamePart(Graph.YName)) + QStringLiteral(".png"));
    if (ExecModal(dialog) != IDOK || dialog.selectedFiles().isEmpty()) {
        return;
    }
    QString chosen = dialog.selectedFiles().constFirst();
    if (QFileInfo(chosen).suffix().isEmpty()) {
        const qsizetype filter = filters.indexOf(dialog.selectedNameFilter());
        chosen +=
            QStringLiteral(".") +
            QString::fromLatin1(PictureFormats()[filter < 0 ? 0 : std::size_t(filter)].Extension);
    }
    const std::string path = QFile::encodeName(chosen).toStdString();
    const std::optional<TPictureFormat> format = PictureFormatOf(path);
    if (!format) {
        MessageBox(QString::fromStdString(UnknownPictureTypeText(path)), WriteErrorCaption(),
                   MB_OK | MB_ICONHAND);
        return;
    }
    // A link that leads nowhere is a name taken all the same.
    const QFileInfo target(chosen);
    if ((target.exists() || target.isSymLink()) && !MayReplace(*this, chosen)) {
        return;
    }
    lastDirectory = QFileInfo(chosen).absolutePath();
    try {
        const TRect client = GetClientRect();
        const TPictureSize size{client.Width(), client.Height(), 1};
        if (const int error = WritePicture(*this, path, size, *format); error != 0) {
            MessageBox(WriteErrorText(path, error), WriteErrorCaption(), MB_OK | MB_ICONHAND);
        }
    } catch (const std::bad_alloc&) {
        MessageBox(QStringLiteral("Mémoire insuffisante"), QStringLiteral("Erreur d'allocation"),
                   MB_OK | MB_ICONHAND);
    }
}

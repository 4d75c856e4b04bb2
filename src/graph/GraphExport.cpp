// "&Exporter...": a save dialog that asks for the picture's size too, then the window's picture
// written at that size in the format of the name's extension.
#include "graph/GraphExport.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSpinBox>
#include <algorithm>
#include <cerrno>
#include <cmath>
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

// The picture's size under the file type in the save dialog: its width and height in pixels,
// kept in `size` as they change, and the scale they give the texts and lines.
void AddSizeFields(QFileDialog& dialog, TSize& size) {
    auto* fields = new QWidget(&dialog);
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(0, 0, 0, 0);
    auto* scale = new QLabel(fields);
    scale->setObjectName(QStringLiteral("pictureScale"));
    const auto showScale = [scale, &size] {
        scale->setText(
            QStringLiteral("pixels, textes et traits à l'échelle ") +
            QLocale(QLocale::French).toString(DefaultPictureScale(size.cx, size.cy), 'g', 3));
    };
    const auto field = [&](const QString& name, int& side) {
        auto* box = new QSpinBox(fields);
        box->setObjectName(name);
        box->setRange(1, MaxExportSide);
        box->setValue(side);
        QObject::connect(box, &QSpinBox::valueChanged, scale, [&side, showScale](int value) {
            side = value;
            showScale();
        });
        return box;
    };
    QSpinBox* width = field(QStringLiteral("pictureWidth"), size.cx);
    QSpinBox* height = field(QStringLiteral("pictureHeight"), size.cy);
    row->addWidget(width);
    row->addWidget(new QLabel(QStringLiteral("×"), fields));
    row->addWidget(height);
    row->addWidget(scale);
    row->addStretch();
    showScale();
    auto* label = new QLabel(QStringLiteral("&Taille de l'image :"), &dialog);
    label->setBuddy(width);
    // Qt's own dialog lays its rows out in a grid: the size goes under the file type.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int last = grid->rowCount();
        grid->addWidget(label, last, 0);
        grid->addWidget(fields, last, 1);
    } else {
        dialog.layout()->addWidget(label);
        dialog.layout()->addWidget(fields);
    }
    // Tab goes from the file type to the size.
    if (auto* type = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        QWidget::setTabOrder(type, width);
        QWidget::setTabOrder(width, height);
    }
}

}  // namespace

TExportChoice TChildGraphWindow::LastExport;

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

QByteArray PictureBytes(const TGraph& graph, const TPictureSize& size, TPictureFormat format,
                        const TGraphOptions& options) {
    const TSize layout = size.Layout();
    const TPlotMapping mapping(FullViewOf(graph.Curves), layout.cx, layout.cy);
    return DrawingBytes(
        size, [&](TDC& dc) { DrawGraph(dc, mapping, graph, options); }, format);
}

void TChildGraphWindow::CmExport() {
    const QString title = QStringLiteral("Exporter le graphe");
    std::vector<TSaveFilter> filters;
    std::size_t last = 0;
    for (const TPictureFormatEntry& entry : PictureFormats()) {
        if (entry.Format == LastExport.Format) {
            last = filters.size();
        }
        filters.push_back({entry.Filter, entry.Extension});
    }
    const TRect client = GetClientRect();
    TSize pixels = LastExport.Size.value_or(TSize{std::clamp(client.Width(), 1, MaxExportSide),
                                                  std::clamp(client.Height(), 1, MaxExportSide)});
    const QString chosen =
        AskSaveName(*this, title, filters,
                    DecodeText(FileNamePart(Graph.YName)) + QStringLiteral(".") +
                        QString::fromLatin1(filters[last].Extension),
                    last, [&pixels](QFileDialog& dialog) { AddSizeFields(dialog, pixels); });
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
    LastExport = {*format, pixels};
    const TPictureSize picture{pixels.cx, pixels.cy, DefaultPictureScale(pixels.cx, pixels.cy)};
    WriteReporting(*this, path, [&] { return WritePicture(*this, path, picture, *format); });
}

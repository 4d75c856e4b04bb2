// "&Exporter...": a save dialog that asks for the picture's size too, then the window's picture
// written at that size in the format of the name's extension.
#include "graph/GraphExport.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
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

const TPictureFormatEntry& EntryOf(TPictureFormat format) {
    const std::span<const TPictureFormatEntry> formats = PictureFormats();
    return *std::find_if(formats.begin(), formats.end(),
                         [format](const TPictureFormatEntry& e) { return e.Format == format; });
}

// The picture's size under the file type in the save dialog: width and height in pixels, and
// the scale they give the texts and lines.
class TSizeFields {
  public:
    TSizeFields(QFileDialog& dialog, TSize offered) {
        auto* fields = new QWidget(&dialog);
        auto* row = new QHBoxLayout(fields);
        row->setContentsMargins(0, 0, 0, 0);
        Width = Field(*fields, QStringLiteral("pictureWidth"), offered.cx);
        Height = Field(*fields, QStringLiteral("pictureHeight"), offered.cy);
        Scale = new QLabel(fields);
        Scale->setObjectName(QStringLiteral("pictureScale"));
        row->addWidget(Width);
        row->addWidget(new QLabel(QStringLiteral("×"), fields));
        row->addWidget(Height);
        row->addWidget(Scale);
        row->addStretch();
        auto* label = new QLabel(QStringLiteral("&Taille de l'image :"), &dialog);
        label->setBuddy(Width);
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
            QWidget::setTabOrder(type, Width);
            QWidget::setTabOrder(Width, Height);
        }
        ShowScale();
        for (QSpinBox* field : {Width, Height}) {
            QObject::connect(field, &QSpinBox::valueChanged, Scale, [this] { ShowScale(); });
        }
    }

    TSize Chosen() const { return {Width->value(), Height->value()}; }

  private:
    static QSpinBox* Field(QWidget& parent, const QString& name, int value) {
        auto* field = new QSpinBox(&parent);
        field->setObjectName(name);
        field->setRange(1, MaxExportSide);
        field->setValue(value);
        return field;
    }

    void ShowScale() {
        const TSize chosen = Chosen();
        const double scale = DefaultPictureScale(chosen.cx, chosen.cy);
        Scale->setText(QStringLiteral("pixels, textes et traits à l'échelle ") +
                       QLocale(QLocale::French).toString(scale, 'g', 3));
    }

    QSpinBox* Width;
    QSpinBox* Height;
    QLabel* Scale;
};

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

QByteArray PictureBytes(const TGraph& graph, const TPictureSize& size, TPictureFormat format) {
    const TSize layout = size.Layout();
    const TPlotMapping mapping(FullViewOf(graph.Curves), layout.cx, layout.cy);
    return DrawingBytes(
        size, [&](TDC& dc) { DrawGraph(dc, mapping, graph); }, format);
}

void TChildGraphWindow::CmExport() {
    QFileDialog dialog(GetHandle() ? GetHandle()->window() : nullptr,
                       QStringLiteral("Exporter le graphe"),
                       LastExport.Directory.isEmpty() ? QDir::currentPath() : LastExport.Directory);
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
    const TPictureFormatEntry& last = EntryOf(LastExport.Format);
    dialog.selectNameFilter(QString::fromUtf8(last.Filter));
    dialog.selectFile(DecodeText(FileNamePart(Graph.YName)) + QStringLiteral(".") +
                      QString::fromLatin1(last.Extension));
    const TRect client = GetClientRect();
    const TSizeFields size(
        dialog, LastExport.Size.value_or(TSize{std::clamp(client.Width(), 1, MaxExportSide),
                                               std::clamp(client.Height(), 1, MaxExportSide)}));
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
    const TSize pixels = size.Chosen();
    LastExport = {QFileInfo(chosen).absolutePath(), *format, pixels};
    try {
        const TPictureSize picture{pixels.cx, pixels.cy, DefaultPictureScale(pixels.cx, pixels.cy)};
        if (const int error = WritePicture(*this, path, picture, *format); error != 0) {
            MessageBox(WriteErrorText(path, error), WriteErrorCaption(), MB_OK | MB_ICONHAND);
        }
    } catch (const std::bad_alloc&) {
        MessageBox(QStringLiteral("Mémoire insuffisante"), QStringLiteral("Erreur d'allocation"),
                   MB_OK | MB_ICONHAND);
    }
}

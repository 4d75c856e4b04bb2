// Copy and print of a one-curve window: the metafile file and the clipboard hold the window's
// own picture in its logical coordinates, and a printout maps the client area onto the page with
// its proportions kept. Each test runs in a temporary current directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "GraphTestSupport.h"
#include "ImageChecks.h"
#include "PdfReader.h"
#include "RecordScript.h"
#include "ScopedModalHook.h"
#include "TestFiles.h"
#include "WmfReader.h"
#include "framework/Application.h"
#include "framework/Clipboard.h"
#include "framework/CommandIds.h"
#include "framework/MetaFile.h"
#include "framework/Modal.h"
#include "framework/PainterDc.h"
#include "framework/Wmf.h"

namespace {

using Lines = std::vector<std::string>;

const char* const PictureFile = "z$$$$$.WMF";

// The program's application object: message boxes of the framework are captioned with its name.
class TTestApp : public TApplication {
  public:
    TTestApp() : TApplication("plotix") {}

  protected:
    void InitMainWindow() override {}
};

// What the modal runs of a test showed; the message boxes are answered with OK.
struct TModalLog {
    struct TBox {
        QString Text, Title;
        QMessageBox::Icon Icon;
    };
    std::vector<TBox> Boxes;
    int PrintDialogs = 0;
};

// A hook for the test's dialogs: message boxes are logged and closed, print dialogs go to
// `print`.
class THook : public TScopedModalHook {
  public:
    THook(TModalLog& log, std::function<void(QPrintDialog&)> print = {})
        : TScopedModalHook([&log, print](QDialog& d) {
              if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                  // As read: without the zero-width marks where a long name may wrap.
                  log.Boxes.push_back(
                      {box->text().remove(QChar(0x200B)), box->windowTitle(), box->icon()});
                  box->accept();
              } else if (auto* dialog = qobject_cast<QPrintDialog*>(&d)) {
                  ++log.PrintDialogs;
                  if (print) {
                      print(*dialog);
                  }
              }
          }) {}
};

QPushButton* OkButton(QDialog& d) {
    auto* buttons = d.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

// A control of one of Qt's dialogs found as a user finds it: by the text of its label, or by its
// own text, mnemonic left out. The texts are those of Qt's French translation, which the
// application installs.
template <class T>
T* ByLabel(QWidget& d, const QString& label) {
    for (QLabel* l : d.findChildren<QLabel*>()) {
        if (QString(l->text()).remove('&') == label) {
            return qobject_cast<T*>(l->buddy());
        }
    }
    return nullptr;
}
template <class T>
T* ByText(QWidget& d, const QString& text) {
    for (T* w : d.findChildren<T*>()) {
        if (QString(w->text()).remove('&') == text) {
            return w;
        }
    }
    return nullptr;
}

// Chooses printing to the PDF file `path` in the print dialog, as a user does: the last entry of
// the printer list, then the file's name. Clicks the dialog's OK button when `accept`.
void PrintToFile(QPrintDialog& d, const QString& path, bool accept = true) {
    auto* printers = ByLabel<QComboBox>(d, "Nom :");
    auto* fileName = ByLabel<QLineEdit>(d, "Fichier de sortie :");
    ASSERT_TRUE(printers && fileName);
    printers->setCurrentIndex(printers->count() - 1);
    fileName->setText(path);
    if (accept) {
        ASSERT_TRUE(OkButton(d));
        OkButton(d)->click();
    }
}

// In the set-up dialog: a PDF file (Qt's dialog wants its name even in the set-up), the
// printer's properties, landscape, OK in both dialogs. The properties dialog runs a modal loop
// of its own, so it is worked from inside that loop.
void SetUpLandscape(QPrintDialog& d, const QString& path) {
    PrintToFile(d, path, false);
    bool worked = false;
    QTimer::singleShot(0, [&worked] {
        // Whatever is missing, the properties dialog is closed: its loop must end.
        auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!properties) {
            return;
        }
        auto* landscape = ByText<QRadioButton>(*properties, "Paysage");
        auto* buttons = properties->findChild<QDialogButtonBox*>();
        if (landscape && buttons && buttons->button(QDialogButtonBox::Ok)) {
            landscape->click();
            buttons->button(QDialogButtonBox::Ok)->click();
            worked = true;
        } else {
            properties->reject();
        }
    });
    auto* propertiesButton = ByText<QPushButton>(d, "Propriétés");
    ASSERT_TRUE(propertiesButton);
    propertiesButton->click();
    ASSERT_TRUE(worked);
    ASSERT_TRUE(OkButton(d));
    OkButton(d)->click();
}

std::vector<std::uint8_t> Bytes(const QByteArray& data) {
    return {data.begin(), data.end()};
}

TWmfFile ParseWmf(const QByteArray& data) {
    std::string error;
    const std::vector<std::uint8_t> bytes = Bytes(data);
    std::optional<TWmfFile> file = ReadWmf(bytes, error);
    EXPECT_TRUE(file) << error;
    return file ? *file : TWmfFile{};
}

// The window's screen picture, recorded over its client area.
std::vector<TGdiRecord> ScreenPaint(TChildGraphWindow& w) {
    TMetaFileDC dc(w.GetClientRect());
    TRect rect = w.GetClientRect();
    w.Paint(dc, true, rect);
    return dc.Records();
}

int DrawnPixels(const QImage& image) {
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            drawn += image.pixelColor(x, y) != QColor(Qt::white);
        }
    }
    return drawn;
}

// Where a window's client pixel lands on a page printed with `layout`: the client area scaled
// by one factor for both axes, the largest that fits the printable area, from its top left.
struct TPageMapping {
    QRectF Paint;       // printable area, points, y downwards
    double PageHeight;  // points
    double Scale;       // points per client pixel

    TPageMapping(const QPageLayout& layout, QSize client) {
        Paint = layout.paintRect(QPageLayout::Point);
        PageHeight = layout.fullRect(QPageLayout::Point).height();
        Scale = std::min(Paint.width() / client.width(), Paint.height() / client.height());
    }
    QPointF Map(QPointF client) const {
        return {Paint.left() + client.x() * Scale, PageHeight - (Paint.top() + client.y() * Scale)};
    }
};

// The lines of a recording in client pixels, from their logical coordinates and the window
// origin.
std::vector<QLineF> ClientLines(const std::vector<TGdiRecord>& records) {
    std::vector<QLineF> lines;
    TPoint origin, position;
    for (const TGdiRecord& r : records) {
        if (const auto* o = std::get_if<Gdi::SetWindowOrg>(&r)) {
            origin = o->Origin;
        } else if (const auto* m = std::get_if<Gdi::MoveTo>(&r)) {
            position = m->Point;
        } else if (const auto* l = std::get_if<Gdi::LineTo>(&r)) {
            lines.emplace_back(QPointF(position.x - origin.x, position.y - origin.y),
                               QPointF(l->Point.x - origin.x, l->Point.y - origin.y));
            position = l->Point;
        }
    }
    return lines;
}

QRectF Bounds(const std::vector<QLineF>& lines) {
    QRectF box;
    for (const QLineF& l : lines) {
        box |= QRectF(l.p1(), l.p2()).normalized().adjusted(0, 0, 1e-9, 1e-9);
    }
    return box;
}

// The page holds the window's picture at one scale for both axes: its lines span the mapped
// extent of the screen picture's lines, to within one client pixel, and its texts have the
// size they have on the screen, scaled the same.
void ExpectPrintedPicture(const TPdfPage& page, TChildGraphWindow& w, const QPageLayout& layout) {
    const TRect client = w.GetClientRect();
    const TPageMapping mapping(layout, QSize(client.Width(), client.Height()));
    const QSizeF full = layout.fullRect(QPageLayout::Point).size();
    EXPECT_NEAR(page.MediaBox.width(), full.width(), 1);
    EXPECT_NEAR(page.MediaBox.height(), full.height(), 1);

    const QRectF screen = Bounds(ClientLines(ScreenPaint(w)));
    const QRectF expected =
        QRectF(mapping.Map(screen.topLeft()), mapping.Map(screen.bottomRight())).normalized();
    // The clip rectangle is a path too, but it is never stroked.
    const QRectF printed = Bounds(page.Strokes);
    const double tolerance = mapping.Scale;
    EXPECT_NEAR(printed.left(), expected.left(), tolerance);
    EXPECT_NEAR(printed.right(), expected.right(), tolerance);
    EXPECT_NEAR(printed.top(), expected.top(), tolerance);
    EXPECT_NEAR(printed.bottom(), expected.bottom(), tolerance);

    const double screenText = QFontInfo(QFont(QFont(), &w.GetWindowImage())).pixelSize();
    // Qt may write a text in several runs: count none, size them all.
    EXPECT_FALSE(page.TextSizes.empty());
    for (double size : page.TextSizes) {
        EXPECT_NEAR(size, screenText * mapping.Scale, 0.05 * screenText * mapping.Scale);
    }
}

struct CopyPrint : ::testing::Test {
    TTestApp App;
    TScratchDir Dir;
    TGraphFixture Graph;
    TModalLog Log;

    TChildGraphWindow& Open() { return Graph.Open(Column({1.5, 2, 3.7}), Column({1.5, 3, 3.7})); }
};

// ---- Copy

TEST_F(CopyPrint, CopyRecordsTheScreenPictureInTheFileAndOnTheClipboard) {
    TChildGraphWindow& w = Open();
    ASSERT_EQ(w.GetClientRect(), (TRect{0, 0, 300, 200}));
    struct TCase {
        const char* Name;
        std::function<void(TChildGraphWindow&)> Set;
    };
    const TCase cases[] = {
        {"automatic view", [](TChildGraphWindow&) {}},
        // Points leave the client area: the pairs with a point outside are left out alike.
        {"zoomed",
         [](TChildGraphWindow& w) {
             Probe(w).View = {1.8, 2, 2.2, 3.2};
             w.UpdateScales(300, 200);
         }},
        {"points", [](TChildGraphWindow& w) { Probe(w).PointsMode = true; }},
    };
    THook hook(Log);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Set(w);
        const std::vector<TGdiRecord> screen = ScreenPaint(w);
        w.Dispatch(TEventKey::Command(CM_EDITCOPY));

        const QByteArray file = FileContent(PictureFile);
        const TWmfFile parsed = ParseWmf(file);
        EXPECT_EQ(Script(parsed.Records), Script(screen));
        EXPECT_TRUE(parsed.Records == screen);
        // The frame readers fit the picture by: the client area from the window origin on, as
        // map mode and window extent and, in the file, as its placeable header.
        EXPECT_EQ(parsed.MapMode, MM_ANISOTROPIC);
        EXPECT_EQ(parsed.WindowExtent, (TSize{300, 200}));
        ASSERT_TRUE(parsed.Placeable);
        const TPoint origin = std::get<Gdi::SetWindowOrg>(screen.front()).Origin;
        EXPECT_EQ(parsed.Placeable->Bounds,
                  (TRect{origin.x, origin.y, origin.x + 300, origin.y + 200}));

        // The clipboard's metafile, a METAFILEPICT's, is the file's without that header.
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->data(TClipboard::WmfMime), file.mid(22));
        EXPECT_EQ(clip->data(TClipboard::OfficeWmfMime), file.mid(22));
        EXPECT_FALSE(ParseWmf(clip->data(TClipboard::WmfMime)).Placeable);
        QSvgRenderer svg(clip->data(TClipboard::SvgMime));
        EXPECT_TRUE(svg.isValid());
        EXPECT_EQ(svg.viewBox(), QRect(0, 0, 300, 200));
        ASSERT_TRUE(clip->hasImage());
        const QImage image = qvariant_cast<QImage>(clip->imageData());
        EXPECT_EQ(image.size(), QSize(300, 200));
        EXPECT_GT(DrawnPixels(image), 0) << "the picture, not a blank image";
    }
    // The axes of the automatic view, where the screen has them.
    Probe(w).PointsMode = false;
    Probe(w).View = {0, 0, 4, 4};
    w.UpdateScales(300, 200);
    w.Dispatch(TEventKey::Command(CM_EDITCOPY));
    const Lines script = Script(ParseWmf(FileContent(PictureFile)).Records);
    ASSERT_GE(script.size(), 4u);
    EXPECT_EQ(Lines(script.begin(), script.begin() + 4),
              (Lines{"org -54 -170", "move 200 0", "line 0 0", "line 0 -133"}));
    EXPECT_TRUE(Log.Boxes.empty());
    EXPECT_EQ(Dir.Entries(), QStringList{PictureFile}) << "no temporary file is left";
}

// Curves of many samples per pixel column, each column's values running one way or both.
TDdoubleColl DenseCurve(const std::function<double(int)>& value, int count = 4000) {
    TDdoubleColl column;
    for (int i = 0; i < count; ++i) {
        column.Add(value(i));
    }
    return column;
}

const struct TDenseCase {
    const char* Name;
    std::function<double(int)> Y;
} DenseCases[] = {
    {"rising", [](int i) { return double(i); }},
    {"falling", [](int i) { return -double(i); }},
    {"zig-zag", [](int i) { return double((i * 37) % 101) + (i % 3 == 0 ? i / 40.0 : 0.0); }},
    // Runs of equal values, as a slow sine printed with few decimals gives.
    {"runs of equal values", [](int i) { return std::round(std::sin(i * 1e-3) * 1e2) / 1e2; }},
};

// The curve's part of a script, from its pen to the next pen.
Lines CurveScript(const Lines& script) {
    const auto pen = std::find(script.begin(), script.end(), "pen 0 1 16711680");
    EXPECT_NE(pen, script.end());
    const auto end = pen == script.end() ? pen : std::find_if(pen + 1, script.end(), [](auto& l) {
        return l.rfind("pen ", 0) == 0;
    });
    return pen == script.end() ? Lines{} : Lines(pen + 1, end);
}

// One connected line: a move, then lines, each to a point other than the one before.
void ExpectOneConnectedLine(const Lines& curve) {
    ASSERT_GE(curve.size(), 2u);
    EXPECT_EQ(curve[0].rfind("move ", 0), 0u) << curve[0];
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].rfind("line ", 0), 0u) << i << ": " << curve[i];
        EXPECT_NE(curve[i].substr(5), curve[i - 1].substr(5)) << "zero-length line at " << i;
    }
}

// Recorded, written to the file and printed, a curve is one connected line without zero-length
// pieces, however its columns run: the pictures that leave the program scale it without gaps.
TEST_F(CopyPrint, DenseCurvesLeaveTheProgramAsOneConnectedLine) {
    for (const TDenseCase& c : DenseCases) {
        SCOPED_TRACE(c.Name);
        TChildGraphWindow& w =
            Graph.Open(DenseCurve([](int i) { return i / 40.0; }), DenseCurve(c.Y));
        const Lines curve = CurveScript(Script(ScreenPaint(w)));
        ExpectOneConnectedLine(curve);
        EXPECT_LT(curve.size(), 4u * 200) << "at most four points per column";

        THook copyHook(Log);
        w.Dispatch(TEventKey::Command(CM_EDITCOPY));
        EXPECT_EQ(CurveScript(Script(ParseWmf(FileContent(PictureFile)).Records)), curve);

        const QString pdf = Dir.Path(QString(c.Name) + ".pdf");
        THook printHook(Log, [&](QPrintDialog& d) { PrintToFile(d, pdf); });
        w.Dispatch(TEventKey::Command(CM_FILEPRINT));
        const std::vector<TPdfPage> pages = ReadPdf(FileContent(pdf));
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<QLineF>& strokes = pages[0].Strokes;
        ASSERT_GE(strokes.size(), curve.size() - 1);
        // The curve is drawn last: its strokes follow one another.
        for (std::size_t i = strokes.size() - (curve.size() - 2); i < strokes.size(); ++i) {
            EXPECT_LT(QLineF(strokes[i - 1].p2(), strokes[i].p1()).length(), 1e-3) << i;
        }
        EXPECT_TRUE(Log.Boxes.empty());
    }
}

TChildGraphWindow& OpenNoisy(TGraphFixture& graph, int count) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(0, 1);
    TDdoubleColl x, y;
    for (int i = 0; i < count; ++i) {
        x.Add(value(random));
        y.Add(value(random));
    }
    return graph.Open(std::move(x), std::move(y));
}

// A million noisy points: in segments the recording keeps one point per segment, packed, and
// the file four bytes per segment; in points, each pixel once, whatever the number of points.
TEST_F(CopyPrint, CopiesOfLargeNoisyCurvesStaySmall) {
    constexpr std::size_t Count = 1000000;
    TChildGraphWindow& w = OpenNoisy(Graph, int(Count));
    const std::size_t axesBytes = 2000;
    const std::vector<TGdiRecord> lines = ScreenPaint(w);
    std::size_t linePoints = 0;
    for (const TGdiRecord& r : lines) {
        if (const auto* line = std::get_if<Gdi::Polyline>(&r)) {
            linePoints += line->Points.size();
        }
    }
    // A few pairs fall on one pixel and draw nothing.
    EXPECT_LE(linePoints, Count);
    EXPECT_GT(linePoints, Count - Count / 1000);
    EXPECT_LE(WriteWmf(lines).size(), 4 * linePoints + 8 * (linePoints / 32767 + 1) + axesBytes);

    Probe(w).PointsMode = true;
    const std::vector<TGdiRecord> points = ScreenPaint(w);
    std::set<std::pair<int, int>> distinct;
    std::size_t pixels = 0;
    for (const TGdiRecord& r : points) {
        if (const auto* set = std::get_if<Gdi::SetPixels>(&r)) {
            pixels += set->Points.size();
            for (const TPoint& p : set->Points) {
                distinct.insert({p.x, p.y});
            }
        }
    }
    EXPECT_EQ(distinct.size(), pixels) << "each pixel once";
    EXPECT_LE(pixels, std::size_t(300 * 200));
    EXPECT_LE(WriteWmf(points).size(), 14 * pixels + axesBytes) << "a META_SETPIXEL per pixel";
}

// Printed, or drawn on any device that keeps shapes, a points curve holds each pixel once: a
// page of a window of millions of points is no larger than one of its pixels.
TEST_F(CopyPrint, PrintedPointsHoldEachPixelOnce) {
    TChildGraphWindow& w = OpenNoisy(Graph, 200000);
    Probe(w).PointsMode = true;
    std::size_t pixels = 0;
    for (const TGdiRecord& r : ScreenPaint(w)) {
        if (const auto* set = std::get_if<Gdi::SetPixels>(&r)) {
            pixels += set->Points.size();
        }
    }
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(300, 200));
    {
        QPainter painter(&generator);
        TRect client = w.GetClientRect();
        TPainterDC dc(painter, client);
        w.Paint(dc, false, client);
    }
    // Every rectangle of pixels starts a subpath.
    const qsizetype rectangles = svg.data().count('M');
    EXPECT_GT(rectangles, 0);
    EXPECT_LE(std::size_t(rectangles), pixels);
}

// Replayed, the recording of a noisy curve is the window's own picture, in segments and points.
TEST_F(CopyPrint, ReplayedCopiesOfNoisyCurvesAreTheScreensPicture) {
    TChildGraphWindow& w = OpenNoisy(Graph, 20000);
    for (const bool points : {false, true}) {
        Probe(w).PointsMode = points;
        TMetaFileDC recording(w.GetClientRect());
        TRect rect;
        w.Paint(recording, true, rect);
        w.Invalidate(true);
        w.UpdateWindow();
        EXPECT_EQ(RenderRecordsToImage(recording, QSize(300, 200)),
                  w.GetWindowImage().convertToFormat(QImage::Format_RGB32))
            << (points ? "points" : "segments");
    }
}

// A window whose recording runs out of memory half-way through its picture.
class TStarvedWindow : public TChildGraphWindow {
  public:
    using TChildGraphWindow::TChildGraphWindow;
    void Paint(TDC& dc, bool erase, const TRect& rect) override {
        TChildGraphWindow::Paint(dc, erase, rect);
        if (dynamic_cast<TMetaFileDC*>(&dc)) {
            throw std::bad_alloc();
        }
    }
};

// Out of memory, the copy says so in a box and changes nothing: the picture file and the
// clipboard keep what they held, the window goes on, and the next copy works.
TEST_F(CopyPrint, ACopyThatRunsOutOfMemoryIsReportedAndChangesNothing) {
    {
        QFile previous(PictureFile);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
    }
    QGuiApplication::clipboard()->setText("kept");
    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({1.5, 2, 3.7}));
    columns.push_back(Column({1.5, 3, 3.7}));
    auto* w =
        new TStarvedWindow(*Graph.Client, DataFileOf({"t", "v"}, std::move(columns)), 0, 1, false);
    w->Create();
    TTestClient::SetClientSize(*w, 300, 200);
    THook hook(Log);
    w->Dispatch(TEventKey::Command(CM_EDITCOPY));
    ASSERT_EQ(Log.Boxes.size(), 1u);
    EXPECT_EQ(Log.Boxes[0].Text, QString::fromUtf8("Mémoire insuffisante"));
    EXPECT_EQ(Log.Boxes[0].Title, QStringLiteral("Erreur d'allocation"));
    EXPECT_EQ(Log.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(FileContent(PictureFile), QByteArray("previous"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    w->Invalidate(true);
    w->UpdateWindow();
    EXPECT_GT(DrawnPixels(w->GetWindowImage()), 0) << "the window still paints";

    Graph.Open(Column({1.5, 2, 3.7}), Column({1.5, 3, 3.7}))
        .Dispatch(TEventKey::Command(CM_EDITCOPY));
    EXPECT_EQ(Log.Boxes.size(), 1u);
    EXPECT_EQ(ParseWmf(FileContent(PictureFile)).Records.empty(), false);
}

// Memory may also run out while the clipboard's forms are made: the clipboard then closes on the
// exception and the desktop keeps what it held.
TEST_F(CopyPrint, AClipboardClosedByAnExceptionKeepsTheDesktopsContent) {
    QGuiApplication::clipboard()->setText("kept");
    TChildGraphWindow& w = Graph.Open(Column({1.5, 2, 3.7}), Column({1.5, 3, 3.7}));
    try {
        TClipboard clipboard(w);
        clipboard.EmptyClipboard();
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(CopyPrint, Wmf2svgReadsTheFile) {
    const QString wmf2svg = QStandardPaths::findExecutable("wmf2svg");
    if (wmf2svg.isEmpty()) {
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    }
    Open().Dispatch(TEventKey::Command(CM_EDITCOPY));
    QProcess process;
    process.start(wmf2svg, {"-o", Dir.Path("picture.svg"), Dir.Path(PictureFile)});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(FileContent(Dir.Path("picture.svg")).contains("<svg"));
}

// The bounding box of the curve's blue, as fractions of the image; null when there is none.
QRectF BlueFraction(const QImage& image) {
    const QRect box = BlueBox(image);
    return QRectF(double(box.left()) / image.width(), double(box.top()) / image.height(),
                  double(box.width()) / image.width(), double(box.height()) / image.height());
}

TEST_F(CopyPrint, InkscapeShowsTheFileWholeAndInProportion) {
    const QString inkscape = QStandardPaths::findExecutable("inkscape");
    if (inkscape.isEmpty()) {
        GTEST_SKIP() << "inkscape is not installed";
    }
    // A zoomed view, whose curve crosses the margins: a reader that misplaces the frame cuts
    // or shrinks it.
    TChildGraphWindow& w = Graph.Open(Column({0, 1, 2, 3, 4}), Column({0, 3, 1, 4, 2}));
    Probe(w).View = {0.5, 0.5, 3.5, 3.5};
    w.UpdateScales(300, 200);
    w.Dispatch(TEventKey::Command(CM_EDITCOPY));
    const QImage clip =
        qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    ASSERT_EQ(clip.size(), QSize(300, 200));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", Dir.Path("home"));  // its preferences stay in the scratch dir
    process.setProcessEnvironment(environment);
    process.start(inkscape, {"--export-type=png", "--export-filename=" + Dir.Path("picture.png"),
                             Dir.Path(PictureFile)});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QImage shown(Dir.Path("picture.png"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_NEAR(double(shown.width()) / shown.height(), 1.5, 0.02) << "the client area's shape";
    // Transparent where nothing is drawn: on white, as the clipboard's image.
    QImage onWhite(shown.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, shown);

    const QRectF expected = BlueFraction(clip);
    const QRectF got = BlueFraction(onWhite);
    ASSERT_GT(expected.width(), 0.5);
    EXPECT_NEAR(got.left(), expected.left(), 0.02);
    EXPECT_NEAR(got.top(), expected.top(), 0.02);
    EXPECT_NEAR(got.right(), expected.right(), 0.02);
    EXPECT_NEAR(got.bottom(), expected.bottom(), 0.02);
}

TEST_F(CopyPrint, CopyReplacesAPlantedLinkAndNeverWritesThroughIt) {
    TChildGraphWindow& w = Open();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("precious.txt");
    {
        QFile precious(target);
        ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
        precious.write("keep me");
    }
    ASSERT_EQ(::symlink(target.toLocal8Bit().constData(), PictureFile), 0);
    // A dangling link too: writing through it would create its target.
    const QString missing = elsewhere.filePath("created.txt");

    THook hook(Log);
    w.Dispatch(TEventKey::Command(CM_EDITCOPY));
    EXPECT_FALSE(QFileInfo(PictureFile).isSymLink());
    EXPECT_EQ(FileContent(target), QByteArray("keep me"));
    EXPECT_TRUE(ParseWmf(FileContent(PictureFile)).Records == ScreenPaint(w));

    ASSERT_TRUE(QFile::remove(PictureFile));
    ASSERT_EQ(::symlink(missing.toLocal8Bit().constData(), PictureFile), 0);
    w.Dispatch(TEventKey::Command(CM_EDITCOPY));
    EXPECT_FALSE(QFileInfo(PictureFile).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(Log.Boxes.empty());
    EXPECT_EQ(Dir.Entries(), QStringList{PictureFile});
}

TEST_F(CopyPrint, AFileThatCannotBeWrittenIsReportedAndTheClipboardStillGetsThePicture) {
    TChildGraphWindow& w = Open();
    struct TCase {
        const char* Name;
        std::function<bool()> Prepare;  // false: the case can't be made here
        const char* Reason;
    };
    const TCase cases[] = {
        // The name taken by a directory, which a file can't replace.
        {"directory", [] { return QDir().mkdir(PictureFile); }, "un répertoire porte ce nom"},
        // The current directory removed while the program runs in it.
        {"removed directory",
         [this] {
             return QDir().mkdir("gone") && QDir::setCurrent(Dir.Path("gone")) &&
                    QDir().rmdir(Dir.Path("gone"));
         },
         "le répertoire n'existe pas"},
        // Write permission: meaningless for the superuser, who writes anywhere.
        {"read-only directory",
         [this] {
             return ::geteuid() != 0 && QDir().mkdir(Dir.Path("ro")) &&
                    QFile::setPermissions(Dir.Path("ro"), QFile::ReadOwner | QFile::ExeOwner) &&
                    QDir::setCurrent(Dir.Path("ro"));
         },
         "permission refusée"},
    };
    THook hook(Log);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir::setCurrent(Dir.Path(""));
        if (!c.Prepare()) {
            continue;
        }
        Log.Boxes.clear();
        QGuiApplication::clipboard()->clear();
        w.Dispatch(TEventKey::Command(CM_EDITCOPY));
        ASSERT_EQ(Log.Boxes.size(), 1u);
        EXPECT_EQ(Log.Boxes[0].Text,
                  QStringLiteral("Impossible d'écrire le fichier z$$$$$.WMF : ") +
                      QString::fromUtf8(c.Reason));
        EXPECT_EQ(Log.Boxes[0].Title, QStringLiteral("Erreur d'écriture"));
        EXPECT_EQ(Log.Boxes[0].Icon, QMessageBox::Critical);
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(clip);
        EXPECT_TRUE(ParseWmf(clip->data(TClipboard::WmfMime)).Records == ScreenPaint(w));
        EXPECT_TRUE(clip->hasImage());
    }
    QDir::setCurrent(Dir.Path(""));
    QFile::setPermissions(Dir.Path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(Dir.Path("")).entryList(QDir::Files | QDir::Hidden), QStringList{})
        << "no temporary file is left";
}

// ---- Print

TEST_F(CopyPrint, PrintingToAFileGivesOnePageWithThePictureScaledIsotropically) {
    TChildGraphWindow& w = Open();
    const QString pdf = Dir.Path("page.pdf");
    THook hook(Log, [&](QPrintDialog& d) { PrintToFile(d, pdf); });
    w.Dispatch(TEventKey::Command(CM_FILEPRINT));
    EXPECT_EQ(Log.PrintDialogs, 1);
    EXPECT_TRUE(Log.Boxes.empty());
    const std::vector<TPdfPage> pages = ReadPdf(FileContent(pdf));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_TRUE(Probe(w).PrintData.PageLayout);
    EXPECT_EQ(Probe(w).PrintData.OutputFileName, pdf) << "the choice is kept for the next print";
    ExpectPrintedPicture(pages[0], w, *Probe(w).PrintData.PageLayout);

    // The next print starts from that choice: accepting the dialog as it is prints there again.
    ASSERT_TRUE(QFile::remove(pdf));
    THook again(Log, [](QPrintDialog& d) { OkButton(d)->click(); });
    w.Dispatch(TEventKey::Command(CM_FILEPRINT));
    EXPECT_EQ(ReadPdf(FileContent(pdf)).size(), 1u);
}

TEST_F(CopyPrint, CancellingThePrintDialogPrintsNothingAndReportsNothing) {
    TChildGraphWindow& w = Open();
    const QString pdf = Dir.Path("page.pdf");
    THook hook(Log, [&](QPrintDialog& d) { PrintToFile(d, pdf, false); });
    w.Dispatch(TEventKey::Command(CM_FILEPRINT));
    EXPECT_EQ(Log.PrintDialogs, 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(Log.Boxes.empty());
    EXPECT_TRUE(Probe(w).PrintData.OutputFileName.isEmpty()) << "the cancelled choice isn't kept";
}

TEST_F(CopyPrint, APrinterThatCannotStartIsAPrintError) {
    TChildGraphWindow& w = Open();
    // The dialog itself refuses a file it can't write; the printer is set behind its back, as
    // when the file's directory goes away between the choice and the printing.
    const QString pdf = Dir.Path("missing/page.pdf");
    THook hook(Log, [&](QPrintDialog& d) {
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(pdf);
        d.done(QDialog::Accepted);
    });
    w.Dispatch(TEventKey::Command(CM_FILEPRINT));
    ASSERT_EQ(Log.Boxes.size(), 1u);
    EXPECT_EQ(Log.Boxes[0].Title, QStringLiteral("Print Error"));
    EXPECT_EQ(Log.Boxes[0].Text, QStringLiteral("Cannot start printing on ") + pdf);
    EXPECT_EQ(Log.Boxes[0].Icon, QMessageBox::Critical);
}

TEST_F(CopyPrint, PrinterSetupIsKeptPerWindow) {
    TChildGraphWindow& a = Open();
    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({1, 2}));
    columns.push_back(Column({3, 4}));
    auto* b = new TChildGraphWindow(*Graph.Client, DataFileOf({"t", "w"}, std::move(columns)), 0, 1,
                                    false);
    b->Create();
    TTestClient::SetClientSize(*b, 300, 200);

    {
        THook hook(Log, [this](QPrintDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuration de l'impression"));
            ASSERT_TRUE(OkButton(d));
            EXPECT_EQ(OkButton(d)->text(), QStringLiteral("OK"));
            SetUpLandscape(d, Dir.Path("setup.pdf"));
        });
        a.Dispatch(TEventKey::Command(CM_FILEPRINTERSETUP));
    }
    ASSERT_EQ(Log.PrintDialogs, 1);
    ASSERT_TRUE(Probe(a).PrintData.PageLayout);
    EXPECT_EQ(Probe(a).PrintData.PageLayout->orientation(), QPageLayout::Landscape);
    EXPECT_FALSE(Probe(*b).PrintData.PageLayout) << "the other window keeps its own settings";

    // The set-up dialog opens on the choice; cancelling it keeps it.
    {
        THook hook(Log, [](QPrintDialog& d) {
            EXPECT_EQ(d.printer()->pageLayout().orientation(), QPageLayout::Landscape);
        });
        a.Dispatch(TEventKey::Command(CM_FILEPRINTERSETUP));
    }
    EXPECT_EQ(Probe(a).PrintData.PageLayout->orientation(), QPageLayout::Landscape);

    // Each window prints with its own settings.
    const QString pdfA = Dir.Path("a.pdf"), pdfB = Dir.Path("b.pdf");
    {
        THook hook(Log, [&](QPrintDialog& d) {
            // Qt's own title, in the language of Qt's installed texts.
            EXPECT_EQ(d.windowTitle(), QPrintDialog::tr("Print"))
                << "printing shows the print dialog";
            PrintToFile(d, pdfA);
        });
        a.Dispatch(TEventKey::Command(CM_FILEPRINT));
    }
    {
        THook hook(Log, [&](QPrintDialog& d) { PrintToFile(d, pdfB); });
        b->Dispatch(TEventKey::Command(CM_FILEPRINT));
    }
    EXPECT_TRUE(Log.Boxes.empty());
    const std::vector<TPdfPage> pageA = ReadPdf(FileContent(pdfA));
    const std::vector<TPdfPage> pageB = ReadPdf(FileContent(pdfB));
    ASSERT_EQ(pageA.size(), 1u);
    ASSERT_EQ(pageB.size(), 1u);
    EXPECT_GT(pageA[0].MediaBox.width(), pageA[0].MediaBox.height());
    EXPECT_LT(pageB[0].MediaBox.width(), pageB[0].MediaBox.height());
    ExpectPrintedPicture(pageA[0], a, *Probe(a).PrintData.PageLayout);
    ExpectPrintedPicture(pageB[0], *b, *Probe(*b).PrintData.PageLayout);
}

}  // namespace

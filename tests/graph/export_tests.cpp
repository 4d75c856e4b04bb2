// "&Exporter...": the save dialog, and each format written and read back by a reader of its own
// (Qt's image and SVG readers, poppler's pdftoppm, the metafile reader of the tests). Each test
// runs in a temporary current directory.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ExportUser.h"
#include "GraphTestSupport.h"
#include "ImageChecks.h"
#include "ScopedModalHook.h"
#include "TestFiles.h"
#include "WmfReader.h"
#include "framework/Application.h"
#include "framework/CommandIds.h"
#include "graph/GraphExport.h"
#include "resources/commands/GraphCommandIds.h"

namespace {

class TTestApp : public TApplication {
  public:
    TTestApp() : TApplication("plotix") {}

  protected:
    void InitMainWindow() override {}
};

void ExpectNear(const QRect& got, const QRect& expected, int slack) {
    EXPECT_NEAR(got.left(), expected.left(), slack);
    EXPECT_NEAR(got.top(), expected.top(), slack);
    EXPECT_NEAR(got.right(), expected.right(), slack);
    EXPECT_NEAR(got.bottom(), expected.bottom(), slack);
}

struct Export : ::testing::Test {
    TTestApp App;
    TScratchDir Dir;
    TGraphFixture Graph;

    // Each test is a run of the program of its own: nothing chosen by an earlier export.
    Export() { TGraphWindowProbe<TChildGraphWindow>::LastExport() = {}; }

    TChildGraphWindow& Open() {
        return Graph.Open(Column({0, 1, 2, 3, 4}), Column({0, 3, 1, 4, 2}), false, 300, 200);
    }
    // The window's picture as the screen shows it.
    static QImage Screen(TChildGraphWindow& w) {
        w.Invalidate(true);
        w.UpdateWindow();
        return w.GetWindowImage().convertToFormat(QImage::Format_RGB32);
    }
    static TExportUser Choosing(const QString& path) {
        TExportUser user;
        user.Path = path;
        return user;
    }
    TExportUser Run(TChildGraphWindow& w, const QString& path) { return Run(w, Choosing(path)); }
    TExportUser Run(TChildGraphWindow& w, TExportUser user) {
        TExportHook hook(user);
        w.Dispatch(TEventKey::Command(CM_FILEEXPORT));
        return user;
    }
    // Exports to `path`, answering No to the question whether to replace it, which must be
    // asked.
    void RefuseToReplace(TChildGraphWindow& w, const QString& path) {
        TExportUser choice = Choosing(path);
        choice.Replace = false;
        const TExportUser user = Run(w, choice);
        ASSERT_EQ(user.Boxes.size(), 1u);
        EXPECT_EQ(user.Boxes[0].Text, ReplaceQuestion(path));
    }
};

// PDF pages drawn by poppler at the screen's resolution, so that a page of the picture's size
// is as many pixels as the window.
std::optional<QImage> RenderPdf(const QString& pdf, const QString& prefix) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(pdftoppm, {"-r", "96", "-png", "-singlefile", pdf, prefix});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QImage(prefix + ".png");
}

TEST_F(Export, TheDialogIsFrenchNotNativeAndStartsFromTheColumnName) {
    std::vector<TDdoubleColl> columns;
    columns.push_back(Column({0, 1}));
    columns.push_back(Column({1, 2}));
    auto* w = new TChildGraphWindow(
        *Graph.Client, DataFileOf({"t", "Vitesse/m\ns"}, std::move(columns)), 0, 1, false);
    w->Create();
    TExportUser user = Run(*w, Dir.Path("a.png"));
    ASSERT_TRUE(user.Dialog);
    EXPECT_EQ(user.Dialog->Title, QStringLiteral("Exporter le graphe"));
    EXPECT_FALSE(user.Dialog->Native);
    EXPECT_EQ(user.Dialog->Filters,
              QStringList({"Images PNG (*.png)", "Dessins SVG (*.svg)", "Documents PDF (*.pdf)",
                           QString::fromUtf8("Métafichiers Windows (*.wmf)")}));
    EXPECT_EQ(user.Dialog->File, QStringLiteral("Vitesse_m_s.png"))
        << "a column name is one file name";
    EXPECT_TRUE(user.Boxes.empty());

    // The next export, from any window, starts where the last one wrote, in its type.
    ASSERT_TRUE(QDir(Dir.Path("")).mkdir("sub"));
    Run(*w, Dir.Path("sub/b.svg"));
    user = Run(Open(), Dir.Path("c.png"));
    ASSERT_TRUE(user.Dialog);
    EXPECT_EQ(user.Dialog->Directory, QFileInfo(Dir.Path("sub")).absoluteFilePath());
    EXPECT_EQ(user.Dialog->File, QStringLiteral("v.svg"));
}

// The dialog asks for the picture's size under its type: at first the window's client size,
// then, from any window, the size and type last chosen; the size sets the scale it shows, and
// the picture is written at it.
TEST_F(Export, TheSizeIsAskedAndRememberedWithTheType) {
    TChildGraphWindow& w = Open();
    TExportUser choice = Choosing(Dir.Path("a.svg"));
    choice.Size = QSize(1280, 960);
    TExportUser user = Run(w, choice);
    ASSERT_TRUE(user.Dialog);
    EXPECT_EQ(user.Dialog->Size, QSize(300, 200));
    EXPECT_EQ(user.Dialog->Filter, QStringLiteral("Images PNG (*.png)"));
    EXPECT_EQ(user.Dialog->Scale, QString::fromUtf8("pixels, textes et traits à l'échelle 2"));
    EXPECT_TRUE(user.Boxes.empty());
    QSvgRenderer svg(Dir.Path("a.svg"));
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 1280, 960));

    // A size typed in a dialog then cancelled is not kept.
    TExportUser cancelled = Choosing(Dir.Path("none.png"));
    cancelled.Size = QSize(50, 60);
    cancelled.Cancel = true;
    Run(w, cancelled);
    EXPECT_FALSE(QFileInfo::exists(Dir.Path("none.png")));

    TChildGraphWindow& other = Graph.Open(Column({0, 1}), Column({2, 3}), false, 410, 250);
    user = Run(other, Choosing(Dir.Path("b.png")));
    ASSERT_TRUE(user.Dialog);
    EXPECT_EQ(user.Dialog->Size, QSize(1280, 960));
    EXPECT_EQ(user.Dialog->Filter, QStringLiteral("Dessins SVG (*.svg)"));
    EXPECT_EQ(user.Dialog->File, QStringLiteral("v.svg"));
    EXPECT_EQ(QImage(Dir.Path("b.png")).size(), QSize(1280, 960));

    choice = Choosing(Dir.Path("c.pdf"));
    choice.Size = QSize(700, 10000);
    user = Run(other, choice);
    EXPECT_EQ(user.Dialog->Size, QSize(1280, 960));
    EXPECT_EQ(user.Dialog->Filter, QStringLiteral("Images PNG (*.png)"));
    EXPECT_EQ(user.Dialog->Scale, QString::fromUtf8("pixels, textes et traits à l'échelle 1,09"));
    user = Run(w, Choosing(Dir.Path("d.png")));
    EXPECT_EQ(user.Dialog->Size, QSize(700, 10000));
    EXPECT_EQ(user.Dialog->Filter, QStringLiteral("Documents PDF (*.pdf)"));
}

TEST_F(Export, EachFormatReadsBackAsTheWindowsPicture) {
    TChildGraphWindow& w = Open();
    const QImage screen = Screen(w);
    const QRect curve = BlueBox(screen);
    ASSERT_GT(curve.width(), 150);

    // PNG: the client area's pixels, exactly.
    Run(w, Dir.Path("courbe.png"));
    EXPECT_EQ(QImage(Dir.Path("courbe.png")).convertToFormat(QImage::Format_RGB32), screen);

    // SVG: the picture at the window's size, its curve where the screen has it.
    Run(w, Dir.Path("courbe.svg"));
    QSvgRenderer svg(Dir.Path("courbe.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 300, 200));
    QImage drawn(300, 200, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    ExpectNear(BlueBox(drawn), curve, 2);

    // WMF: the copy's own file, byte for byte.
    Run(w, Dir.Path("courbe.wmf"));
    w.Dispatch(TEventKey::Command(CM_EDITCOPY));
    const QByteArray wmf = FileContent(Dir.Path("courbe.wmf"));
    EXPECT_EQ(wmf, FileContent(Dir.Path("z$$$$$.WMF")));
    std::string error;
    const std::vector<std::uint8_t> bytes(wmf.begin(), wmf.end());
    const std::optional<TWmfFile> file = ReadWmf(bytes, error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->Placeable);
    EXPECT_EQ(file->Placeable->Bounds.Width(), 300);
    EXPECT_EQ(file->Placeable->Bounds.Height(), 200);

    // PDF: one page of the picture's size, with the curve in its place and the names as text.
    Run(w, Dir.Path("courbe.pdf"));
    const QByteArray pdf = FileContent(Dir.Path("courbe.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const qsizetype box = pdf.indexOf("/MediaBox");
    ASSERT_GE(box, 0);
    const qsizetype open = pdf.indexOf('[', box) + 1;
    const QList<QByteArray> corners =
        pdf.mid(open, pdf.indexOf(']', open) - open).simplified().split(' ');
    ASSERT_EQ(corners.size(), 4);
    EXPECT_EQ(corners[2].toDouble(), 225) << "300 x 200 pixels at 96 dpi";
    EXPECT_EQ(corners[3].toDouble(), 150);
    const std::optional<QImage> page = RenderPdf(Dir.Path("courbe.pdf"), Dir.Path("page"));
    if (!page) {
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }
    EXPECT_EQ(page->size(), QSize(300, 200));
    ExpectNear(BlueBox(*page), curve, 2);
    QProcess text;
    text.start(QStandardPaths::findExecutable("pdftotext"), {Dir.Path("courbe.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains('v') && words.contains('t')) << words.toStdString();
}

// At another size the picture is the one the window would show at that size, in the view it
// shows now; beyond 640 x 480 that picture is of the size over the scale, drawn larger.
TEST_F(Export, AnotherSizeDrawsTheViewShownAsAWindowOfThatSize) {
    TChildGraphWindow& w = Open();
    Probe(w).View = {0.5, 0.5, 3.5, 3.5};
    w.UpdateScales(300, 200);
    TExportUser choice = Choosing(Dir.Path("autre.png"));
    choice.Size = QSize(500, 350);
    Run(w, choice);
    choice = Choosing(Dir.Path("grand.wmf"));
    choice.Size = QSize(1280, 960);
    Run(w, choice);

    TTestClient::SetClientSize(w, 500, 350);
    w.UpdateScales(500, 350);
    EXPECT_EQ(QImage(Dir.Path("autre.png")).convertToFormat(QImage::Format_RGB32), Screen(w));
    TTestClient::SetClientSize(w, 640, 480);
    w.UpdateScales(640, 480);
    w.Dispatch(TEventKey::Command(CM_EDITCOPY));
    const QByteArray copy = FileContent(Dir.Path("z$$$$$.WMF"));
    const QByteArray large = FileContent(Dir.Path("grand.wmf"));
    ASSERT_EQ(large.size(), copy.size());
    EXPECT_EQ(large.mid(22), copy.mid(22)) << "the records of the 640 x 480 window";
    EXPECT_EQ(large.mid(14, 2), QByteArray("\x30\x00", 2)) << "48 units to the inch";
}

TEST_F(Export, ANameWithoutExtensionTakesTheChosenFiltersExtension) {
    TChildGraphWindow& w = Open();
    TExportUser choice = Choosing(Dir.Path("courbe"));
    choice.Filter = QStringLiteral("Dessins SVG (*.svg)");
    const TExportUser user = Run(w, choice);
    EXPECT_TRUE(user.Boxes.empty());
    EXPECT_TRUE(QSvgRenderer(Dir.Path("courbe.svg")).isValid());
    EXPECT_EQ(Dir.Entries(), QStringList{"courbe.svg"});
}

TEST_F(Export, AnUnknownExtensionIsRefusedAndNothingIsWritten) {
    TChildGraphWindow& w = Open();
    for (const char* name : {"courbe.bmp", "courbe.png.txt"}) {
        const TExportUser user = Run(w, Dir.Path(name));
        ASSERT_EQ(user.Boxes.size(), 1u) << name;
        EXPECT_EQ(user.Boxes[0].Text, QStringLiteral("Type d'image inconnu pour le fichier ") +
                                          Dir.Path(name) +
                                          QStringLiteral(" : choisir .png, .svg, .pdf ou .wmf"));
        EXPECT_EQ(user.Boxes[0].Title, QString::fromUtf8("Erreur d'écriture"));
        EXPECT_TRUE(Dir.Entries().isEmpty()) << name;
    }
}

// The directory goes while the dialog is open: the write fails, says why as the copy does, and
// leaves nothing behind.
TEST_F(Export, AFileThatCannotBeWrittenIsReported) {
    TChildGraphWindow& w = Open();
    ASSERT_TRUE(QDir(Dir.Path("")).mkdir("gone"));
    const QString path = Dir.Path("gone/courbe.pdf");
    TExportUser choice = Choosing(path);
    choice.BeforeAccept = [&] { QDir(Dir.Path("")).rmdir("gone"); };
    const TExportUser user = Run(w, choice);
    ASSERT_EQ(user.Boxes.size(), 1u);
    EXPECT_EQ(user.Boxes[0].Text, QString::fromUtf8("Impossible d'écrire le fichier ") + path +
                                      QString::fromUtf8(" : le répertoire n'existe pas"));
    EXPECT_EQ(user.Boxes[0].Title, QString::fromUtf8("Erreur d'écriture"));
    EXPECT_TRUE(Dir.Entries().isEmpty());
}

TEST_F(Export, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    TChildGraphWindow& w = Open();
    const QString path = Dir.Path("courbe.png");
    WritePrevious(path);
    RefuseToReplace(w, path);
    EXPECT_EQ(FileContent(path), QByteArray("previous"));

    const TExportUser user = Run(w, path);
    EXPECT_EQ(user.Boxes.size(), 1u);
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Screen(w));
    EXPECT_EQ(Dir.Entries(), QStringList{"courbe.png"}) << "nothing left beside it";
}

// A link that leads nowhere is a name taken all the same: it is asked about like a file, and
// replaced itself, never written through.
TEST_F(Export, ADanglingLinkIsReplacedOnlyWhenTheUserAgrees) {
    TChildGraphWindow& w = Open();
    const QString path = Dir.Path("courbe.svg");
    const QString missing = Dir.Path("missing.svg");
    ASSERT_TRUE(QFile::link(missing, path));
    RefuseToReplace(w, path);
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), missing) << "the link stays as it was";

    const TExportUser user = Run(w, path);
    EXPECT_EQ(user.Boxes.size(), 1u);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(QSvgRenderer(path).isValid());
    EXPECT_EQ(Dir.Entries(), QStringList{"courbe.svg"}) << "nothing made at the link's target";
}

TEST(ExportNames, TheExtensionGivesTheFormatInAnyCase) {
    const std::pair<const char*, std::optional<TPictureFormat>> cases[] = {
        {"a.png", TPictureFormat::Png},
        {"dir/a.SVG", TPictureFormat::Svg},
        {"a.b.Pdf", TPictureFormat::Pdf},
        {"a.wmf", TPictureFormat::Wmf},
        {"a", std::nullopt},
        {"a.png/b", std::nullopt},
        {"a.jpg", std::nullopt},
        {"a.", std::nullopt},
    };
    for (const auto& [name, format] : cases) {
        EXPECT_EQ(PictureFormatOf(name), format) << name;
    }
}

}  // namespace

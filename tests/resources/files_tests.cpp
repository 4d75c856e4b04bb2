// The compiled-in files: every icon and tool-bar glyph is a valid SVG picture of its design size,
// and the help pages load with every link leading somewhere.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/Resources.h"

namespace {

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "resources_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

struct PictureCase {
    std::string Name;  // resource name or command id
    std::string Path;
    int DesignSize;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.Name << " " << c.Path;
}

std::vector<PictureCase> Pictures() {
    std::vector<PictureCase> cases;
    for (const auto& icon : ProgramResources().Icons) {
        cases.push_back({icon.Name, icon.Path, 32});
    }
    for (const auto& glyph : ProgramResources().Bitmaps) {
        cases.push_back({"glyph_" + std::to_string(glyph.Id), glyph.Path, 20});
    }
    return cases;
}

QImage Render(const QString& path, int size) {
    QSvgRenderer renderer(path);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

class Picture : public testing::TestWithParam<PictureCase> {
  protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(Picture, IsAValidSvgOfItsDesignSize) {
    const PictureCase& c = GetParam();
    const QString path = QString::fromStdString(c.Path);
    ASSERT_TRUE(path.startsWith(":/"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.Path;

    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid()) << c.Path;
    EXPECT_EQ(renderer.defaultSize(), QSize(c.DesignSize, c.DesignSize));

    const QImage image = Render(path, c.DesignSize);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GE(colours.size(), 3u) << "the picture is blank or flat";
}

INSTANTIATE_TEST_SUITE_P(resources, Picture, testing::ValuesIn(Pictures()),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             return info.param.Name;
                         });

// Two pictures drawn alike could not be told apart on the tool bar or in a caption.
TEST(resources, PicturesDifferFromEachOther) {
    EnsureGuiApplication();
    const std::vector<PictureCase> cases = Pictures();
    std::vector<QImage> images;
    for (const auto& c : cases) {
        images.push_back(Render(QString::fromStdString(c.Path), c.DesignSize));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        for (size_t j = i + 1; j < cases.size(); ++j) {
            EXPECT_NE(images[i], images[j]) << cases[i].Name << " and " << cases[j].Name;
        }
    }
}

// The step window's icon is the phase-plane icon with a band of buttons along its bottom.
TEST(resources, StepIconIsPolarIconOverABand) {
    EnsureGuiApplication();
    std::map<std::string, QString> paths;
    for (const auto& icon : ProgramResources().Icons) {
        paths[icon.Name] = QString::fromUtf8(icon.Path);
    }
    ASSERT_TRUE(paths.contains("ICON_POLAR") && paths.contains("ICON_STEP"));
    const QImage polar = Render(paths["ICON_POLAR"], 32);
    const QImage step = Render(paths["ICON_STEP"], 32);
    const int band = 24;
    EXPECT_EQ(polar.copy(0, 0, 32, band), step.copy(0, 0, 32, band));
    EXPECT_NE(polar.copy(0, band, 32, 32 - band), step.copy(0, band, 32, 32 - band));
}

struct Link {
    QString Href;
    QString Text;
};

struct HelpPage {
    QString Title;
    std::set<QString> Anchors;
    std::vector<Link> Links;
};

// Loads a page the way a rich-text viewer does; the pages must be UTF-8 throughout.
bool LoadHelpPage(const QString& path, HelpPage& page, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot open " + path;
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString html = decoder(bytes);
    if (decoder.hasError()) {
        error = path + " is not UTF-8";
        return false;
    }
    if (html.contains("<script", Qt::CaseInsensitive) ||
        html.contains("<img", Qt::CaseInsensitive)) {
        error = path + " needs more than rich text";
        return false;
    }
    QTextDocument doc;
    doc.setHtml(html);
    page.Title = doc.metaInformation(QTextDocument::DocumentTitle);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames()) {
                page.Anchors.insert(name);
            }
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                page.Links.push_back({format.anchorHref(), it.fragment().text()});
            }
        }
    }
    return true;
}

const char* const HelpPages[] = {":/help/index.html", ":/help/using.html"};

class Help : public testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        EnsureGuiApplication();
        // The help pages are named by path, not through the resource set.
        InitProgramResources();
    }
};

TEST_P(Help, PageLoadsAndEveryLinkLeadsToAnAnchor) {
    const QString path = GetParam();
    HelpPage page;
    QString error;
    ASSERT_TRUE(LoadHelpPage(path, page, error)) << error.toStdString();
    EXPECT_FALSE(page.Title.isEmpty());
    EXPECT_FALSE(page.Links.empty());

    const QUrl base("qrc" + path);
    for (const Link& link : page.Links) {
        SCOPED_TRACE(link.Href.toStdString());
        const QUrl target = base.resolved(QUrl(link.Href));
        ASSERT_EQ(target.scheme(), "qrc") << "links stay inside the help";
        HelpPage targetPage;
        if (target.path() == base.path()) {
            targetPage = page;
        } else {
            ASSERT_TRUE(LoadHelpPage(":" + target.path(), targetPage, error))
                << error.toStdString();
        }
        if (target.hasFragment()) {
            EXPECT_TRUE(targetPage.Anchors.contains(target.fragment()))
                << "no anchor for \"" << link.Text.toStdString() << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(resources, Help, testing::ValuesIn(HelpPages),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "index" : "using");
                         });

// Every section of the index page is linked from somewhere in it, the contents at least.
TEST(resources, HelpIndexLinksToEverySection) {
    EnsureGuiApplication();
    InitProgramResources();
    HelpPage page;
    QString error;
    ASSERT_TRUE(LoadHelpPage(":/help/index.html", page, error)) << error.toStdString();
    std::set<QString> linked;
    for (const Link& link : page.Links) {
        if (link.Href.startsWith('#')) {
            linked.insert(link.Href.mid(1));
        }
    }
    for (const QString& anchor : page.Anchors) {
        if (anchor != "sommaire") {
            EXPECT_TRUE(linked.contains(anchor)) << anchor.toStdString();
        }
    }
}

// Every section of the index page can be reached from its contents: a section is linked from
// the contents, or lies inside a section that is; a heading without an anchor has every
// subsection linked.
TEST(resources, HelpContentsReachEverySection) {
    InitProgramResources();
    QFile file(":/help/index.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    const qsizetype start = html.indexOf("Sommaire :");
    const qsizetype end = html.indexOf("<h2", start);
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start);
    std::set<QString> contents;
    const QRegularExpression link(R"re(<a href="#([^"]+)")re");
    for (const auto& m : link.globalMatch(html.mid(start, end - start))) {
        contents.insert(m.captured(1));
    }
    const QRegularExpression heading(R"re(<h([23])>(?:<a name="([^"]+)">)?([^<]*))re");
    bool sectionLinked = false;  // the section the current subsections belong to
    int sections = 0;
    for (const auto& m : heading.globalMatch(html.mid(end))) {
        const QString name = m.captured(2);
        SCOPED_TRACE(m.captured(3).toStdString());
        ++sections;
        if (m.captured(1) == "2") {
            sectionLinked = contents.contains(name);
            EXPECT_TRUE(sectionLinked || name.isEmpty()) << "no entry for " << name.toStdString();
        } else {
            EXPECT_TRUE(sectionLinked || contents.contains(name))
                << "no way to " << name.toStdString();
        }
    }
    EXPECT_GT(sections, 20);
}

}  // namespace

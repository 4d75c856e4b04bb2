// The command line of --export, read into a request or refused with its French reason, and the
// names of the files of the pictures of several columns.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExportArguments.h"

namespace {

using Line = std::vector<std::string>;

TEST(ExportArguments, AGoodLineGivesItsRequest) {
    struct TCase {
        Line Arguments;
        int Width, Height;
        std::vector<std::string> Columns;
        bool Legend = false, Grid = false;
        std::optional<double> Scale = std::nullopt;
    };
    const TCase cases[] = {
        {{"--export", "out.png", "d.txt"}, 640, 480, {}},
        {{"d.txt", "--export", "out.PDF"}, 640, 480, {}},
        {{"--size", "1x1", "--export", "dir/out.svg", "d.txt"}, 1, 1, {}},
        {{"--export", "out.wmf", "--size", "10000x10000", "d.txt"}, 10000, 10000, {}},
        {{"--export", "o.png", "--columns", "a,b b,/c", "d.txt"}, 640, 480, {"a", "b b", "/c"}},
        {{"--export", "o.png", "--columns", "--size", "d.txt"}, 640, 480, {"--size"}},
        // A name with a comma stands alone after --column; the names keep the order given.
        {{"--column", "a,b", "--export", "o.png", "--columns", "c,d", "--column", "--size", "d.txt",
          "--column", "a,b"},
         640,
         480,
         {"a,b", "c", "d", "--size", "a,b"}},
        {{"--legend", "--export", "o.png", "d.txt"}, 640, 480, {}, true, false},
        {{"--export", "o.png", "d.txt", "--grid", "--legend"}, 640, 480, {}, true, true},
        {{"--export", "o.png", "--columns", "--grid", "d.txt"}, 640, 480, {"--grid"}},
        {{"--scale", "2.5", "--export", "o.png", "--size", "2000x1500", "d.txt"},
         2000,
         1500,
         {},
         false,
         false,
         2.5},
        {{"--export", "o.svg", "--scale", "1", "d.txt"}, 640, 480, {}, false, false, 1},
        {{"--export", "o.svg", "d.txt", "--scale", "20.000"}, 640, 480, {}, false, false, 20},
        {{"--export", "o.pdf", "--scale", "01.25", "--grid", "d.txt"},
         640,
         480,
         {},
         false,
         true,
         1.25},
    };
    for (const TCase& c : cases) {
        Line line{"plotix"};
        line.insert(line.end(), c.Arguments.begin(), c.Arguments.end());
        TExportRequest request;
        std::string error, caption;
        ASSERT_TRUE(ParseExportRequest(line, request, error, caption)) << error;
        EXPECT_EQ(request.DataFile, "d.txt");
        EXPECT_EQ(request.Width, c.Width);
        EXPECT_EQ(request.Height, c.Height);
        EXPECT_EQ(request.Columns, c.Columns);
        EXPECT_EQ(request.Legend, c.Legend);
        EXPECT_EQ(request.Grid, c.Grid);
        EXPECT_EQ(request.Scale, c.Scale);
        EXPECT_EQ(StartModeOf(line), TStartMode::Export);
    }
}

TEST(ExportArguments, TheReadingOptionsSayHowToReadTheFile) {
    TExportRequest request;
    std::string error, caption;
    ASSERT_TRUE(ParseExportRequest({"plotix", "--separator", ";", "--export", "o.png", "d.txt",
                                    "--decimal", ",", "--header-line", "0"},
                                   request, error, caption))
        << error;
    EXPECT_EQ(request.DataFile, "d.txt");
    EXPECT_EQ(request.Output, "o.png");
    EXPECT_EQ(request.Dialect, (TDialectChoice{';', ',', 0}));
    // An option's value is the option's, even when it reads as a reading option.
    ASSERT_TRUE(
        ParseExportRequest({"plotix", "--column", "--header-line", "--export", "o.png", "d.txt"},
                           request, error, caption))
        << error;
    EXPECT_EQ(request.Columns, std::vector<std::string>{"--header-line"});
    EXPECT_FALSE(request.Dialect.Any());
}

TEST(ExportArguments, ABadLineIsRefusedWithItsReason) {
    const std::string sizes = " (LARGEURxHAUTEUR, de 1 à 10000 pixels)";
    const std::pair<Line, std::string> cases[] = {
        {{"--export", "o.png"}, "Pas assez d'arguments en ligne de commande"},
        {{"--export", "o.png", "a.txt", "b.txt"}, "Pas assez d'arguments en ligne de commande"},
        {{"d.txt", "--export"}, "Valeur manquante après --export"},
        {{"--export", "o.png", "d.txt", "--size"}, "Valeur manquante après --size"},
        {{"--export", "o.png", "--export", "p.png", "d.txt"}, "Option donnée deux fois : --export"},
        {{"--export", "o.png", "--grid", "d.txt", "--grid"}, "Option donnée deux fois : --grid"},
        {{"--export", "o.png", "--legende", "d.txt"}, "Option inconnue : --legende"},
        {{"--export", "o.png", "--sise", "3x3", "d.txt"}, "Option inconnue : --sise"},
        {{"--export", "o.bmp", "d.txt"},
         "Type d'image inconnu pour le fichier o.bmp : choisir .png, .svg, .pdf ou .wmf"},
        {{"--export", "png", "d.txt"},
         "Type d'image inconnu pour le fichier png : choisir .png, .svg, .pdf ou .wmf"},
        {{"--export", "o.png", "--columns", "a,,b", "d.txt"},
         "Nom de colonne vide dans la liste : a,,b"},
        {{"--export", "o.png", "--columns", "a,", "d.txt"},
         "Nom de colonne vide dans la liste : a,"},
        {{"--export", "o.png", "--columns", "", "d.txt"}, "Nom de colonne vide dans la liste : "},
        {{"--export", "o.png", "--column", "", "d.txt"}, "Nom de colonne vide après --column"},
        {{"--export", "o.png", "d.txt", "--column"}, "Valeur manquante après --column"},
        {{"--export", "o.png", "--columns", "a", "--columns", "b", "d.txt"},
         "Option donnée deux fois : --columns"},
        {{"--export", "o.png", "--scale", "2", "--scale", "2", "d.txt"},
         "Option donnée deux fois : --scale"},
        {{"--export", "o.png", "d.txt", "--scale"}, "Valeur manquante après --scale"},
        {{"--export", "o.png", "--separator", "::", "d.txt"},
         "Séparateur incorrect : :: (« , », « ; », « | », « tab » ou « blanc »)"},
        {{"--export", "o.png", "d.txt", "--header-line"}, "Valeur manquante après --header-line"},
        {{"--export", "o.png", "--separator", ",", "--decimal", ",", "d.txt"},
         "Le séparateur et la décimale ne peuvent être le même caractère"},
    };
    for (const auto& [arguments, reason] : cases) {
        Line line{"plotix"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        TExportRequest request;
        std::string error, caption;
        EXPECT_FALSE(ParseExportRequest(line, request, error, caption)) << reason;
        EXPECT_EQ(error, reason);
        EXPECT_EQ(caption, "Erreur d'appel");
    }
    for (const char* size :
         {"0x480", "640x0", "10001x480", "640x10001", "640", "640x", "x480", "+640x480", "-640x480",
          "640X480", " 640x480", "640x480 ", "6.4x480", "99999999999999999999x1", "640x480x2"}) {
        TExportRequest request;
        std::string error, caption;
        EXPECT_FALSE(ParseExportRequest({"plotix", "--export", "o.png", "--size", size, "d.txt"},
                                        request, error, caption))
            << size;
        EXPECT_EQ(error, "Taille incorrecte : " + std::string(size) + sizes);
    }
    for (const char* scale : {"0", "0.99", "20.01", "21", "-2", "+2", "2,5", "1e1", "inf", "nan",
                              ".5", "2.", "2..5", "", " 2", "2 ", "2x", "0x2", "1.5.1"}) {
        TExportRequest request;
        std::string error, caption;
        EXPECT_FALSE(ParseExportRequest({"plotix", "--export", "o.png", "--scale", scale, "d.txt"},
                                        request, error, caption))
            << scale;
        EXPECT_EQ(error, "Échelle incorrecte : " + std::string(scale) +
                             " (un nombre de 1 à 20, comme 2 ou 2.5)");
    }
}

TEST(ExportArguments, HelpAndVersionComeBeforeExport) {
    const std::pair<Line, TStartMode> cases[] = {
        {{"plotix", "--export", "o.png", "--help"}, TStartMode::Help},
        {{"plotix", "--version", "--export", "o.png"}, TStartMode::Version},
        {{"plotix", "./--export", "o.png"}, TStartMode::Plot},
    };
    for (const auto& [line, mode] : cases) {
        EXPECT_EQ(StartModeOf(line), mode) << line[1];
    }
}

using Names = std::vector<std::string>;

// The position of the picture's column as the name `file` gives it, `stem` being OUT's part
// (shortened or not) in the run's names: the digits between its dash and the next.
std::string PositionIn(const std::string& file, const std::string& stem) {
    const std::string rest = file.substr(stem.size() + 1);
    return rest.substr(0, rest.find('-'));
}

// Every name carries its column's position, so that duplicate and look-alike names still give
// one file each, none of which can be read as another column's; whatever the names, each file
// lies in OUT's directory.
TEST(ExportArguments, EachPictureIsNamedByItsColumnsPositionAndName) {
    struct TCase {
        std::string Output;
        Names Columns;  // time first
        Names Files;
    };
    const TCase cases[] = {
        {"out.png", {"t"}, {}},
        {"out.png", {"t", "Vitesse"}, {"out.png"}},
        {"out.png", {"t", "../x"}, {"out.png"}},
        {"out.png", {"t", "Vitesse", "Position"}, {"out-1-Vitesse.png", "out-2-Position.png"}},
        {"dir/out.v2.svg", {"t", "a", "b"}, {"dir/out.v2-1-a.svg", "dir/out.v2-2-b.svg"}},
        {"a.b/out.pdf", {"t", "x", "y"}, {"a.b/out-1-x.pdf", "a.b/out-2-y.pdf"}},
        {"d/o.PNG",
         {"t", "../../etc", "/abs", "..", "a\nb\x7f"},
         {"d/o-1-.._.._etc.PNG", "d/o-2-_abs.PNG", "d/o-3-...PNG", "d/o-4-a_b_.PNG"}},
        // Duplicates, and names that look like another's name with a position or a number.
        {"p.png", {"t", "v", "v", "v-2"}, {"p-1-v.png", "p-2-v.png", "p-3-v-2.png"}},
        {"p.png", {"t", "2-v", "v", "1-2-v"}, {"p-1-2-v.png", "p-2-v.png", "p-3-1-2-v.png"}},
        {"o.png",
         {"t", "x", "a/b", "a_b", "x"},
         {"o-1-x.png", "o-2-a_b.png", "o-3-a_b.png", "o-4-x.png"}},
        {"o.png", {"t", "\xe9t\xe9", "y"}, {"o-1-\xe9t\xe9.png", "o-2-y.png"}},
        {"-1-.wmf", {"t", "a", "b"}, {"-1--1-a.wmf", "-1--2-b.wmf"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ColumnPictureNames(c.Output, c.Columns, 255), c.Files) << c.Output;
    }
}

// A name that would pass the directory's limit is shortened in OUT's part first, the same for
// every picture, then in the column's name, never inside a UTF-8 character; the position and the
// extension stay whole, so the names stay distinct and each reads as its own column's.
TEST(ExportArguments, LongNamesAreShortenedInOutsPartFirst) {
    const std::string longOut(250, 'o');
    std::string utf8 = "u";
    for (int i = 0; i < 200; ++i) {
        utf8 += "é";
    }
    struct TCase {
        std::string Output;
        Names Columns;
        std::size_t NameMax;
        std::size_t StemKept;  // bytes of OUT's part in every name
    };
    const TCase cases[] = {
        // OUT's part gives way to the longest column part, "-10-Position" and the extension.
        {"dir/" + longOut + ".png",
         {"t", "x", "Position", "y", "z", "a", "b", "c", "d", "e", "Position"},
         255,
         255 - 4 - 1 - std::string("10-Position").size()},
        // A column's name of 400 bytes: OUT's part keeps its first 32 bytes, the name what is left.
        {"dir/" + longOut + ".svg", {"t", std::string(400, 'y'), "x"}, 255, MinOutputPart},
        {longOut + ".pdf", {"t", utf8, utf8}, 255, MinOutputPart},
        // A file system of shorter names.
        {"o.png", {"t", std::string(300, 'y'), "x"}, 143, 1},
        {longOut + ".wmf", {"t", "x", "y"}, 143, 143 - 4 - 1 - 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Output.substr(0, 10) + " " + std::to_string(c.NameMax));
        const std::vector<std::string> files = ColumnPictureNames(c.Output, c.Columns, c.NameMax);
        ASSERT_EQ(files.size(), c.Columns.size() - 1);
        const std::size_t directory = c.Output.rfind('/') + 1;
        const std::string stem = c.Output.substr(directory, c.StemKept);
        const std::string extension = c.Output.substr(c.Output.size() - 4);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string name = files[i].substr(directory);
            EXPECT_EQ(files[i].substr(0, directory), c.Output.substr(0, directory));
            EXPECT_LE(name.size(), c.NameMax) << name;
            EXPECT_EQ(name.substr(0, stem.size() + 1), stem + "-") << name;
            EXPECT_EQ(PositionIn(name, stem), std::to_string(i + 1)) << name;
            EXPECT_EQ(name.substr(name.size() - 4), extension) << name;
            const std::string columnPart =
                name.substr(0, name.size() - 4)
                    .substr(stem.size() + 1 + std::to_string(i + 1).size() + 1);
            EXPECT_EQ(c.Columns[i + 1].rfind(columnPart, 0), 0u) << "a start of the name";
            EXPECT_TRUE(columnPart.size() == c.Columns[i + 1].size() ||
                        name.size() >= c.NameMax - 1)
                << "a name is cut only for want of room: " << name;
        }
    }
    // Cut between two characters, never inside one: "u" and 107 of the 200 "é".
    const Names columns = {"t", utf8, "x"};
    const std::vector<std::string> files = ColumnPictureNames(longOut + ".pdf", columns, 255);
    EXPECT_EQ(files[0], longOut.substr(0, 32) + "-1-" + utf8.substr(0, 1 + 2 * 107) + ".pdf");
}

}  // namespace

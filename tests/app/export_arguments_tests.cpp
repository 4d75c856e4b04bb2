// The command line of --export, read into a request or refused with its French reason, and the
// names of the files of the pictures of several columns.
#include <gtest/gtest.h>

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
    };
    const TCase cases[] = {
        {{"--export", "out.png", "d.txt"}, 640, 480, {}},
        {{"d.txt", "--export", "out.PDF"}, 640, 480, {}},
        {{"--size", "1x1", "--export", "dir/out.svg", "d.txt"}, 1, 1, {}},
        {{"--export", "out.wmf", "--size", "10000x10000", "d.txt"}, 10000, 10000, {}},
        {{"--export", "o.png", "--columns", "a,b b,/c", "d.txt"}, 640, 480, {"a", "b b", "/c"}},
        {{"--export", "o.png", "--columns", "--size", "d.txt"}, 640, 480, {"--size"}},
        {{"--legend", "--export", "o.png", "d.txt"}, 640, 480, {}, true, false},
        {{"--export", "o.png", "d.txt", "--grid", "--legend"}, 640, 480, {}, true, true},
        {{"--export", "o.png", "--columns", "--grid", "d.txt"}, 640, 480, {"--grid"}},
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
        EXPECT_EQ(StartModeOf(line), TStartMode::Export);
    }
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

// Whatever the column names, each file lies in OUT's directory under a name of its own.
TEST(ExportArguments, ColumnNamesGiveOneFileNameEachInTheOutputsDirectory) {
    // "dir/o-" and ".png" leave 194 bytes for the name: é would be cut in half.
    const std::string utf8Long = std::string(193, 'x') + "éz";
    struct TCase {
        std::string Output;
        std::vector<std::string_view> Names;
        std::vector<std::string> Files;
    };
    const TCase cases[] = {
        {"out.png", {"Vitesse"}, {"out.png"}},
        {"out.png", {"../x"}, {"out.png"}},
        {"out.png", {"Vitesse", "Position"}, {"out-Vitesse.png", "out-Position.png"}},
        {"dir/out.v2.svg", {"a", "b"}, {"dir/out.v2-a.svg", "dir/out.v2-b.svg"}},
        {"a.b/out.pdf", {"x", "y"}, {"a.b/out-x.pdf", "a.b/out-y.pdf"}},
        {"d/o.png",
         {"../../etc", "/abs", "..", "a\nb\x7f"},
         {"d/o-.._.._etc.png", "d/o-_abs.png", "d/o-...png", "d/o-a_b_.png"}},
        {"o.png",
         {"x", "x", "a/b", "a_b", "x"},
         {"o-x.png", "o-x-2.png", "o-a_b.png", "o-a_b-2.png", "o-x-3.png"}},
        {"o.png", {"\xe9t\xe9", "y"}, {"o-\xe9t\xe9.png", "o-y.png"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ColumnPictureNames(c.Output, c.Names), c.Files) << c.Output;
    }

    // Long names are shortened so that the name stays within 200 bytes, never inside a UTF-8
    // character, and stay distinct.
    const std::string longName(400, 'y');
    const std::vector<std::string> files =
        ColumnPictureNames("dir/o.png", {longName, longName, utf8Long, "z"});
    ASSERT_EQ(files.size(), 4u);
    for (const std::string& file : files) {
        ASSERT_EQ(file.rfind("dir/", 0), 0u) << file;
        const std::string name = file.substr(4);
        EXPECT_EQ(name.find('/'), std::string::npos) << file;
        EXPECT_LE(name.size(), 200u) << file;
        EXPECT_EQ(name.substr(name.size() - 4), ".png") << file;
    }
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(files[2], "dir/o-" + std::string(193, 'x') + ".png") << "é left out whole";
}

}  // namespace

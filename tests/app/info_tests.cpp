// plotix --info: how a file reads, then its columns, exactly as printed; and its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/InfoRun.h"

namespace {

struct TRun {
    int Status;
    std::string Out;
    std::string Errors;
};

std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char piece[4096];
    while (const std::size_t got = std::fread(piece, 1, sizeof piece, file)) {
        text.append(piece, got);
    }
    std::fclose(file);
    return text;
}

TRun Info(const std::vector<std::string>& arguments) {
    std::vector<std::string> commandLine = {"plotix", "--info"};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    const int status = RunInfo(commandLine, out, errors);
    return {status, Contents(out), Contents(errors)};
}

const std::string kHeading = "colonne\ttype\tvaleurs\tmanquantes\tmin\tmax\n";

TEST(Info, SaysHowEachFileReads) {
    TDataDir dir;
    const struct {
        const char* What;
        std::string Bytes;
        std::vector<std::string> Options;
        std::string Out;
    } cases[] = {
        {"the original format",
         "t x\n0 1.5\n0.1 -2e-3\n0.2 7\n",
         {},
         "# format : d'origine (noms sur la première ligne, nombres séparés par des blancs)\n" +
             kHeading + "t\tnombre\t3\t0\t0\t0.2\nx\tnombre\t3\t0\t-0.002\t7\n"},
        {"a logger's semicolon file",
         "Relevé\nappareil 12\nDate;Time;Global_active_power;status\n"
         "16/12/2006;17:24:00;4,216;ok\n16/12/2006;17:25:00;?;ok\n30/04/2007;17:37:00;0,138;ok\n",
         {},
         "# format : séparateur « ; », décimale « , », en-tête ligne 3, 2 lignes ignorées "
         "avant l'en-tête\n" +
             kHeading +
             "Date Time\tdate\t3\t0\t2006-12-16T17:24:00\t2007-04-30T17:37:00\n"
             "Global_active_power\tnombre\t2\t1\t0.138\t4.216\n"
             "status\ttexte\t3\t0\t-\t-\n"},
        {"offsets, units, quotes and a footer",
         "\"t\",\"T\",\"n\"\n\"\",\"°C\",\"-\"\n"
         "2026-01-01T10:00:00.5+02:00,1,\"\"\n2026-01-01T09:00:01Z,2,\"3\"\nFin\n",
         {},
         "# format : séparateur « , », décimale « . », champs entre guillemets, en-tête "
         "ligne 1, unités ligne 2, ligne 5 ignorée en fin de fichier\n" +
             kHeading +
             "t\tdate\t2\t0\t2026-01-01T10:00:00.5+02:00\t2026-01-01T11:00:01.0+02:00\n"
             "T (°C)\tnombre\t2\t0\t1\t2\nn\tnombre\t1\t1\t3\t3\n"},
        {"no header, tabs, forced",
         "1\t2\n3\tNA\n",
         {"--separator", "tab", "--header-line", "0"},
         "# format : séparateur « tabulation », décimale « . », sans en-tête\n" + kHeading +
             "Colonne 1\tnombre\t2\t0\t1\t3\nColonne 2\tnombre\t1\t1\t2\t2\n"},
        // Control bytes in a name are written out, so that the terminal shows them as text.
        {"a name with a control byte",
         "a\x1B[2Jb;c\n1;\n",
         {},
         "# format : séparateur « ; », décimale « . », en-tête ligne 1\n" + kHeading +
             "a\\x1B[2Jb\tnombre\t1\t0\t1\t1\nc\tnombre\t0\t1\t-\t-\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> arguments = c.Options;
        arguments.push_back(dir.Write("data.txt", c.Bytes));
        const TRun run = Info(arguments);
        EXPECT_EQ(run.Status, 0) << run.Errors;
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_EQ(run.Errors, "");
    }
}

TEST(Info, RefusalsGoToStandardErrorWithStatusOne) {
    TDataDir dir;
    const std::string bad = dir.Write("bad.csv", "t,x\n0,1\n1,1.2.3\n2,3\n");
    const std::string missing = dir.PathOf("absent.csv");
    const struct {
        const char* What;
        std::vector<std::string> Arguments;
        std::string Errors;
    } cases[] = {
        {"a value that does not read",
         {bad},
         "Erreur de lecture: Mauvais format du fichier " + bad +
             "\nligne 3, colonne « x » : « 1.2.3 »\n"
             "line 3, column \"x\": \"1.2.3\" is not a number\n"},
        {"a missing file",
         {missing},
         "Erreur de lecture: Fichier " + missing + " introuvable\n\"" + missing +
             "\": No such file or directory\n"},
        {"no file", {}, "Erreur d'appel: Pas assez d'arguments en ligne de commande\n"},
        {"two files", {bad, bad}, "Erreur d'appel: Pas assez d'arguments en ligne de commande\n"},
        {"an unknown option", {"--size", bad}, "Erreur d'appel: Option inconnue : --size\n"},
        {"a wrong decimal mark",
         {"--decimal", ";", bad},
         "Erreur d'appel: Décimale incorrecte : ; (« . » ou « , »)\n"},
        {"a wrong header line",
         {"--header-line", "-1", bad},
         "Erreur d'appel: Ligne d'en-tête incorrecte : -1 (un numéro de ligne, 0 pour aucune)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TRun run = Info(c.Arguments);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Errors, c.Errors);
    }
}

}  // namespace

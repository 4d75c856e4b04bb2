// plotix --export in process: which files a run writes, what it refuses to replace, what it
// prints, and what a run that fails leaves behind. Each test runs in a temporary current
// directory; names are relative to it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "TestFiles.h"
#include "app/ExportRun.h"

namespace {

// What the run writes to one of the standard streams, kept in a file for the object's lifetime.
class TCaught {
  public:
    explicit TCaught(std::FILE* stream) : Stream(stream), File(std::tmpfile()) {
        std::fflush(Stream);
        Saved = ::dup(::fileno(Stream));
        ::dup2(::fileno(File), ::fileno(Stream));
    }
    ~TCaught() {
        std::fflush(Stream);
        ::dup2(Saved, ::fileno(Stream));
        ::close(Saved);
        std::fclose(File);
    }
    TCaught(const TCaught&) = delete;
    TCaught& operator=(const TCaught&) = delete;

    std::string Text() {
        std::fflush(Stream);
        std::string text;
        std::rewind(File);
        for (int c; (c = std::fgetc(File)) != EOF;) {
            text.push_back(char(c));
        }
        return text;
    }

  private:
    std::FILE* Stream;
    std::FILE* File;
    int Saved;
};

struct TRun {
    int Status;
    std::string Out, Err;
};

TRun Export(const std::string& output, const std::string& data,
            std::vector<std::string> columns = {}, int width = 64, int height = 48) {
    TExportRequest request;
    request.Output = output;
    request.DataFile = data;
    request.Columns = std::move(columns);
    request.Width = width;
    request.Height = height;
    TCaught out(stdout), err(stderr);
    const int status = RunExport(request);
    return {status, out.Text(), err.Text()};
}

void Write(const std::string& name, const std::string& bytes) {
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qsizetype(bytes.size()));
}

std::string Content(const std::string& name) {
    return FileContent(QString::fromStdString(name)).toStdString();
}

const std::string TwoCurves = "t x y\n0 1 2\n1 3 1\n";
const std::string OneCurve = "t x\n0 1\n1 3\n";

// No picture replaces the file it is drawn from, whatever name leads to it; the run says so and
// writes nothing at all.
TEST(ExportPolicy, APictureNeverReplacesTheDataFile) {
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        std::string Output, Data;
        std::vector<std::string> Columns;
        std::string Named;  // the data file's name in the message
    };
    const TCase cases[] = {
        {"the data file itself",
         [] { Write("run.svg", OneCurve); },
         "run.svg",
         "run.svg",
         {},
         "run.svg"},
        {"through another spelling",
         [] { Write("run.svg", OneCurve); },
         "./run.svg",
         "run.svg",
         {},
         "run.svg"},
        {"the picture of one column of several",
         [] { Write("o-1-x.png", TwoCurves); },
         "o.png",
         "o-1-x.png",
         {},
         "o-1-x.png"},
        {"--columns", [] { Write("m.wmf", TwoCurves); }, "m.wmf", "m.wmf", {"x", "y"}, "m.wmf"},
        {"read through a link",
         [] {
             Write("run.svg", OneCurve);
             ASSERT_EQ(::symlink("run.svg", "link.txt"), 0);
         },
         "run.svg",
         "link.txt",
         {},
         "link.txt"},
        {"a hard link of the data file",
         [] {
             Write("d.txt", TwoCurves);
             ASSERT_EQ(::link("d.txt", "o-2-y.png"), 0);
         },
         "o.png",
         "d.txt",
         {},
         "d.txt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchDir dir;
        c.Prepare();
        const QStringList before = dir.Entries();
        const std::string data = Content(c.Data);
        const TRun run = Export(c.Output, c.Data, c.Columns);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("Erreur d'appel: L'image "), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find(" remplacerait le fichier de données " + c.Named +
                               " : aucune image n'est écrite\n"),
                  std::string::npos)
            << run.Err;
        EXPECT_EQ(Content(c.Data), data);
        EXPECT_EQ(dir.Entries(), before) << "nothing written, nothing left";
    }

    // A link where a picture goes is replaced itself: what it leads to, the data file here,
    // stays as it is.
    TScratchDir dir;
    Write("d.txt", OneCurve);
    ASSERT_EQ(::symlink("d.txt", "p.png"), 0);
    const TRun run = Export("p.png", "d.txt");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Content("d.txt"), OneCurve);
    EXPECT_EQ(Content("p.png").substr(1, 3), "PNG");
}

// The files written are printed, one per line, in the columns' order, once all are in place.
TEST(ExportPolicy, TheFilesWrittenArePrintedOnePerLine) {
    TScratchDir dir;
    Write("d.txt", "t v v v-2 a\\b\n0 1 2 3 4\n1 2 3 4 5\n");
    TRun run = Export("p.svg", "d.txt");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "p-1-v.svg\np-2-v.svg\np-3-v-2.svg\np-4-a\\b.svg\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(dir.Entries(),
              (QStringList{"d.txt", "p-1-v.svg", "p-2-v.svg", "p-3-v-2.svg", "p-4-a\\b.svg"}));

    run = Export("m.svg", "d.txt", {"v-2", "a\\b"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "m.svg\n");
}

// A picture that cannot be written stops the run before any is put in place: the files already
// there keep their content, and no temporary file is left.
TEST(ExportPolicy, ARunThatFailsLeavesEveryFileAsItWas) {
    TScratchDir dir;
    Write("d.txt", "t a b c\n0 1 2 3\n1 2 3 4\n");
    Write("o-1-a.png", "old a");
    Write("o-3-c.png", "old c");
    ASSERT_EQ(::mkdir("o-2-b.png", 0755), 0);
    const QStringList before = dir.Entries();
    const TRun run = Export("o.png", "d.txt");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    // The French message, the system's words for a bug report, and what became of the run.
    const std::string lines[] = {
        "Erreur d'écriture: Impossible d'écrire le fichier o-2-b.png : un répertoire porte ce "
        "nom\n",
        "o-2-b.png: ",
        "Erreur d'écriture: Aucune image n'a été écrite : les fichiers en place sont inchangés\n"};
    std::size_t at = 0;
    for (const std::string& line : lines) {
        at = run.Err.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in " << run.Err;
    }
    EXPECT_EQ(Content("o-1-a.png"), "old a");
    EXPECT_EQ(Content("o-3-c.png"), "old c");
    EXPECT_EQ(dir.Entries(), before);
}

// A replaced picture keeps the permission bits of the file it replaces.
TEST(ExportPolicy, AReplacedPictureKeepsItsMode) {
    TScratchDir dir;
    Write("d.txt", OneCurve);
    Write("priv.png", "old");
    ASSERT_EQ(::chmod("priv.png", 0600), 0);
    ASSERT_EQ(Export("priv.png", "d.txt").Status, 0);
    struct stat status {};
    ASSERT_EQ(::stat("priv.png", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(Content("priv.png").substr(1, 3), "PNG");
}

// Names up to the directory's limit are written; the columns' part of long names is kept.
TEST(ExportPolicy, LongTargetNamesAreWritten) {
    TScratchDir dir;
    Write("d.txt", OneCurve);
    Write("m.txt", TwoCurves);
    for (std::size_t length = 247; length <= 255; ++length) {
        const std::string name = std::string(length - 4, 'n') + ".svg";
        SCOPED_TRACE(length);
        EXPECT_EQ(Export(name, "d.txt").Status, 0);
        EXPECT_EQ(Export(name, "m.txt", {"x", "y"}).Status, 0) << "over the first";
        ASSERT_EQ(::unlink(name.c_str()), 0);
    }
    const std::string longOut(251, 'o');
    const TRun run = Export(longOut + ".svg", "m.txt");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string kept = longOut.substr(0, 255 - 4 - 4);
    EXPECT_EQ(run.Out, kept + "-1-x.svg\n" + kept + "-2-y.svg\n");
    EXPECT_EQ(dir.Entries().size(), 4u);
}

// --export keeps no window open, so it draws every column, past start-up's 1,000 windows.
TEST(ExportPolicy, EveryColumnOfAWideFileIsExported) {
    TScratchDir dir;
    std::string data = "t";
    for (int i = 1; i <= 1002; ++i) {
        data += " c" + std::to_string(i);
    }
    data += "\n";
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i <= 1002; ++i) {
            data += std::to_string(row + i) + " ";
        }
        data += "\n";
    }
    Write("wide.txt", data);
    const TRun run = Export("w.wmf", "wide.txt", {}, 32, 24);
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::string expected;
    for (int i = 1; i <= 1002; ++i) {
        expected += "w-" + std::to_string(i) + "-c" + std::to_string(i) + ".wmf\n";
    }
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(dir.Entries().size(), 1003u);
}

}  // namespace

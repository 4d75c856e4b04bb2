// Whole-file replacement: what the new file keeps of the one it replaces, names up to the
// directory's limit, and content that stays pending until it is committed. Each test runs in a
// temporary current directory.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "TestFiles.h"
#include "framework/FileReplace.h"

namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void WriteOld(const std::string& path, mode_t mode) {
    ASSERT_EQ(ReplaceFile(path, Bytes("old")), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Sets the process's umask for the object's lifetime.
class TUmask {
  public:
    explicit TUmask(mode_t mask) : Previous(::umask(mask)) {}
    ~TUmask() { ::umask(Previous); }

  private:
    mode_t Previous;
};

TEST(FileReplace, AReplacedFileKeepsItsModeAndANewOneTakesTheUmasks) {
    TScratchDir dir;
    const TUmask mask(022);
    for (const mode_t mode : {0600, 0640, 0604, 0700, 0444, 0000}) {
        SCOPED_TRACE(mode);
        WriteOld("priv.png", mode);
        ASSERT_EQ(ReplaceFile("priv.png", Bytes("new")), 0);
        EXPECT_EQ(StatusOf("priv.png").st_mode & 07777, mode);
        EXPECT_EQ(FileContent("priv.png"), "new");
    }
    // A file where there was none, or where a link was, is as open as the umask lets it be.
    ASSERT_EQ(::symlink("priv.png", "link.png"), 0);
    for (const char* name : {"fresh.png", "link.png"}) {
        ASSERT_EQ(ReplaceFile(name, Bytes("new")), 0);
        EXPECT_TRUE(S_ISREG(StatusOf(name).st_mode)) << name;
        EXPECT_EQ(StatusOf(name).st_mode & 07777, 0644u) << name;
    }
    EXPECT_EQ(StatusOf("priv.png").st_mode & 07777, 0000u) << "the link's target is untouched";
    const TUmask closed(077);
    ASSERT_EQ(ReplaceFile("fresh2.png", Bytes("new")), 0);
    EXPECT_EQ(StatusOf("fresh2.png").st_mode & 07777, 0600u);
}

TEST(FileReplace, AReplacedFileKeepsItsOwnerAndGroupWhereTheUserMaySetThem) {
    TScratchDir dir;
    WriteOld("shared.png", 0660);
    // The superuser may give any file to anyone; another user only to a group of theirs.
    const bool root = ::geteuid() == 0;
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    gid_t group = ::getegid();
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid()) {
            group = groups[i];
        }
    }
    const uid_t owner = root ? 4242 : ::geteuid();
    if (root) {
        group = 4243;
    }
    ASSERT_EQ(::chown("shared.png", owner, group), 0);
    ASSERT_EQ(ReplaceFile("shared.png", Bytes("new")), 0);
    EXPECT_EQ(StatusOf("shared.png").st_uid, owner);
    EXPECT_EQ(StatusOf("shared.png").st_gid, group);
    EXPECT_EQ(StatusOf("shared.png").st_mode & 07777, 0660u);
}

// The replacement is a new file: a name linked to the old one keeps the old content.
TEST(FileReplace, OtherHardLinksKeepTheOldContent) {
    TScratchDir dir;
    WriteOld("a.png", 0644);
    ASSERT_EQ(::link("a.png", "b.png"), 0);
    ASSERT_EQ(ReplaceFile("a.png", Bytes("new")), 0);
    EXPECT_EQ(FileContent("a.png"), "new");
    EXPECT_EQ(FileContent("b.png"), "old");
    EXPECT_EQ(StatusOf("b.png").st_nlink, 1u);
}

// The temporary name beside the target stays within the directory's limit: every name up to the
// limit is written, and one byte more is refused without leaving anything behind.
TEST(FileReplace, NamesUpToTheDirectorysLimitAreWritten) {
    TScratchDir dir;
    const std::size_t most = NameMaxOf("x.png");
    ASSERT_GE(most, 14u);
    for (std::size_t length = most - 9; length <= most; ++length) {
        const std::string name = std::string(length - 4, 'n') + ".png";
        SCOPED_TRACE(length);
        ASSERT_EQ(ReplaceFile(name, Bytes("new")), 0);
        EXPECT_EQ(FileContent(QString::fromStdString(name)), "new");
        ASSERT_EQ(ReplaceFile(name, Bytes("newer")), 0) << "over an existing file too";
    }
    // Two-byte characters across the cut of the temporary name.
    std::string utf8 = "u";
    while (utf8.size() + 2 <= most - 4) {
        utf8 += "é";
    }
    utf8 += ".png";
    ASSERT_EQ(ReplaceFile(utf8, Bytes("new")), 0);
    EXPECT_EQ(dir.Entries().size(), 11u) << "no temporary file is left";

    const std::string tooLong = std::string(most - 3, 'n') + ".png";
    EXPECT_EQ(ReplaceFile(tooLong, Bytes("new")), ENAMETOOLONG);
    EXPECT_EQ(dir.Entries().size(), 11u);
    EXPECT_EQ(WriteErrorText(tooLong.substr(0, 3), ENAMETOOLONG),
              QStringLiteral("Impossible d'écrire le fichier nnn : le nom est trop long"));
}

TEST(FileReplace, PendingContentTakesThePlaceOfTheFileOnlyWhenCommitted) {
    TScratchDir dir;
    WriteOld("p.png", 0600);
    {
        TPendingFile pending;
        ASSERT_EQ(pending.Write("p.png", Bytes("new")), 0);
        EXPECT_EQ(FileContent("p.png"), "old");
        EXPECT_EQ(dir.Entries().size(), 2u) << "the new content lies beside the file";
        TPendingFile moved = std::move(pending);
        EXPECT_EQ(pending.Commit(), ENOENT) << "a moved-from file has nothing to commit";
        ASSERT_EQ(moved.Commit(), 0);
        EXPECT_EQ(FileContent("p.png"), "new");
        EXPECT_EQ(FileIdentityOf("p.png", false), moved.Identity());
        EXPECT_EQ(moved.Commit(), ENOENT) << "committed once";
    }
    {
        TPendingFile dropped;
        ASSERT_EQ(dropped.Write("p.png", Bytes("dropped")), 0);
        TPendingFile discarded;
        ASSERT_EQ(discarded.Write("q.png", Bytes("dropped")), 0);
        discarded.Discard();
        EXPECT_EQ(discarded.Commit(), ENOENT);
    }
    EXPECT_EQ(FileContent("p.png"), "new");
    EXPECT_EQ(dir.Entries(), QStringList{"p.png"}) << "whatever is not committed goes";
    EXPECT_EQ(StatusOf("p.png").st_mode & 07777, 0600u);

    // Errors found before anything is written.
    ASSERT_EQ(::mkdir("d.png", 0755), 0);
    TPendingFile refused;
    EXPECT_EQ(refused.Write("d.png", Bytes("new")), EISDIR);
    EXPECT_EQ(refused.Write("", Bytes("new")), ENOENT);
    EXPECT_EQ(refused.Write("absent/x.png", Bytes("new")), ENOENT);
    EXPECT_EQ(dir.Entries(), (QStringList{"d.png", "p.png"}));
}

TEST(FileReplace, AnErrorWithNoTextOfItsOwnIsNamedByItsNumberInFrench) {
    EXPECT_EQ(
        WriteErrorText("a.png", ELOOP),
        QStringLiteral(
            "Impossible d'écrire le fichier a.png : trop de liens symboliques dans le chemin"));
    EXPECT_EQ(WriteErrorText("a.png", EXDEV),
              QStringLiteral("Impossible d'écrire le fichier a.png : erreur du système n° %1")
                  .arg(EXDEV));
}

}  // namespace

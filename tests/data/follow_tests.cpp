// Following a growing file: whatever parts a file is written in, following it gives at every step
// exactly what loading the bytes so far gives, the same store or the same error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FollowTesting.h"
#include "LoaderTesting.h"
#include "data/ByteSource.h"
#include "data/Follow.h"
#include "data/TextRules.h"

namespace {

// The image follower, its steps taking in the whole rest of the image, its loads expected to
// succeed, and the load of the image to compare with.
class TFollower : public TImageFollower {
  public:
    // Starts from nothing read.
    TFollower() = default;
    // Starts from a load of `image`, which must succeed.
    explicit TFollower(std::string_view image) { EXPECT_EQ(Reload(image), ""); }

    void Grow(std::string_view image) { EXPECT_EQ(TImageFollower::Grow(image, image.size()), ""); }

    void ExpectLoadOf(std::string_view image) const {
        const TLoadResult expected = ParseColumnTextSequential(image);
        if (expected.Status == TLoadStatus::Ok) {
            ASSERT_NE(Status, TFollowStatus::BadFormat) << Detail;
            ExpectSameResult({TLoadStatus::Ok, Store, {}}, expected);
        } else {
            EXPECT_EQ(Status, TFollowStatus::BadFormat);
            EXPECT_EQ(Detail, expected.Detail);
        }
    }
};

struct TSplitCase {
    std::string Name;
    std::string File;
};

void PrintTo(const TSplitCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.File);
}

class FollowSplit : public testing::TestWithParam<TSplitCase> {};

// The file written in three parts cut at every pair of places, followed from nothing.
TEST_P(FollowSplit, EveryTwoCutsGiveTheLoadOfEachPrefix) {
    const std::string_view file = GetParam().File;
    for (std::size_t i = 0; i <= file.size(); ++i) {
        for (std::size_t j = i; j <= file.size(); ++j) {
            SCOPED_TRACE("cut at " + std::to_string(i) + " and " + std::to_string(j));
            TFollower follower;
            for (const std::size_t size : {i, j, file.size()}) {
                follower.Grow(file.substr(0, size));
                follower.ExpectLoadOf(file.substr(0, size));
            }
            if (testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// Loaded up to every place, then followed to the end, in one part and again with nothing new.
TEST_P(FollowSplit, ALoadedPrefixFollowedToTheEndGivesTheWholeLoad) {
    const std::string_view file = GetParam().File;
    for (std::size_t k = 0; k <= file.size(); ++k) {
        SCOPED_TRACE("loaded " + std::to_string(k) + " bytes");
        if (ParseColumnTextSequential(file.substr(0, k)).Status != TLoadStatus::Ok) {
            continue;
        }
        TFollower follower(file.substr(0, k));
        for (int again = 0; again < 2; ++again) {
            follower.Grow(file);
            follower.ExpectLoadOf(file);
        }
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

// One byte at a time.
TEST_P(FollowSplit, ByteByByteGivesTheLoadOfEachPrefix) {
    const std::string_view file = GetParam().File;
    TFollower follower;
    for (std::size_t size = 0; size <= file.size() && !testing::Test::HasFailure(); ++size) {
        SCOPED_TRACE("at " + std::to_string(size));
        follower.Grow(file.substr(0, size));
        follower.ExpectLoadOf(file.substr(0, size));
    }
}

const TSplitCase kSplitCases[] = {
    {"Rows", "t x\n1 2\n3 4\n"},
    {"ShortLastRowNoLineEnd", "t x y\n1 2 3\n4 5"},
    {"CrLfPairs", "t x\r\n1.5 2\r\n-3 4e2\r\n"},
    {"CrInsideTokens", "a\n1\r2 3\r\r\n\r4"},
    {"CtrlZAppended",
     "a b\n1 2\n3 4\x1A"
     "5 6\n"},
    {"CtrlZInTheHeader",
     "a b\x1A"
     "1 2\n"},
    {"CtrlZInsideAToken",
     "a\n12\x1A"
     "34\n"},
    {"TrailingBlanks", "a b\n1 2 \t \n\n \x0B\x0C \n"},
    {"ExponentsAndSigns", "x\n1e5 -2.5e-3 +.5 7.\n"},
    {"SignedZeros", "x\n0 -0 -0 0 -0\n"},
    {"BadTokenAppended", "x y\n1 2\n3 1,5\n4 5\n"},
    {"BadTokenAfterBlankLines", "x\n1\n\n\r\nabc\n"},
    {"OutOfRange", "x\n1 1e999 2\n"},
    {"HeaderGrowing", "a bc\td\n1 2 3\n"},
    {"BlankFirstLine", "\nx y\n1 2\n"},
    {"HeaderOnly", "Temps Vitesse"},
};

INSTANTIATE_TEST_SUITE_P(dataFollow, FollowSplit, testing::ValuesIn(kSplitCases),
                         CaseName<TSplitCase>);

// The fuzz corpus and the fixtures fuzz runs found, followed as the follower's fuzz target does.
TEST(FollowFuzzFixture, FollowingInPartsGivesTheWholeLoads) {
    const std::vector<std::filesystem::path> files = FuzzInputs();
    ASSERT_GT(files.size(), 50u);
    for (const std::filesystem::path& file : files) {
        EXPECT_EQ(FollowAgainstWholeLoads(ReadWholeFile(file)), "") << file.filename();
    }
}

// The delimited reading's corpus, which the follower's fuzz target starts from too: tables of
// every dialect followed in parts.
TEST(FollowFuzzFixture, TablesFollowedInPartsGiveTheWholeLoads) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLOTIX_DATA_DELIMITED_CORPUS)) {
        EXPECT_EQ(FollowAgainstWholeLoads(ReadWholeFile(entry.path())), "")
            << entry.path().filename();
        ++files;
    }
    EXPECT_GT(files, 50u);
}

// Where the loaders say the text lies, which following goes on from: the same on every loader,
// for the fixtures and every prefix of them.
TEST_P(FollowSplit, EveryLoaderFindsTheTextWhereTheReferenceDoes) {
    const std::string_view file = GetParam().File;
    for (std::size_t size = 0; size <= file.size(); ++size) {
        const std::string_view prefix = file.substr(0, size);
        const TLoadResult expected = ParseColumnTextSequential(prefix);
        if (expected.Status != TLoadStatus::Ok) {
            continue;
        }
        for (const TEngine& engine : Engines()) {
            const TLoadResult loaded = engine.Load(prefix);
            ASSERT_EQ(loaded.Status, TLoadStatus::Ok) << engine.Name;
            EXPECT_EQ(loaded.Text, expected.Text) << engine.Name << ", " << size << " bytes";
        }
    }
}

TEST(FollowExtent, IsTheBodysStartTheTextsEndAndTheLineFeedsBetween) {
    struct TCase {
        std::string File;
        TTextExtent Text;
    };
    const TCase cases[] = {
        {"a b\n1 2\n3", {4, 9, 1}},
        {"a b", {0, 3, 0}},
        {"a\x1A\n1\n", {0, 1, 0}},
        {"a\r\n1\r\n\n2\x1A"
         "3\n",
         {3, 8, 2}},
        {"a\n\x1A", {2, 2, 0}},
    };
    for (const TCase& c : cases) {
        for (const TEngine& engine : Engines()) {
            EXPECT_EQ(engine.Load(c.File).Text, c.Text)
                << engine.Name << ", " << testing::PrintToString(c.File);
        }
    }
}

// Loads that end around the first megabyte, which the state after a load is found from in
// blocks of: a token, the header line or a Ctrl-Z across the blocks' boundary.
TEST(FollowLarge, ALoadedPrefixAcrossReadBlocksFollowsToTheWholeLoad) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const auto rowsTo = [](std::string text, std::size_t size) {
        for (std::size_t i = 0; text.size() < size; ++i) {
            text += std::to_string(i % 1000) + (i % 2 ? "\n" : " ");
        }
        return text.substr(0, size);
    };
    const TSplitCase cases[] = {
        {"token across", rowsTo("a b\n", kMiB - 4) + " 123456789\r\n7 8\n"},
        {"header across", std::string(kMiB + 1, 'n') + " b\r\n1 2 3\n"},
        {"ctrl-z after", rowsTo("a b\n", kMiB - 4) + " 12\n34\x1A 5 6"},
    };
    for (const TSplitCase& c : cases) {
        const std::string_view file = c.File;
        for (const std::size_t k : {kMiB - 1, kMiB + 1, kMiB + 3}) {
            SCOPED_TRACE(c.Name + ", loaded " + std::to_string(k) + " bytes");
            if (ParseColumnTextSequential(file.substr(0, k)).Status != TLoadStatus::Ok) {
                continue;
            }
            TFollower follower(file.substr(0, k));
            follower.Grow(file);
            follower.ExpectLoadOf(file);
            ASSERT_FALSE(testing::Test::HasFailure());
        }
    }
}

// A source that counts the bytes read from it.
class TCountingSource final : public TByteSource {
  public:
    explicit TCountingSource(std::string_view bytes) : Bytes(bytes) {}
    std::uint64_t Size() const override { return Bytes.Size(); }
    bool Read(std::uint64_t offset, std::span<char> buffer,
              std::string_view& bytes) const override {
        const bool read = Bytes.Read(offset, buffer, bytes);
        BytesRead += bytes.size();
        return read;
    }
    mutable std::uint64_t BytesRead = 0;

  private:
    TMemorySource Bytes;
};

// After a load of megabytes in parallel, following starts from the last token and the tail alone,
// however long a number may be, and goes on to the whole load.
TEST(FollowLarge, StartsFromTheLastTokenAloneAndFollowsToTheWholeLoad) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    std::string rows = "a b\r\n";
    for (std::size_t i = 0; rows.size() < 4 * kMiB; ++i) {
        rows += std::to_string(i) + (i % 2 ? "\r\n" : i % 7 ? " " : "\n\n");
    }
    // The appended "1" makes it the longest number.
    const std::string longestToken = std::string(kLongestNumber - 2, '0') + "7";
    const struct {
        std::string Name;
        std::string LastToken;
        std::string File;
    } cases[] = {
        {"short last token", "12", rows + "12"},
        {"ending in white space", "", rows + "\n"},
        {"longest last token", longestToken, rows + longestToken},
        {"longest last token with CRs", longestToken,
         rows + "\r0\r" + longestToken.substr(1) + "\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLoadResult loaded = ParseColumnText(c.File, {4, {}});
        ASSERT_EQ(loaded.Status, TLoadStatus::Ok) << loaded.Detail;
        const TCountingSource source(c.File);
        const TFollowResult start = StartFollowing(source, loaded);
        ASSERT_EQ(start.Status, TFollowStatus::Ok);
        EXPECT_EQ(start.State.Pending, c.LastToken);
        // The token read backwards in doubling steps, the head and the tail apart.
        EXPECT_LE(source.BytesRead, 2 * c.File.size() - 2 * rows.size() + 4096 + 256 + 256);

        const std::string whole = c.File + "1 2 x\n";
        TAppendedBytes appended;
        appended.FileSize = whole.size();
        appended.Offset = start.State.Consumed - start.State.Tail.size();
        appended.Bytes = whole.substr(appended.Offset);
        const TFollowResult step = ParseAppended(start.State, appended);
        const TLoadResult expected = ParseColumnTextSequential(whole);
        ASSERT_EQ(step.Status, TFollowStatus::BadFormat);
        EXPECT_EQ(step.Detail, expected.Detail);
        appended.Bytes.resize(appended.Bytes.size() - 3);
        appended.FileSize -= 3;
        const TFollowResult mended = ParseAppended(start.State, appended);
        ASSERT_EQ(mended.Status, TFollowStatus::Ok) << mended.Detail;
        TColumnStore store = loaded.Store;
        ApplyChunk(store, mended.Chunk);
        ExpectSameResult({TLoadStatus::Ok, store, {}},
                         ParseColumnTextSequential(whole.substr(0, whole.size() - 3)));
    }
}

// Long columns written in parts of random lengths, the parts cutting tokens anywhere: the
// summaries, blocks and groups built on the way agree with the load of the whole.
TEST(FollowLong, RandomPartsGiveTheWholeLoadWithExactSummaries) {
    constexpr std::size_t kRows = 2 * TDdoubleColl::kGroup + 3 * TDdoubleColl::kBlock + 17;
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted first column" : "random columns");
        TRandom random(sorted ? 11 : 12);
        std::string file = "t y\n";
        for (std::size_t row = 0; row < kRows; ++row) {
            file += (sorted ? std::to_string(row * 10) : Digits(random, 1 + Pick(random, 4))) +
                    " -" + Digits(random, 1 + Pick(random, 3)) + "." + Digits(random, 2) +
                    (Pick(random, 3) == 0 ? "\r\n" : "\n");
        }
        TFollower follower;
        for (std::size_t size = 0; size < file.size();) {
            size = std::min(file.size(), size + 1 + Pick(random, 3000));
            const std::string_view prefix = std::string_view(file).substr(0, size);
            follower.Grow(prefix);
            // A part may end on a token's sign alone, which the loader refuses too.
            ASSERT_NE(follower.Status, TFollowStatus::Rewritten);
            if (follower.Status == TFollowStatus::BadFormat) {
                follower.ExpectLoadOf(prefix);
            }
        }
        follower.ExpectLoadOf(file);
    }
}

// Real files: a load followed by appends read from the file.
class FollowFile : public testing::Test {
  protected:
    void Write(std::string_view bytes, std::ios::openmode mode = std::ios::trunc) {
        std::ofstream(Path, std::ios::binary | mode)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Reads and applies what the file holds beyond the state, in steps of at most maxBytes.
    TFollowStatus Follow(std::size_t maxBytes = kFollowReadBytes) {
        while (true) {
            const TFollowRead read = ReadAppended(Path, Followed.State, maxBytes);
            if (read.Status != TFollowStatus::Ok) {
                Detail = read.Detail;
                return read.Status;
            }
            TFollowResult step = ParseAppended(Followed.State, read.Appended);
            Detail = step.Detail;
            if (step.Status != TFollowStatus::Ok) {
                return step.Status;
            }
            ApplyChunk(Followed.Load.Store, step.Chunk);
            Followed.State = std::move(step.State);
            if (Followed.State.Consumed == read.Appended.FileSize) {
                return TFollowStatus::Ok;
            }
        }
    }

    void Start(std::string_view bytes) {
        Write(bytes);
        Followed = LoadFollowedFile(Path);
        ASSERT_EQ(Followed.Load.Status, TLoadStatus::Ok) << Followed.Load.Detail;
    }

    // Moves the file's modification time, as a write within the same second may not.
    void Touch() {
        struct stat status {};
        ASSERT_EQ(::stat(Path.c_str(), &status), 0);
        const struct timespec times[2] = {status.st_atim,
                                          {status.st_mtim.tv_sec + 1, status.st_mtim.tv_nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), times, 0), 0);
    }

    const std::string Path = WriteTempFile("");
    TFollowedLoad Followed;
    std::string Detail;
};

TEST_F(FollowFile, AppendsInSmallReadsGiveTheWholeLoad) {
    std::string file = "t x\n1 2\n3 4";
    Start(file);
    for (const std::string_view part : {"5", "6 7 8\r", "\n9 10\n1", "e3 ", "\x1A 11 12\n"}) {
        Write(part, std::ios::app);
        file += part;
        for (const std::size_t maxBytes : {std::size_t{1}, std::size_t{3}, kFollowReadBytes}) {
            // Each read size from the same start.
            const TFollowedLoad before = Followed;
            ASSERT_EQ(Follow(maxBytes), TFollowStatus::Ok) << Detail;
            ExpectSameResult(Followed.Load, ParseColumnTextSequential(file));
            if (maxBytes != kFollowReadBytes) {
                Followed = before;
            }
        }
    }
}

TEST_F(FollowFile, ABadTokenAppendedIsTheLoadersErrorAndIsMendedByMoreBytes) {
    Start("x y\n1 2\n");
    Write("3 4e", std::ios::app);
    EXPECT_EQ(Follow(), TFollowStatus::BadFormat);
    EXPECT_EQ(Detail, LoadColumnFile(Path).Detail);
    Write("+2\n", std::ios::app);
    EXPECT_EQ(Follow(), TFollowStatus::Ok) << Detail;
    ExpectSameResult(Followed.Load, LoadColumnFile(Path));
}

// Files loaded in parallel: a bad token appended has the line number of a whole load, and a
// Ctrl-Z in the loaded part, in the body or in the header, leaves all that follows it out.
TEST_F(FollowFile, AfterAParallelLoadAppendsGiveTheWholeLoad) {
    std::string rows;
    for (std::size_t i = 0; rows.size() < (std::size_t{3} << 19); ++i) {
        rows += std::to_string(i) + (i % 3 ? "\r\n" : " \n\n");
    }
    struct TCase {
        std::string Name;
        std::string Loaded;
        std::string Appended;
        bool Refused;
    };
    for (const TCase& c : {
             TCase{"bad token", "x y\r\n" + rows, "3 4\n\n5 1,5\n", true},
             TCase{"bad token after a token across the end", "x y\n" + rows + "12", "3 4 abc\n",
                   true},
             TCase{"ctrl-z in the body", "x y\n" + rows + "1\x1A" + rows, "3 1,5\n", false},
             TCase{"ctrl-z in the header", "x y\x1A\n" + rows, "1 2\n", false},
         }) {
        SCOPED_TRACE(c.Name);
        Start(c.Loaded);
        ExpectSameResult(Followed.Load, LoadColumnFileSequential(Path));
        Write(c.Appended, std::ios::app);
        const TLoadResult whole = LoadColumnFileSequential(Path);
        if (c.Refused) {
            EXPECT_EQ(Follow(), TFollowStatus::BadFormat);
            EXPECT_EQ(Detail, whole.Detail);
        } else {
            EXPECT_EQ(Follow(), TFollowStatus::Ok) << Detail;
            ExpectSameResult(Followed.Load, whole);
        }
    }
}

TEST_F(FollowFile, ARewrittenFileIsToBeLoadedAgain) {
    struct TRewrite {
        std::string Name;
        std::string Bytes;
        bool Touch;
    };
    // Longer than the tail kept of it, so that a change in its first rows lies before the tail.
    std::string rows;
    for (int i = 0; i < 100; ++i) {
        rows += "3 4\n";
    }
    const std::string start = "x y\n1 2\n" + rows;
    for (const TRewrite& rewrite : {
             TRewrite{"shorter", "x y\n1 2\n", false},
             TRewrite{"same size, other tail", "x y\n1 2\n" + rows.substr(4) + "3 5\n", false},
             TRewrite{"same size, same tail, written later", "x y\n9 2\n" + rows, true},
             TRewrite{"longer, other tail", "x y\n" + rows + "1 2\n6 7\n", false},
         }) {
        SCOPED_TRACE(rewrite.Name);
        Start(start);
        Write(rewrite.Bytes);
        if (rewrite.Touch) {
            Touch();
        }
        EXPECT_EQ(Follow(), TFollowStatus::Rewritten);
    }
}

// A file grown by a run without white space, as an extension by half a gigabyte of holes makes
// it: refused with the loader's own detail at the first step in the body, and once the header is
// longer than any taken in a header left open, however far the run goes on.
TEST_F(FollowFile, ALongRunIsRefusedOnceItIsLongerThanItMayBe) {
    const struct {
        std::string Name;
        std::string Start;
        std::size_t Steps;
        std::string Detail;
    } cases[] = {
        {"in the body", "t x\n1 2\n3", 1,
         "line 3: \"3" + Repeat("\\x00", 39) + "...\" is not a number"},
        // The step that takes "t x" past the longest header.
        {"in the header", "t x", (kLongestHeader - 3) / kFollowReadBytes + 1,
         "the header line is longer than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Start);
        std::filesystem::resize_file(Path, c.Start.size() + (std::uintmax_t{512} << 20));
        TFollowResult step;
        for (std::size_t steps = 0; steps < c.Steps; ++steps) {
            if (steps > 0) {
                ASSERT_EQ(step.Status, TFollowStatus::Ok) << step.Detail;
                Followed.State = std::move(step.State);
            }
            const TFollowRead read = ReadAppended(Path, Followed.State);
            ASSERT_EQ(read.Status, TFollowStatus::Ok) << read.Detail;
            step = ParseAppended(Followed.State, read.Appended);
        }
        ASSERT_EQ(step.Status, TFollowStatus::BadFormat);
        EXPECT_EQ(step.Detail, c.Detail);
        EXPECT_EQ(step.Detail, LoadColumnFile(Path).Detail);
    }
}

// Grown files whose tail is the one read, changed where the tail does not reach, with the same
// length: a new file renamed over the followed one, changed in the middle, and the same file
// written again, changed in the head of its body.
TEST_F(FollowFile, AChangeBeforeTheTailIsSeenInANewFileAndInTheHead) {
    std::string rows;
    for (int i = 0; i < 205; ++i) {
        rows += std::to_string(100 + i) + " 4\n";
    }
    const std::string start = "x y\n" + rows;
    const auto changed = [&](std::size_t row) {
        std::string bytes = start;
        bytes.replace(4 + row * 6, 3, "999");
        return bytes + "7 8\n";
    };
    struct TCase {
        std::string Name;
        std::string Bytes;
        bool Renamed;
    };
    for (const TCase& c : {
             TCase{"renamed over, row 100 changed", changed(100), true},
             TCase{"written in place, row 10 changed", changed(10), false},
         }) {
        SCOPED_TRACE(c.Name);
        Start(start);
        if (c.Renamed) {
            const std::string other = Path + ".new";
            std::ofstream(other, std::ios::binary) << c.Bytes;
            std::filesystem::rename(other, Path);
        } else {
            Write(c.Bytes);
        }
        EXPECT_EQ(Follow(), TFollowStatus::Rewritten);
    }
}

TEST_F(FollowFile, ARemovedFileIsNotFound) {
    Start("x\n1\n");
    std::filesystem::remove(Path);
    EXPECT_EQ(Follow(), TFollowStatus::NotFound);
    EXPECT_NE(Detail.find("No such file"), std::string::npos) << Detail;
}

}  // namespace

// The column cache: a file read through it gives what reading the file gives, whether the cache is
// written or mapped; a file changed since is read again; a damaged cache, a cache folder that
// cannot be written and a full disk fall back to reading the file.
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "CacheFuzzCheck.h"
#include "LoaderTesting.h"
#include "data/CacheFile.h"
#include "data/Follow.h"
#include "data/LoaderTuning.h"
#include "data/SystemMemory.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, std::string_view bytes,
               std::ios::openmode mode = std::ios::trunc) {
    std::ofstream(path, std::ios::binary | mode)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Rows of a time column and a noisy signal: more than two groups of summary, so that every kind
// of level is in the cache, and a last row left short.
std::string NoisyRows(std::size_t rows) {
    std::string text = "t signal\n";
    std::uint64_t state = 7;
    for (std::size_t i = 0; i < rows; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        text +=
            std::to_string(i) + " " + std::to_string(static_cast<int>(state >> 54) - 512) + "\n";
    }
    return text + "99999";
}

// A header line longer than the head the identity hashes at least.
std::string LongHeader() {
    std::string text;
    for (int i = 0; i < 9'000; ++i) {
        text += "column" + std::to_string(i) + " ";
    }
    text += "\n";
    for (int i = 0; i < 9'000; ++i) {
        text += std::to_string(i % 7) + " ";
    }
    return text;
}

// Each test's own cache folder, taking every file however small.
class TCacheFolderTest : public testing::Test {
  protected:
    TLoadOptions Options() const {
        TLoadOptions options;
        options.Cache = Settings;
        return options;
    }
    TLoadResult Load(const fs::path& path) { return LoadColumnFile(path, Options()); }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        if (fs::exists(Folder)) {
            for (const auto& entry : fs::directory_iterator(Folder)) {
                files.push_back(entry.path());
            }
        }
        return files;
    }
    fs::path OnlyCache() const {
        const std::vector<fs::path> files = Files();
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files[0];
    }

    static std::atomic<int> Count;
    const fs::path Folder = TempDirectory() / ("cache" + std::to_string(Count++));
    TCacheSettings Settings{Folder.string(), 0, std::nullopt};
};

std::atomic<int> TCacheFolderTest::Count{0};

void ExpectAllMapped(const TLoadResult& result) {
    for (const TDdoubleColl& column : result.Store.Columns) {
        EXPECT_EQ(column.IsMapped(), column.GetItemsInContainer() > 0);
    }
}

struct TRoundTripCase {
    std::string Name;
    std::function<std::string()> Bytes;
};

void PrintTo(const TRoundTripCase& c, std::ostream* out) {
    *out << c.Name;
}

std::function<std::string()> Fixture(const std::string& name) {
    return [name] { return ReadWholeFile(fs::path(PLOTIX_DATA_FIXTURES) / name); };
}

class CacheRoundTrip : public TCacheFolderTest,
                       public testing::WithParamInterface<TRoundTripCase> {};

// Written as the file loads, then mapped without parsing: the same names, values, summaries and
// text extent as reading the file, every time; a refused file leaves no cache behind.
TEST_P(CacheRoundTrip, GivesWhatReadingTheFileGives) {
    const fs::path path = WriteTempFile(GetParam().Bytes());
    const TLoadResult expected = LoadColumnFileSequential(path);
    const TLoadResult written = Load(path);
    ExpectSameResult(written, expected);
    if (expected.Status != TLoadStatus::Ok) {
        EXPECT_EQ(written.Cache, TCacheUse::None);
        EXPECT_TRUE(Files().empty());
        return;
    }
    EXPECT_EQ(written.Cache, TCacheUse::Written);
    EXPECT_EQ(written.Text, expected.Text);
    ExpectAllMapped(written);
    for (int opening = 0; opening < 2; ++opening) {
        const TLoadResult mapped = Load(path);
        EXPECT_EQ(mapped.Cache, TCacheUse::Mapped);
        ExpectSameResult(mapped, expected);
        EXPECT_EQ(mapped.Text, expected.Text);
        ExpectAllMapped(mapped);
    }
    EXPECT_EQ(Files().size(), 1u);
}

class CacheFollow : public CacheRoundTrip {};

// A mapped file followed as it grows: its columns take the appended values after their file
// pages, a last value replaced included, with summaries exact.
TEST_P(CacheFollow, FromItsCacheGivesTheWholeLoad) {
    std::string bytes = GetParam().Bytes();
    const fs::path path = WriteTempFile(bytes);
    ASSERT_EQ(Load(path).Cache, TCacheUse::Written);
    TFollowedLoad followed = LoadFollowedFile(path, Options());
    ASSERT_EQ(followed.Load.Cache, TCacheUse::Mapped);
    for (const std::string_view part : {"\n1", "2 3\n4", "e1 5 6 7 8 9 10\n", "11 12 13"}) {
        WriteFile(path, part, std::ios::app);
        bytes += part;
        const TFollowRead read = ReadAppended(path, followed.State);
        ASSERT_EQ(read.Status, TFollowStatus::Ok) << read.Detail;
        TFollowResult step = ParseAppended(followed.State, read.Appended);
        ASSERT_EQ(step.Status, TFollowStatus::Ok) << step.Detail;
        ApplyChunk(followed.Load.Store, step.Chunk);
        followed.State = std::move(step.State);
        ExpectSameResult(followed.Load, ParseColumnTextSequential(bytes));
    }
}

const TRoundTripCase kLoaded[] = {
    {"WindowsCrLf", Fixture("windows_crlf.txt")},
    {"DosCtrlZ", Fixture("dos_ctrl_z.txt")},
    {"HeaderOnly", Fixture("header_only.txt")},
    {"HeaderOnlyNoLineEnd", Fixture("header_only_no_line_end.txt")},
    {"ShortLastRow", Fixture("short_last_row.txt")},
    {"OneColumn", Fixture("one_column.txt")},
    {"ManyGroups", [] { return NoisyRows(70'000); }},
    {"LongHeader", LongHeader},
};

const TRoundTripCase kRefused[] = {
    {"Empty", Fixture("empty.txt")},
    {"DecimalComma", Fixture("decimal_comma.txt")},
    {"TwoFilesJoined", Fixture("two_files_joined.txt")},
};

INSTANTIATE_TEST_SUITE_P(dataCacheLoaded, CacheRoundTrip, testing::ValuesIn(kLoaded),
                         CaseName<TRoundTripCase>);
INSTANTIATE_TEST_SUITE_P(dataCacheRefused, CacheRoundTrip, testing::ValuesIn(kRefused),
                         CaseName<TRoundTripCase>);
INSTANTIATE_TEST_SUITE_P(dataCache, CacheFollow, testing::ValuesIn(kLoaded),
                         CaseName<TRoundTripCase>);

}  // namespace

namespace {

// The file's modification time set back to what it was, as a rewrite within the same instant
// would leave it.
class TKeptTime {
  public:
    explicit TKeptTime(const fs::path& path) : Path(path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0);
        Times[0] = status.st_atim;
        Times[1] = status.st_mtim;
    }
    ~TKeptTime() { EXPECT_EQ(::utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0); }

  private:
    fs::path Path;
    struct timespec Times[2]{};
};

// Changes one byte in place, keeping the file's size and modification time.
void Overwrite(const fs::path& path, std::uint64_t offset, char byte) {
    const TKeptTime kept(path);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.put(byte);
}

struct TChangeCase {
    std::string Name;
    std::function<void(const fs::path&)> Change;
    bool ReadAgain;
};

void PrintTo(const TChangeCase& c, std::ostream* out) {
    *out << c.Name;
}

class CacheIdentity : public TCacheFolderTest, public testing::WithParamInterface<TChangeCase> {};

// The cache is the file's as long as nothing its identity covers changed; a file changed since
// is read again, its cache replaced, and the next opening maps the new one.
TEST_P(CacheIdentity, MapsAnUnchangedFileAndReadsAChangedOneAgain) {
    // Long enough that its first and last 64 KiB are apart, with a header of one line.
    const fs::path path =
        WriteTempFile(GetParam().Name == "HeaderBeyondTheHead" ? LongHeader() : NoisyRows(40'000));
    ASSERT_EQ(Load(path).Cache, TCacheUse::Written);
    GetParam().Change(path);
    const TLoadResult again = Load(path);
    EXPECT_EQ(again.Cache, GetParam().ReadAgain ? TCacheUse::Written : TCacheUse::Mapped);
    ExpectSameResult(again, LoadColumnFileSequential(path));
    if (GetParam().ReadAgain) {
        EXPECT_EQ(Load(path).Cache, TCacheUse::Mapped);
    }
}

const TChangeCase kChanges[] = {
    {"Unchanged", [](const fs::path&) {}, false},
    {"Appended", [](const fs::path& path) { WriteFile(path, " 5\n", std::ios::app); }, true},
    {"Touched",
     [](const fs::path& path) {
         struct stat status {};
         ASSERT_EQ(::stat(path.c_str(), &status), 0);
         const struct timespec times[2] = {status.st_atim,
                                           {status.st_mtim.tv_sec, status.st_mtim.tv_nsec ^ 1}};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
     },
     true},
    {"FirstBytesRewritten", [](const fs::path& path) { Overwrite(path, 20, '7'); }, true},
    {"LastBytesRewritten",
     [](const fs::path& path) { Overwrite(path, fs::file_size(path) - 3, '7'); }, true},
    // The header line is hashed whole when it is longer than the head.
    {"HeaderBeyondTheHead", [](const fs::path& path) { Overwrite(path, 80'000, 'Z'); }, true},
    // A new inode: another file, with a cache of its own.
    {"ReplacedByACopy",
     [](const fs::path& path) {
         const fs::path copy = path.string() + ".copy";
         fs::copy_file(path, copy);
         fs::rename(copy, path);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(dataCache, CacheIdentity, testing::ValuesIn(kChanges),
                         CaseName<TChangeCase>);

// ---- Damaged caches.

// A cache file's bytes and its header, to change and write back.
struct TCacheImage {
    std::string Bytes;

    TCacheHeader Header() const {
        TCacheHeader header;
        std::memcpy(&header, Bytes.data(), sizeof header);
        return header;
    }
    void SetHeader(const TCacheHeader& header) {
        std::memcpy(Bytes.data(), &header, sizeof header);
    }
    TCacheColumn Column(std::size_t j) const {
        TCacheColumn column;
        std::memcpy(&column, Bytes.data() + sizeof(TCacheHeader) + j * sizeof column,
                    sizeof column);
        return column;
    }
    void SetColumn(std::size_t j, const TCacheColumn& column) {
        std::memcpy(Bytes.data() + sizeof(TCacheHeader) + j * sizeof column, &column,
                    sizeof column);
    }
    std::size_t LevelAt(std::size_t k) const {
        return sizeof(TCacheHeader) + Header().ColumnCount * sizeof(TCacheColumn) +
               k * sizeof(TCacheLevel);
    }
    TCacheLevel Level(std::size_t k) const {
        TCacheLevel level;
        std::memcpy(&level, Bytes.data() + LevelAt(k), sizeof level);
        return level;
    }
    void SetLevel(std::size_t k, const TCacheLevel& level) {
        std::memcpy(Bytes.data() + LevelAt(k), &level, sizeof level);
    }
    // The first level of `kind` of column j.
    std::size_t LevelOf(std::size_t j, std::uint32_t kind) const {
        std::size_t k = Column(j).FirstLevel;
        while (Level(k).Kind != kind) {
            ++k;
        }
        return k;
    }
    template <class T>
    void Change(std::size_t k, std::size_t i, const std::function<void(T&)>& change) {
        char* const at = Bytes.data() + Level(k).Offset + i * sizeof(T);
        T element;
        std::memcpy(&element, at, sizeof element);
        change(element);
        std::memcpy(at, &element, sizeof element);
    }
    // The header's hash made right again, so that the checks behind it are reached.
    void Stamp() {
        TCacheHeader header = Header();
        header.HeaderHash = CacheHeaderHash(std::string_view(Bytes).substr(0, header.HeaderBytes));
        SetHeader(header);
    }
};

// Column 1 of NoisyRows: a summary's kinds.
constexpr std::uint32_t kBlocks = static_cast<std::uint32_t>(TValueSummary::TLevelKind::Blocks);
constexpr std::uint32_t kStretches =
    static_cast<std::uint32_t>(TValueSummary::TLevelKind::Stretches);
constexpr std::uint32_t kGroups = static_cast<std::uint32_t>(TValueSummary::TLevelKind::Groups);
constexpr std::uint32_t kSpans = static_cast<std::uint32_t>(TValueSummary::TLevelKind::Spans);

struct TDamageCase {
    std::string Name;
    std::function<void(TCacheImage&)> Damage;
    std::string Why;  // what the line on standard error says
};

void PrintTo(const TDamageCase& c, std::ostream* out) {
    *out << c.Name;
}

// However a cache is damaged, the file is read again, its cache replaced, with one line on
// standard error saying what did not hold.
class TCacheDamageTest : public TCacheFolderTest {
  protected:
    void ExpectNamedAndReadAgain(const std::string& text, const TDamageCase& damage) {
        const fs::path path = WriteTempFile(text);
        ASSERT_EQ(Load(path).Cache, TCacheUse::Written);
        const fs::path cache = OnlyCache();
        TCacheImage image{ReadWholeFile(cache)};
        damage.Damage(image);
        WriteFile(cache, image.Bytes);

        testing::internal::CaptureStderr();
        const TLoadResult again = Load(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(again.Cache, TCacheUse::Written);
        ExpectSameResult(again, LoadColumnFileSequential(path));
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("is damaged ("), std::string::npos) << said;
        EXPECT_NE(said.find(damage.Why), std::string::npos) << said;
        EXPECT_EQ(Load(path).Cache, TCacheUse::Mapped);
    }
};

class CacheDamage : public TCacheDamageTest, public testing::WithParamInterface<TDamageCase> {};

TEST_P(CacheDamage, IsNamedAndTheFileReadAgain) {
    ExpectNamedAndReadAgain(NoisyRows(70'000), GetParam());
}

// Columns of no values have empty arrays, placed at the file's end; one placed past it once made
// the reader unmap the memory after the cache's mapping.
TEST_F(TCacheDamageTest, AnEmptyArrayPastTheEndIsNamed) {
    ExpectNamedAndReadAgain("t x\n", {"EmptyArrayPastTheEnd",
                                      [](TCacheImage& image) {
                                          const std::size_t k = image.LevelOf(1, kGroups);
                                          TCacheLevel level = image.Level(k);
                                          level.Offset = image.Header().FileBytes +
                                                         1024 * image.Header().PageSize;
                                          image.SetLevel(k, level);
                                          image.Stamp();
                                      },
                                      "column 1: level 6 lies outside the file or overlaps"});
}

const TDamageCase kDamages[] = {
    {"Empty", [](TCacheImage& image) { image.Bytes.clear(); }, "shorter than its header"},
    {"CutInTheHeader", [](TCacheImage& image) { image.Bytes.resize(100); },
     "shorter than its header"},
    {"CutInTheValues", [](TCacheImage& image) { image.Bytes.resize(image.Bytes.size() - 4096); },
     "bytes where its header says"},
    {"Longer", [](TCacheImage& image) { image.Bytes += std::string(4096, '\0'); },
     "bytes where its header says"},
    {"NotACache", [](TCacheImage& image) { image.Bytes[0] = 'P'; }, "not a plotix cache"},
    {"OtherByteOrder",
     [](TCacheImage& image) {
         TCacheHeader header = image.Header();
         header.ByteOrder = 0x04030201;
         image.SetHeader(header);
     },
     "written in another byte order"},
    {"OtherVersion",
     [](TCacheImage& image) {
         TCacheHeader header = image.Header();
         header.Version = kCacheVersion + 1;
         image.SetHeader(header);
         image.Stamp();
     },
     "version 3, not 2"},
    // A cache of the layout before the summary counted missing values and kept sums.
    {"OlderVersion",
     [](TCacheImage& image) {
         TCacheHeader header = image.Header();
         header.Version = kCacheVersion - 1;
         image.SetHeader(header);
         image.Stamp();
     },
     "version 1, not 2"},
    {"OtherPageSize",
     [](TCacheImage& image) {
         TCacheHeader header = image.Header();
         header.PageSize *= 4;
         image.SetHeader(header);
         image.Stamp();
     },
     "made for pages of"},
    {"NameChangedBehindTheHash",
     [](TCacheImage& image) {
         const TCacheHeader header = image.Header();
         image.Bytes[image.LevelAt(header.LevelCount)] ^= 1;
     },
     "its header does not match its hash"},
    {"TablesPastTheHeader",
     [](TCacheImage& image) {
         TCacheHeader header = image.Header();
         header.ColumnCount = header.HeaderBytes / sizeof(TCacheColumn);
         image.SetHeader(header);
         image.Stamp();
     },
     "its tables do not fit its header"},
    {"NoColumn",
     [](TCacheImage& image) {
         TCacheHeader header = image.Header();
         header.ColumnCount = 0;
         image.SetHeader(header);
         image.Stamp();
     },
     "its tables do not fit its header"},
    {"NamePastTheNames",
     [](TCacheImage& image) {
         TCacheColumn column = image.Column(1);
         column.NameBytes = image.Header().NamesBytes;
         image.SetColumn(1, column);
         image.Stamp();
     },
     "column 1: its name lies outside the names"},
    {"MoreValuesThanItsSummaryHas",
     [](TCacheImage& image) {
         TCacheLevel values = image.Level(image.Column(1).FirstLevel);
         ++values.Count;
         image.SetLevel(image.Column(1).FirstLevel, values);
         image.Stamp();
     },
     "column 1: its summary is not that of its values"},
    {"RowsOutOfTurn",
     [](TCacheImage& image) {
         TCacheLevel values = image.Level(image.Column(1).FirstLevel);
         values.Count += 2;
         image.SetLevel(image.Column(1).FirstLevel, values);
         image.Stamp();
     },
     "column 1: 70002 values after a column of 70001"},
    {"ArrayPastTheEnd",
     [](TCacheImage& image) {
         const std::size_t k = image.LevelOf(1, kGroups);
         TCacheLevel level = image.Level(k);
         level.Offset = image.Header().FileBytes;
         image.SetLevel(k, level);
         image.Stamp();
     },
     "column 1: level 6 lies outside the file or overlaps"},
    {"ArraysOverlap",
     [](TCacheImage& image) {
         const std::size_t k = image.LevelOf(1, kBlocks);
         TCacheLevel level = image.Level(k);
         level.Offset = image.Level(k - 1).Offset;
         image.SetLevel(k, level);
         image.Stamp();
     },
     "column 1: level 2 lies outside the file or overlaps"},
    {"ArrayOffThePage",
     [](TCacheImage& image) {
         const std::size_t k = image.LevelOf(0, kSpans);
         TCacheLevel level = image.Level(k);
         level.Offset += 8;
         image.SetLevel(k, level);
         image.Stamp();
     },
     "column 0: level 7 lies outside the file or overlaps"},
    {"DecreasePastTheValues",
     [](TCacheImage& image) {
         TCacheColumn column = image.Column(1);
         column.SummaryDecrease = column.SummaryCount;
         image.SetColumn(1, column);
         image.Stamp();
     },
     "column 1: its summary is not that of its values"},
    {"FromAnotherFile",
     [](TCacheImage& image) {
         TCacheHeader header = image.Header();
         ++header.Source.Inode;
         image.SetHeader(header);
         image.Stamp();
     },
     "made from another file"},
    // Behind a correct header: the arrays' own checks.
    {"NoDecreaseClaimed",
     [](TCacheImage& image) {
         TCacheColumn column = image.Column(1);
         column.SummaryDecrease = TValueSummary::kNoDecrease;
         image.SetColumn(1, column);
         image.Stamp();
     },
     "column 1: its summary does not agree with its values"},
    {"ExtremesClaimed",
     [](TCacheImage& image) {
         TCacheColumn column = image.Column(1);
         column.SummaryMax += 1;
         image.SetColumn(1, column);
         image.Stamp();
     },
     "column 1: its summary does not agree with its values"},
    {"LastStretchPointsPastTheValues",
     [](TCacheImage& image) {
         // 70,000 values: the last stretch holds 112 of them.
         image.Change<std::uint16_t>(image.LevelOf(1, kStretches), 70'000 / 128,
                                     [](std::uint16_t& entry) { entry |= 0x7f; });
     },
     "column 1: its summary does not agree with its values"},
    {"GroupChanged",
     [](TCacheImage& image) {
         image.Change<TValueRange>(image.LevelOf(1, kGroups), 1,
                                   [](TValueRange& range) { range.Min -= 1; });
     },
     "column 1: its summary does not agree with its values"},
    {"SpanChanged",
     [](TCacheImage& image) {
         image.Change<TValueRange>(image.LevelOf(0, kSpans), 0,
                                   [](TValueRange& range) { range.Max += 1; });
     },
     "column 0: its summary does not agree with its values"},
    {"ValueChangedInTheFirstBlock",
     [](TCacheImage& image) {
         image.Change<double>(image.Column(1).FirstLevel, 3, [](double& value) { value = 1e6; });
     },
     "column 1: its summary does not agree with its values"},
    {"ValueChangedInTheLastBlock",
     [](TCacheImage& image) {
         image.Change<double>(image.Column(0).FirstLevel, 69'999,
                              [](double& value) { value = -1; });
     },
     "column 0: its summary does not agree with its values"},
};

INSTANTIATE_TEST_SUITE_P(dataCache, CacheDamage, testing::ValuesIn(kDamages),
                         CaseName<TDamageCase>);

// What no check reaches: a value changed within a block the summary does not check again. The
// column is still read within its bounds, and what it holds is the cache's.
TEST_F(TCacheFolderTest, AValueChangedWhereNoCheckLooksIsReadWithinTheColumn) {
    const fs::path path = WriteTempFile(NoisyRows(70'000));
    ASSERT_EQ(Load(path).Cache, TCacheUse::Written);
    const fs::path cache = OnlyCache();
    TCacheImage image{ReadWholeFile(cache)};
    // Block 2 of 69, between the blocks checked (0, 4, 8, ...).
    image.Change<double>(image.Column(1).FirstLevel, 2 * 1024 + 5, [](double& v) { v = 5000; });
    WriteFile(cache, image.Bytes);
    const TLoadResult mapped = Load(path);
    ASSERT_EQ(mapped.Cache, TCacheUse::Mapped);
    const TDdoubleColl& column = mapped.Store.Columns[1];
    EXPECT_EQ(column[2 * 1024 + 5], 5000);
    const TValueRange range = column.RangeExtremes(2 * 1024, 3 * 1024);
    EXPECT_TRUE(range.Min <= range.Max && range.Max <= 5000) << range.Min << " " << range.Max;
}

TEST_F(TCacheFolderTest, ACacheThatIsNoRegularFileIsNamedAndTheFileReadAgain) {
    const fs::path path = WriteTempFile(NoisyRows(1'000));
    ASSERT_EQ(Load(path).Cache, TCacheUse::Written);
    const fs::path cache = OnlyCache();
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "symbolic link" : "folder");
        fs::remove_all(cache);
        if (link) {
            fs::create_symlink(path, cache);
        } else {
            fs::create_directory(cache);
        }
        testing::internal::CaptureStderr();
        const TLoadResult again = Load(path);
        const std::string said = testing::internal::GetCapturedStderr();
        ExpectSameResult(again, LoadColumnFileSequential(path));
        EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    }
}

}  // namespace

namespace {

// ---- Caches that cannot be written: the file is read into memory, with one line saying why.

struct TUnwritableCase {
    std::string Name;
    // Runs `load` (which checks what it gives) with the cache folder made unwritable; false when
    // this system cannot arrange it.
    std::function<bool(TCacheSettings&, const std::function<void()>& load)> Arrange;
    std::string Why;
};

void PrintTo(const TUnwritableCase& c, std::ostream* out) {
    *out << c.Name;
}

class CacheUnwritable : public TCacheFolderTest,
                        public testing::WithParamInterface<TUnwritableCase> {};

TEST_P(CacheUnwritable, ReadsTheFileIntoMemory) {
    const fs::path path = WriteTempFile(NoisyRows(20'000));
    const bool arranged = GetParam().Arrange(Settings, [&] {
        testing::internal::CaptureStderr();
        const TLoadResult loaded = Load(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded.Cache, TCacheUse::None);
        ExpectSameResult(loaded, LoadColumnFileSequential(path));
        for (const TDdoubleColl& column : loaded.Store.Columns) {
            EXPECT_FALSE(column.IsMapped());
        }
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(GetParam().Why), std::string::npos) << said;
        EXPECT_NE(said.find("the file is read into memory"), std::string::npos) << said;
        // Nothing left behind, not even a temporary file.
        EXPECT_TRUE(Files().empty());
    });
    if (!arranged) {
        GTEST_SKIP() << "this system gives no way to arrange it";
    }
}

// Runs `work` in a child process of its own, in a user and mount namespace where a file system of
// 64 KiB is mounted on `folder`: a disk that fills. False when the system allows no such
// namespace; the child's failures are reported through its status.
bool OnAFullDisk(const fs::path& folder, const std::function<void()>& work) {
    fs::create_directories(folder);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            std::_Exit(77);
        }
        WriteFile("/proc/self/setgroups", "deny");
        WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        if (::mount("none", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            std::_Exit(77);
        }
        work();
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        return false;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
    return true;
}

const TUnwritableCase kUnwritable[] = {
    {"ReadOnlyFolder",
     [](TCacheSettings& settings, const std::function<void()>& load) {
         fs::create_directories(settings.Folder);
         fs::permissions(settings.Folder, fs::perms::owner_read | fs::perms::owner_exec);
         {
             const TWithoutAccessOverride restricted;
             load();
         }
         fs::permissions(settings.Folder, fs::perms::owner_all);
         return true;
     },
     "cannot write in the folder"},
    {"FolderUnderAFile",
     [](TCacheSettings& settings, const std::function<void()>& load) {
         settings.Folder = WriteTempFile("").string() + "/plotix";
         load();
         return true;
     },
     "cannot make the folder"},
    {"FullDisk",
     [](TCacheSettings& settings, const std::function<void()>& load) {
         // The bound is the user's, not a quarter of a tiny disk.
         settings.MaxBytes = std::uint64_t{1} << 30;
         return OnAFullDisk(settings.Folder, load);
     },
     "no room for"},
    {"OverTheBound",
     [](TCacheSettings& settings, const std::function<void()>& load) {
         settings.MaxBytes = 4096;
         load();
         return true;
     },
     "more than the cache folder may hold"},
};

INSTANTIATE_TEST_SUITE_P(dataCache, CacheUnwritable, testing::ValuesIn(kUnwritable),
                         CaseName<TUnwritableCase>);

}  // namespace

namespace {

// ---- Memory, room and settings.

// Columns larger than the memory the system says is available are refused before they are sized
// (std::bad_alloc, "Mémoire insuffisante" to the user), unless they go to a cache.
TEST_F(TCacheFolderTest, ColumnsBeyondTheMemoryAvailableAreRefusedUnlessCached) {
    const std::string bytes = NoisyRows(20'000);
    const fs::path path = WriteTempFile(bytes);
    const std::uint64_t counts[] = {20'001, 20'000};
    TLoaderTuning tuning;
    tuning.ParallelFrom = 0;
    tuning.BlockSize = 4096;
    tuning.Memory = StoreBytes(counts);
    ExpectSameResult(LoadColumnFile(path, {}, tuning), LoadColumnFileSequential(path));
    tuning.Memory -= 1;
    EXPECT_THROW(LoadColumnFile(path, {}, tuning), std::bad_alloc);
    EXPECT_THROW(ParseColumnText(bytes, {}, tuning), std::bad_alloc);
    const TLoadResult cached = LoadColumnFile(path, Options(), tuning);
    EXPECT_EQ(cached.Cache, TCacheUse::Written);
    ExpectSameResult(cached, LoadColumnFileSequential(path));
    // A cache that cannot be written leaves the columns to memory, which is short.
    fs::remove_all(Folder);
    Settings.MaxBytes = 4096;
    testing::internal::CaptureStderr();
    EXPECT_THROW(LoadColumnFile(path, Options(), tuning), std::bad_alloc);
    testing::internal::GetCapturedStderr();
}

// To make room, the caches used longest ago go first, and the temporary files no load holds.
TEST_F(TCacheFolderTest, TheCachesUsedLongestAgoGoFirst) {
    const fs::path a = WriteTempFile(NoisyRows(20'000));
    const fs::path b = WriteTempFile(NoisyRows(20'001));
    const fs::path c = WriteTempFile(NoisyRows(20'002));
    ASSERT_EQ(Load(a).Cache, TCacheUse::Written);
    const fs::path cacheOfA = OnlyCache();
    const std::uint64_t size = fs::file_size(cacheOfA);
    Settings.MaxBytes = 2 * size + size / 2;
    ASSERT_EQ(Load(b).Cache, TCacheUse::Written);
    // Both used an hour ago, b after a; then a opened again.
    for (const fs::path& cache : Files()) {
        const struct timespec hourAgo = {::time(nullptr) - 3600 + (cache == cacheOfA ? 0 : 1), 0};
        const struct timespec times[2] = {hourAgo, hourAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, cache.c_str(), times, 0), 0);
    }
    ASSERT_EQ(Load(a).Cache, TCacheUse::Mapped);
    const fs::path abandoned = Folder / ".partial-abandoned";
    const fs::path writing = Folder / ".partial-writing";
    WriteFile(abandoned, "x");
    WriteFile(writing, "x");
    const int held = ::open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_EQ(Load(c).Cache, TCacheUse::Written);
    ::close(held);
    EXPECT_EQ(Load(a).Cache, TCacheUse::Mapped);
    EXPECT_EQ(Load(c).Cache, TCacheUse::Mapped);
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(writing));
    EXPECT_EQ(Load(b).Cache, TCacheUse::Written);
}

struct TSizeCase {
    std::string Text;
    bool Valid;
    std::uint64_t Bytes;
};

TEST(CacheSettings, SizesAreBytesOrANumberAndAPowerOf1024) {
    const TSizeCase cases[] = {
        {"0", true, 0},
        {"4096", true, 4096},
        {"256M", true, std::uint64_t{256} << 20},
        {"1g", true, std::uint64_t{1} << 30},
        {"3T", true, std::uint64_t{3} << 40},
        {"18446744073709551615", true, 18446744073709551615u},
        {"16777216T", false, 0},
        {"18446744073709551616", false, 0},
        {"", false, 0},
        {"M", false, 0},
        {"12MB", false, 0},
        {"1.5G", false, 0},
        {"-1", false, 0},
        {" 1", false, 0},
    };
    for (const TSizeCase& c : cases) {
        std::uint64_t bytes = 0;
        EXPECT_EQ(ParseCacheSize(c.Text, bytes), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_EQ(bytes, c.Bytes) << c.Text;
        }
    }
}

// The environment's settings, each variable set as given or unset when null.
TCacheSettings SettingsWith(const char* xdg, const char* home, const char* min, const char* max) {
    const std::pair<const char*, const char*> variables[] = {{"XDG_CACHE_HOME", xdg},
                                                             {"HOME", home},
                                                             {"PLOTIX_CACHE_MIN", min},
                                                             {"PLOTIX_CACHE_MAX", max}};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [name, value] : variables) {
        const char* const before = std::getenv(name);
        saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    const TCacheSettings settings = CacheSettingsFromEnvironment();
    for (const auto& [name, value] : saved) {
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    return settings;
}

TEST(CacheSettings, ComeFromTheEnvironment) {
    TCacheSettings settings = SettingsWith("/var/cache/u", "/home/u", nullptr, nullptr);
    EXPECT_EQ(settings.Folder, "/var/cache/u/plotix");
    EXPECT_EQ(settings.MinBytes, kDefaultCacheMin);
    EXPECT_FALSE(settings.MaxBytes);
    EXPECT_TRUE(settings.Enabled());
    // A relative XDG_CACHE_HOME is ignored.
    settings = SettingsWith("cache", "/home/u", "1K", "40G");
    EXPECT_EQ(settings.Folder, "/home/u/.cache/plotix");
    EXPECT_EQ(settings.MinBytes, 1024u);
    EXPECT_EQ(settings.MaxBytes, std::uint64_t{40} << 30);
    EXPECT_FALSE(SettingsWith(nullptr, "home", nullptr, nullptr).Enabled());
    EXPECT_FALSE(SettingsWith(nullptr, "/home/u", nullptr, "0").Enabled());
    // A size that is none is named, and the default kept.
    testing::internal::CaptureStderr();
    settings = SettingsWith(nullptr, "/home/u", "lots", nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.MinBytes, kDefaultCacheMin);
    EXPECT_NE(said.find("PLOTIX_CACHE_MIN=\"lots\" is no size"), std::string::npos) << said;
}

}  // namespace

namespace {

struct TReadingCase {
    std::string Name;
    std::string Bytes;
    TDialectChoice Dialect;
    TCacheUse Cache;  // of the second reading, after a first without a dialect forced
};

void PrintTo(const TReadingCase& c, std::ostream* out) {
    *out << c.Name;
}

class CacheReading : public TCacheFolderTest, public testing::WithParamInterface<TReadingCase> {};

// Only the original format's reading is cached: a file it reads is mapped the second time, a file
// read as delimited text or with a dialect forced is read as the reference reads it, whatever
// cache its file has, and leaves none of its own.
TEST_P(CacheReading, GivesWhatTheReferenceReaderGives) {
    const TReadingCase& c = GetParam();
    const fs::path path = WriteTempFile(c.Bytes);
    TLoadOptions options = Options();
    const TLoadResult first = ReadDataFile(path, options);
    ExpectSameResult(first, ReadDataFileSequential(path));
    EXPECT_EQ(Files().size(), first.Reading.Delimited ? 0u : 1u);
    options.Dialect = c.Dialect;
    const TLoadResult second = ReadDataFile(path, options);
    const TLoadResult expected = ReadDataFileSequential(path, c.Dialect);
    ExpectSameResult(second, expected);
    EXPECT_EQ(second.Reading, expected.Reading);
    EXPECT_EQ(second.Cache, c.Cache);
}

const TReadingCase kReadings[] = {
    {"OriginalFormat", NoisyRows(3'000), {}, TCacheUse::Mapped},
    {"Delimited", "t;x\n0;1,5\n1;2,5\n2;-3\n", {}, TCacheUse::None},
    {"DialectForcedOnACachedFile", "a b\n1 2\n3 4\n", {{}, {}, 0}, TCacheUse::None},
};

INSTANTIATE_TEST_SUITE_P(dataCache, CacheReading, testing::ValuesIn(kReadings),
                         CaseName<TReadingCase>);

}  // namespace

namespace {

using TKind = TValueSummary::TLevelKind;

// A summary's arrays as a cache holds them: each in read-only pages of its own, the first entry
// of the arrays of `damaged` kind xored with `flip` on the way.
TValueSummary AsCached(const TValueSummary& summary, TValueSummary::TState state,
                       TKind damaged = TKind::Stretches, std::uint8_t flip = 0) {
    const std::vector<TValueSummary::TLevelShape> shapes = TValueSummary::LevelShapes(state.Count);
    const std::vector<std::span<const std::byte>> arrays = summary.LevelBytes();
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<TMappedPages> levels;
    for (std::size_t k = 0; k < arrays.size(); ++k) {
        const std::size_t bytes = (arrays[k].size() + page - 1) / page * page;
        void* const at =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(at, MAP_FAILED);
        std::memcpy(at, arrays[k].data(), arrays[k].size());
        if (shapes[k].Kind == damaged && !arrays[k].empty()) {
            *static_cast<std::uint8_t*>(at) ^= flip;
        }
        ::mprotect(at, bytes, PROT_READ);
        levels.emplace_back(at, bytes);
    }
    return TValueSummary::FromLevels(state, std::move(levels));
}

// Values with missing ones: a whole block of them, some scattered, none in the last blocks.
std::vector<double> WithMissingValues() {
    std::vector<double> values;
    std::uint64_t state = 11;
    for (std::size_t i = 0; i < 3 * TValueSummary::kGroup + 500; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const bool missing = (i >= 2048 && i < 3072) || (i < 80'000 && (state >> 60) == 0);
        values.push_back(missing ? std::nan("") : static_cast<double>(state >> 40) - 8e6);
    }
    return values;
}

// Missing values and the blocks' sums go through a cache's arrays unchanged, and the check of a
// summary read from a cache catches each of them wrong.
TEST(CachedSummary, KeepsMissingValuesAndSumsAndChecksThem) {
    const std::vector<double> values = WithMissingValues();
    const double* const data = values.data();
    TValueSummary built;
    built.Summarise(data, values.size());
    ASSERT_GT(built.Missing(), 1024u);
    const TValueSummary cached = AsCached(built, built.State());
    ASSERT_TRUE(cached.Agrees(data));
    EXPECT_EQ(cached.Missing(), built.Missing());
    EXPECT_EQ(cached.NonDecreasing(), built.NonDecreasing());
    for (const auto& [first, last] : {std::pair<std::size_t, std::size_t>{0, values.size()},
                                      {1000, 5000},
                                      {2048, 3072},
                                      {70'000, values.size() - 3}}) {
        SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last));
        EXPECT_EQ(cached.RangeMissing(data, first, last), built.RangeMissing(data, first, last));
        EXPECT_EQ(cached.RangeExtremes(data, first, last), built.RangeExtremes(data, first, last));
        const TValueSums a = cached.RangeSums(data, first, last);
        const TValueSums b = built.RangeSums(data, first, last);
        EXPECT_EQ(a.Count, b.Count);
        EXPECT_EQ(a.Sum.Value(), b.Sum.Value());
        EXPECT_EQ(a.Squares.Value(), b.Squares.Value());
    }

    TValueSummary::TState miscounted = built.State();
    ++miscounted.Missing;
    EXPECT_FALSE(AsCached(built, miscounted).Agrees(data));
    EXPECT_FALSE(AsCached(built, built.State(), TKind::BlockMissing, 1).Agrees(data));
    EXPECT_FALSE(AsCached(built, built.State(), TKind::Sums, 0x40).Agrees(data));
}

}  // namespace

namespace {

// What the cache's fuzz target checks, on its seeds and on what fuzz runs found.
TEST_F(TCacheFolderTest, TheFuzzInputsPassTheFuzzTargetsCheck) {
    fs::create_directories(Folder);
    std::vector<fs::path> files = FuzzInputs();
    for (const auto& entry : fs::directory_iterator(PLOTIX_DATA_CACHE_CORPUS)) {
        files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(CheckCacheInput(ReadWholeFile(file), Folder), "");
    }
}

}  // namespace

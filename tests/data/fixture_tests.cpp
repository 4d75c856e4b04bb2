// Whole files as they come: fixtures on every loader, and file names good and bad.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "LoaderTesting.h"
#include "data/LoaderTuning.h"

namespace {

struct TFixtureCase {
    std::string Name;
    std::string File;
    TLoadResult Expected;
};

void PrintTo(const TFixtureCase& c, std::ostream* out) {
    *out << c.File;
}

class LoaderFixture : public testing::TestWithParam<TFixtureCase> {};

TEST_P(LoaderFixture, GivesTheSameResultOnEveryLoader) {
    const std::filesystem::path path =
        std::filesystem::path(PLOTIX_DATA_FIXTURES) / GetParam().File;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    ExpectOnEveryEngine(ReadWholeFile(path), GetParam().Expected);
}

const std::string kNoName = "the header line holds no column name";

const TFixtureCase kFixtures[] = {
    {"WindowsCrLf", "windows_crlf.txt",
     Loaded({"Temps", "Vitesse", "Couple"}, {{0, 0.1, 0.2}, {1.5, 1.25, 1}, {-2, -1.5, -1}})},
    {"DosCtrlZ", "dos_ctrl_z.txt", Loaded({"t", "y"}, {{0, 1}, {1, 2}})},
    {"HeaderOnly", "header_only.txt", Loaded({"t", "x", "y"}, {{}, {}, {}})},
    {"HeaderOnlyNoLineEnd", "header_only_no_line_end.txt", Loaded({"t", "x", "y"}, {{}, {}, {}})},
    {"ShortLastRow", "short_last_row.txt", Loaded({"a", "b", "c"}, {{1, 4}, {2, 5}, {3}})},
    {"OneColumn", "one_column.txt", Loaded({"t"}, {{0, 0.5, 1}})},
    {"Empty", "empty.txt", Refused(kNoName)},
    {"BlankFirstLine", "blank_first_line.txt", Refused(kNoName)},
    {"NamesOnSecondLine", "names_on_second_line.txt", Refused(kNoName)},
    {"DecimalComma", "decimal_comma.txt", Refused("line 3: \"0,1\" is not a number")},
    {"TwoFilesJoined", "two_files_joined.txt", Refused("line 4: \"t\" is not a number")},
};

INSTANTIATE_TEST_SUITE_P(dataFixtures, LoaderFixture, testing::ValuesIn(kFixtures),
                         CaseName<TFixtureCase>);

// The fuzz corpus and the fixtures made of what fuzz runs found (fixtures/fuzz_*.txt): every
// loader gives what the sequential one gives.
TEST(LoaderFuzzFixture, EveryLoaderAgreesWithTheSequentialOne) {
    const std::vector<std::filesystem::path> files = FuzzInputs();
    ASSERT_GT(files.size(), 50u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadWholeFile(file);
        ExpectOnEveryEngine(bytes, ParseColumnTextSequential(bytes));
    }
}

struct TPathCase {
    std::string Name;
    std::string (*Path)();
    TLoadStatus Status;  // Ok: the file loads
    std::string Reason;  // why it does not
    bool WithoutAccessOverride = false;
};

void PrintTo(const TPathCase& c, std::ostream* out) {
    *out << c.Name;
}

class LoaderPath : public testing::TestWithParam<TPathCase> {};

TEST_P(LoaderPath, GivesTheSameResultOnEveryFileLoader) {
    const std::string path = GetParam().Path();
    const TLoadResult expected =
        GetParam().Status == TLoadStatus::Ok
            ? Loaded({"t"}, {{1}})
            : TLoadResult{GetParam().Status, {}, "\"" + path + "\": " + GetParam().Reason};
    std::optional<TWithoutAccessOverride> restricted;
    if (GetParam().WithoutAccessOverride) {
        restricted.emplace();
    }
    ExpectSameResult(LoadColumnFile(path), expected);
    ExpectSameResult(LoadColumnFile(path, {2, {}}, {1, 0}), expected);
    ExpectSameResult(LoadColumnFileSequential(path), expected);
}

const TPathCase kPaths[] = {
    // Far past the 259 characters of a fixed name buffer.
    {"LongName",
     [] {
         const std::filesystem::path directory = TempDirectory() / std::string(200, 'd');
         std::filesystem::create_directories(directory);
         const std::filesystem::path path = directory / (std::string(200, 'f') + ".txt");
         std::filesystem::copy_file(WriteTempFile("t\n1\n"), path,
                                    std::filesystem::copy_options::overwrite_existing);
         return path.string();
     },
     TLoadStatus::Ok, ""},
    {"Missing", [] { return (TempDirectory() / "missing.txt").string(); }, TLoadStatus::NotFound,
     "No such file or directory"},
    {"UnderAFile", [] { return WriteTempFile("t\n1\n").string() + "/data.txt"; },
     TLoadStatus::NotFound, "Not a directory"},
    // The bytes before the NUL name a real file, which must not be opened instead.
    {"NulInName", [] { return WriteTempFile("t\n1\n").string() + std::string("\0.txt", 5); },
     TLoadStatus::NotFound, "No such file or directory"},
    {"Directory", [] { return TempDirectory().string(); }, TLoadStatus::Unreadable,
     "Is a directory"},
    // Opening a FIFO with no writer must neither hang nor read it.
    {"Fifo",
     [] {
         const std::string path = (TempDirectory() / "fifo").string();
         ::mkfifo(path.c_str(), 0600);
         return path;
     },
     TLoadStatus::Unreadable, "not a regular file"},
    {"SymbolicLinkLoop",
     [] {
         const std::filesystem::path path = TempDirectory() / "loop";
         std::error_code ignored;
         std::filesystem::create_symlink(path.filename(), path, ignored);
         return path.string();
     },
     TLoadStatus::Unreadable, "Too many levels of symbolic links"},
    {"NoReadPermission",
     [] {
         const std::filesystem::path path = WriteTempFile("t\n1\n");
         std::filesystem::permissions(path, std::filesystem::perms::owner_write);
         return path.string();
     },
     TLoadStatus::Unreadable, "Permission denied", true},
    // A regular file that opens and then fails to read: this process's memory, read from the
    // unmapped address 0.
    {"ReadError", [] { return std::string("/proc/self/mem"); }, TLoadStatus::Unreadable,
     "Input/output error"},
};

INSTANTIATE_TEST_SUITE_P(dataPaths, LoaderPath, testing::ValuesIn(kPaths), CaseName<TPathCase>);

}  // namespace

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CacheFolder.h"
#include "data/ColumnStore.h"
#include "data/Dialect.h"

// A data file is a header line of column names separated by blanks and tabs, then numbers
// separated by white space, dealt to the columns in turn. Text-mode rules apply: CR bytes
// vanish wherever they stand and a Ctrl-Z byte ends the file. The Read* entries below also read
// what this original format refuses, as delimited text (DelimitedReader.h).

// NotFound: no file of that name. Unreadable: the name is there but its bytes cannot be read
// (permission, not a regular file, a read error). Changed: the file shrank or was rewritten
// while it was read, so what was read is no file that ever was.
enum class TLoadStatus { Ok, NotFound, Unreadable, Changed, BadFormat, Cancelled };

// Where the text lies in the bytes loaded, as the load found it on its way: enough to follow the
// file from its end without reading its body again.
struct TTextExtent {
    std::uint64_t BodyStart = 0;      // just past the header line's LF; 0 when there is none
    std::uint64_t End = 0;            // the first Ctrl-Z, or the end of the bytes
    std::uint64_t BodyLineFeeds = 0;  // the LFs from BodyStart to End
    // Delimited text: where its last record starts, and on which line (its body's start when
    // it has none); following reads on from there.
    std::uint64_t LastRecord = 0;
    std::uint64_t LastRecordLine = 0;

    friend bool operator==(const TTextExtent&, const TTextExtent&) = default;
};

// How a load met the cache: not at all, wrote the file's cache, or mapped it without parsing.
enum class TCacheUse { None, Written, Mapped };

// Where a delimited file was refused: the line, the column's name (empty for a field past the
// last column) and the field as shown (shortened and escaped as in Detail).
struct TRefusedField {
    enum class TWhy : std::uint8_t { NotANumber, OutOfRange, NotADate, ExtraField };
    std::uint64_t Line = 0;
    std::string Column;
    std::string Token;
    TWhy Why = TWhy::NotANumber;
    friend bool operator==(const TRefusedField&, const TRefusedField&) = default;
};

// Store holds the names and columns when Status is Ok and is empty otherwise. Detail says what
// went wrong, in English: `line 7: "1,5" is not a number` (the token shortened to 40 bytes and
// its control bytes written \xHH), `line 7, column "x": "1.2.3" is not a number`,
// `"data.txt": No such file or directory`. Text is set when Status is Ok; Reading too, for a
// file read as delimited text; Refused (and Reading) when a delimited file was refused for one
// of its fields.
struct TLoadResult {
    TLoadStatus Status;
    TColumnStore Store;
    std::string Detail;
    TTextExtent Text{};
    TFileReading Reading{};
    std::optional<TRefusedField> Refused{};
    TCacheUse Cache = TCacheUse::None;
};

// Progress: called now and then from the loading thread with bytes done and total; returning
// false cancels. Only large inputs, which load in parallel, report progress.
using TLoadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The rows of a file before its load ends, for a picture that fills in as it loads. A load that
// can hand them calls Offered once, as it starts reading the body; from when Wanted holds, it
// hands Take the values read since its last call, in the file's order, dealt to the columns in
// turn from where the last call stopped: the first call gives the header's names (one list of
// values per name) and the values of the body's first block, the later ones values of the
// blocks read whole after them, a bounded number at a time. The load's columns, when it ends
// Ok, begin with every value handed. Called from the loading thread.
struct TLoadedRows {
    std::vector<std::string> Names;  // the first call's alone
    std::vector<std::vector<double>> Values;
};
struct TLoadRows {
    std::function<void()> Offered;
    std::function<bool()> Wanted;
    std::function<void(TLoadedRows&& rows)> Take;
};

struct TLoadOptions {
    unsigned Threads = 0;  // 0: as many as the process may run on (its CPU affinity)
    TLoadProgress Progress;
    TDialectChoice Dialect{};  // forcing any of it reads the file as delimited text
    // With settings, a file of at least Cache->MinBytes is read from its cache when it has one
    // that is up to date, and its cache is written as it loads otherwise (CacheFolder.h). Only
    // the original format's reading is cached: a file read as delimited text, or with a dialect
    // forced, is read into memory.
    std::optional<TCacheSettings> Cache = std::nullopt;
    // The rows as they load, when Take is set: the original format's parallel reading hands
    // them; every other reading hands none.
    TLoadRows Rows{};
};

// The loaders throw std::bad_alloc when memory runs out, and pass on what Progress throws, always
// from the calling thread. A file whose columns in the original format would take more memory
// than the system says is available is refused so, before they are sized, unless they go to a
// cache.

// The original format alone (options.Dialect counts for nothing here).
TLoadResult LoadColumnFile(const std::string& path, const TLoadOptions& options = {});
// The reference: single-threaded, simple, used for small files and as the oracle in tests.
TLoadResult LoadColumnFileSequential(const std::string& path);
// Parsing of an in-memory file image.
TLoadResult ParseColumnText(std::string_view bytes, const TLoadOptions& options = {});
TLoadResult ParseColumnTextSequential(std::string_view bytes);

// Files as users have them: the original format first, exactly as above; a file it refuses is
// then read as delimited text in the dialect its first lines show. The original format's
// refusal stands when that finds no table of numbers either, or refuses a file laid out as the
// original format lays out its own (blanks between the fields, a decimal point, the names on the
// first line). Forcing any of options.Dialect reads the file as delimited text at once.
TLoadResult ReadDataFile(const std::string& path, const TLoadOptions& options = {});
TLoadResult ReadDataText(std::string_view bytes, const TLoadOptions& options = {});
// The reference readers of both formats, single-threaded.
TLoadResult ReadDataFileSequential(const std::string& path, const TDialectChoice& dialect = {});
TLoadResult ReadDataTextSequential(std::string_view bytes, const TDialectChoice& dialect = {});

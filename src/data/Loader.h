#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/CacheFolder.h"
#include "data/ColumnStore.h"

// A data file is a header line of column names separated by blanks and tabs, then numbers
// separated by white space, dealt to the columns in turn. Text-mode rules apply: CR bytes
// vanish wherever they stand and a Ctrl-Z byte ends the file.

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

    friend bool operator==(const TTextExtent&, const TTextExtent&) = default;
};

// How a load met the cache: not at all, wrote the file's cache, or mapped it without parsing.
enum class TCacheUse { None, Written, Mapped };

// Store holds the names and columns when Status is Ok and is empty otherwise. Detail says what
// went wrong, in English: `line 7: "1,5" is not a number` (the token shortened to 40 bytes and
// its control bytes written \xHH), `"data.txt": No such file or directory`. Text is set when
// Status is Ok.
struct TLoadResult {
    TLoadStatus Status;
    TColumnStore Store;
    std::string Detail;
    TTextExtent Text{};
    TCacheUse Cache = TCacheUse::None;
};

// Progress: called now and then from the loading thread with bytes done and total; returning
// false cancels. Only large inputs, which load in parallel, report progress.
using TLoadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct TLoadOptions {
    unsigned Threads = 0;  // 0: as many as the process may run on (its CPU affinity)
    TLoadProgress Progress;
    // With settings, a file of at least Cache->MinBytes is read from its cache when it has one
    // that is up to date, and its cache is written as it loads otherwise (CacheFolder.h).
    std::optional<TCacheSettings> Cache = std::nullopt;
};

// The loaders throw std::bad_alloc when memory runs out, and pass on what Progress throws, always
// from the calling thread. A file whose columns would take more memory than the system says is
// available is refused so, before they are sized, unless they go to a cache.
TLoadResult LoadColumnFile(const std::string& path, const TLoadOptions& options = {});
// The reference: single-threaded, simple, used for small files and as the oracle in tests.
TLoadResult LoadColumnFileSequential(const std::string& path);
// Parsing of an in-memory file image.
TLoadResult ParseColumnText(std::string_view bytes, const TLoadOptions& options = {});
TLoadResult ParseColumnTextSequential(std::string_view bytes);

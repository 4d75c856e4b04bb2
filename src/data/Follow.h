#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ByteSource.h"
#include "data/ColumnStore.h"
#include "data/DelimitedReader.h"
#include "data/Loader.h"

// Following a data file as it grows: after a load, only the bytes appended since are read and
// parsed, and the values they add are applied to the loaded columns. For any file and any way it
// was written in parts, the columns then hold exactly what loading the whole file gives, and a
// bad token is refused with the loader's own detail.
//
// A last token with no separator after it may still grow. At the file's end it counts as a
// value, as the loader counts it, but provisionally: when the file grows the token is read again
// and its value replaced.

// Ok: State and Chunk hold the step. Rewritten: the bytes read are no continuation of those
// consumed (another file stands at the path, the file is shorter, the head of its body or its
// tail changed, it was written without growing, its header line changed); the file must be
// loaded whole again. BadFormat: Detail says why, as the loader would; the previous state stays
// the one to follow from, as more bytes may mend the file (a last token "1e" that becomes
// "1e5"). NotFound, Unreadable: reading failed, Detail says why.
enum class TFollowStatus { Ok, Rewritten, BadFormat, NotFound, Unreadable };

// What has been consumed of a file, enough to go on from its end.
struct TFollowState {
    std::uint64_t Consumed = 0;  // bytes of the file read
    std::int64_t Modified = 0;   // the file's modification time then, in nanoseconds
    std::vector<std::string> Names;
    bool HeaderDone = false;      // the header line's end was read
    std::string HeaderText;       // the header line read so far, without CR, while not done
    std::size_t NextColumn = 0;   // the column of the next value
    std::uint64_t LineFeeds = 0;  // line feeds read in the body: a token is on line 2 + this
    bool Ended = false;           // a Ctrl-Z was read: nothing after it counts
    std::string Pending;          // the last token, without CR, when the bytes end inside one
    // The text, Pending or an earlier part of it, that gave its column's last value; empty when
    // Pending gave none yet.
    std::string CountedToken;
    // What tells a rewritten file: the file itself, when known (a file renamed over it is
    // another), the first bytes of the body from HeadOffset, once the header is done, and the
    // last bytes consumed.
    std::optional<TSourceIdentity> File;
    std::uint64_t HeadOffset = 0;
    std::string Head;
    std::string Tail;
    // Read as delimited text: where its records stand. The head then starts at the file's start,
    // its header lines included, and the tail at the last record read at the latest, which the
    // next read begins with.
    std::optional<TDelimitedFollowState> Delimited;
};

// The bytes of a file from a state's tail on: File, FileSize and Modified as the file stood when
// they were read; Bytes from Offset, which is State.Consumed - State.Tail.size(), to at most
// FileSize.
struct TAppendedBytes {
    std::optional<TSourceIdentity> File;
    std::uint64_t FileSize = 0;
    std::int64_t Modified = 0;
    std::uint64_t Offset = 0;
    std::string Bytes;
};

// The values one step adds. Names: the header's names when this step is the first to know them.
// When ReplacesLast, the last value of column ReplacedColumn becomes Replacement first; then
// Values[j] are appended to column j. A delimited file's rows come in Rows instead.
struct TFollowChunk {
    std::vector<std::string> Names;
    bool ReplacesLast = false;
    std::size_t ReplacedColumn = 0;
    double Replacement = 0.0;
    std::vector<std::vector<double>> Values;
    TDelimitedChunk Rows;
};

struct TFollowResult {
    TFollowStatus Status = TFollowStatus::Ok;
    TFollowState State;
    TFollowChunk Chunk;
    std::string Detail;
};

// Parses the new bytes of `appended` on from `state`. Pure: safe on any thread. When the bytes
// stop short of FileSize, a last token waits for the rest; the caller reads again from the new
// state.
TFollowResult ParseAppended(const TFollowState& state, const TAppendedBytes& appended);

// Applies a chunk to the columns it was parsed for, in place, in time proportional to the chunk.
void ApplyChunk(TColumnStore& store, const TFollowChunk& chunk);

// The state after a load, from the loaded bytes and what their load gave, which must be Ok; reads
// only the last token and the tail. Unreadable when reading the source fails.
TFollowResult StartFollowing(const TByteSource& source, const TLoadResult& load,
                             std::int64_t modified = 0);

// The new bytes of a file, at most maxBytes of them beyond the tail. Another file at the path, a
// shorter file or another head of the body is Rewritten; bytes written while it reads are left
// for the next read; a file that shrinks meanwhile is Rewritten. The default bounds what one
// step applies on the interface thread: two million values at most, at two bytes a value.
inline constexpr std::size_t kFollowReadBytes = std::size_t{4} << 20;
struct TFollowRead {
    TFollowStatus Status = TFollowStatus::Ok;
    TAppendedBytes Appended;
    std::string Detail;
};
TFollowRead ReadAppended(const std::string& path, const TFollowState& state,
                         std::size_t maxBytes = kFollowReadBytes);

// Loads a file as ReadDataFile does and, when that succeeds, the state to follow it from.
struct TFollowedLoad {
    TLoadResult Load;
    TFollowState State;
};
TFollowedLoad LoadFollowedFile(const std::string& path, const TLoadOptions& options = {});

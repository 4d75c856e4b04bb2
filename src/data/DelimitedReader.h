// Reading delimited text: the records of the body after the header, one row of the kept
// columns each, under the layout the sniffer found.
//
// A row's fields are read by what their column holds: a number (with the decimal mark of the
// file), a date or a time of day (seconds since 1970 UTC), or words, counted and left out. A
// missing value (an empty field, NA, ..., or a field past a short row's end) is a NaN. More
// fields than the table has are ignored when empty and refuse the file otherwise; so does a
// value its column cannot read, unless it stands in the file's last record and that record has a
// word where numbers or dates stand: a footer, left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ByteSource.h"
#include "data/DelimitedText.h"
#include "data/Loader.h"
#include "data/Sniffer.h"

// What the values of one column of the reading showed, to complete TColumnReading.
struct TColumnTally {
    std::uint64_t Missing = 0;
    unsigned FractionDigits = 0;
    std::optional<std::int32_t> FirstOffset;

    // Adds what a later part of the file showed.
    void Merge(const TColumnTally& later);
    friend bool operator==(const TColumnTally&, const TColumnTally&) = default;
};

// Reads one record into a row of the kept columns.
class TRowConverter {
  public:
    // `inPlace`: fields without quotes, CRs or padding are read where they lie rather than
    // copied out first, as the parallel reader does; the reference copies every field.
    explicit TRowConverter(const TDelimitedLayout& layout, bool inPlace = false);

    // `record`: the record's bytes, without its LF; `line`: the line it starts on. Sets row[j]
    // for each kept column j and adds to tallies (one per column of the reading); false, with
    // `refused` set and nothing added, when a field refuses the file. In place, the bytes up to
    // `readable` may be read, when the record's LF follows it there.
    bool Convert(std::string_view record, std::uint64_t line, double* row,
                 std::vector<TColumnTally>& tallies, TRefusedField& refused,
                 const char* readable = nullptr);
    // Whether a record that does not read may be the file's footer, "End of data": it holds a
    // word where no column of words stands. A last row that does not read for a bad number, or
    // whose only words are in columns of words, refuses the file like any other.
    bool FooterLike(std::string_view record);

  private:
    // The conversion over the fields of a record, split where they lie or copied out.
    template <class TFields>
    bool ConvertFields(TFields& fields, std::string_view record, std::uint64_t line, double* row,
                       std::vector<TColumnTally>& tallies, TRefusedField& refused);

    const TDelimitedLayout& Layout;
    const bool InPlace;
    std::array<std::uint8_t, 256> ByteKinds{};
    TRecordFields Copied;
    // What the record showed, added to the tallies once it has read whole: the columns it misses
    // a value of, and what each date column's value showed.
    std::vector<std::size_t> MissingNow;
    struct TDateSeen {
        std::uint8_t FractionDigits = 0;
        bool HasOffset = false;
        std::int32_t Offset = 0;
    };
    std::vector<std::size_t> DateColumns;
    std::vector<TDateSeen> DatesNow;  // by column of the reading
};

// The English detail of a refusal: `line 7, column "x": "1.2.3" is not a number`.
std::string RefusalDetail(const TRefusedField& refused);
TLoadResult Refusal(TRefusedField refused);

// Where a reading of the body stands between two reads: always at a line's start.
struct TRecordCursor {
    std::uint64_t Offset = 0;  // in the file
    std::uint64_t Line = 1;
    bool Ended = false;  // a Ctrl-Z was read: nothing after it counts
    // The row last given stands for the record at Offset, which the bytes ended inside: it is
    // read again, and its row replaced, when more bytes come.
    bool ProvisionalRow = false;
    // A complete record before Offset that refused the file: the footer, unless a record
    // follows it.
    std::optional<TRefusedField> Held;
    // The last record read: where it starts, its line, and whether it refused the file.
    std::uint64_t LastRecord = 0;
    std::uint64_t LastRecordLine = 0;
    bool LastRecordRefused = false;
    // What the provisional row's record added to the tallies, by column of the reading: taken
    // back when the record is read again.
    std::vector<TColumnTally> OpenTallies;
    friend bool operator==(const TRecordCursor&, const TRecordCursor&) = default;
};

// Where the rows a read gives go.
class TRowSink {
  public:
    virtual ~TRowSink() = default;
    virtual void Row(const double* values) = 0;
    virtual void ReplaceLastRow(const double* values) = 0;
};

enum class TRecordStatus {
    Ok,
    Refused,  // `refused` says why
    // A row given provisionally came from a line that is now a footer, or no record at all:
    // rows cannot be taken back, the file must be read again whole.
    Retracted,
};

// Reads the records of `bytes`, the file's bytes from cursor.Offset on, moving the cursor past
// those read; `atEnd`: the bytes reach the file's end, where a last record without an LF reads
// as a record (provisionally: see ProvisionalRow). A row's values go to the sink, what the
// records showed to the tallies, the provisional row's also to cursor.OpenTallies.
TRecordStatus ReadRecords(const TDelimitedLayout& layout, TRecordCursor& cursor,
                          std::string_view bytes, bool atEnd, TRowSink& sink,
                          std::vector<TColumnTally>& tallies, TRefusedField& refused);

// No text holds a NUL byte: a file that does before any Ctrl-Z, such as one grown by a sparse
// extension, is no delimited text either, and its reading stops at the first one it sees.
// `text`: bytes of the file from its start, before any Ctrl-Z; nothing when they hold no NUL.
std::optional<TLoadResult> NulRefusal(std::string_view text);
// The refusal of a NUL on line `line`.
TLoadResult NulRefusal(std::uint64_t line);

// The sniffer's sample of a file: kSniffBytes at first, more while it asks for more. A sample
// holding a NUL is no table.
TSniffResult SniffSource(const TByteSource& source, const TDialectChoice& forced);

// Completes a reading of `rows` rows with the tallies and the footer line found.
void FinishReading(TFileReading& reading, const std::vector<TColumnTally>& tallies,
                   std::uint64_t rows, std::uint64_t footerLine);

// The reference reader of a whole file image: single-threaded and simple, the oracle of the
// parallel one. Refuses with BadFormat, and the sniffer's reason as detail, a file it finds no
// table of numbers in.
TLoadResult ReadDelimitedSequential(std::string_view bytes, const TDialectChoice& forced);

// Following a growing delimited file: only the records appended since are read. The cursor
// starts at the last record loaded, which is read again so that a record the file ended
// inside is completed.
struct TDelimitedFollowState {
    std::shared_ptr<const TDelimitedLayout> Layout;
    TRecordCursor Cursor;
    // The layout was found from all the file's bytes, which Sample then holds: a longer file may
    // show another, so it is found again as the file grows, until the file's first bytes alone
    // tell it.
    bool SniffedWhole = false;
    std::string Sample;
};

// The rows one step adds: when ReplacesLastRow, the last row becomes LastRow first; then
// Values[j] are appended to column j, a run at a time. What the reading of the file says of its
// columns changes likewise: the tallies TakenBack (the last row's, when it is replaced) go, those
// of Tallies come, and FooterLine is the footer's line now (0: none).
struct TDelimitedChunk {
    bool ReplacesLastRow = false;
    std::vector<double> LastRow;
    std::vector<std::vector<double>> Values;
    std::vector<TColumnTally> TakenBack;
    std::vector<TColumnTally> Tallies;
    std::uint64_t FooterLine = 0;
};

struct TDelimitedStep {
    TRecordStatus Status = TRecordStatus::Ok;
    TDelimitedFollowState State;
    TDelimitedChunk Chunk;
    // Refused: the field that refused the file, when one did (not for a NUL), and why, in
    // English, as a load says it.
    std::optional<TRefusedField> Refused;
    std::string Detail;
};

// The state after a load of `source` that gave `load` (Ok, delimited); nothing when the source
// no longer reads as it did.
std::optional<TDelimitedFollowState> StartDelimitedFollowing(const TByteSource& source,
                                                             const TLoadResult& load);
// Reads `bytes`, the file's bytes from state.Cursor.Offset on; `atEnd`: they reach its end.
// Pure: safe on any thread. On Refused the previous state stays the one to follow from. The
// file now reading under another layout is Retracted too.
TDelimitedStep ParseDelimitedAppended(const TDelimitedFollowState& state, std::string_view bytes,
                                      bool atEnd);
// Hands the chunk's rows to the store's columns, a run of values per column: how the rows read
// one by one reach them (the parallel reader fills its columns in place).
void ApplyDelimitedChunk(TColumnStore& store, const TDelimitedChunk& chunk);
// Brings the reading of a followed file up to date with a chunk applied to its columns.
void GrowReading(TFileReading& reading, const TDelimitedChunk& chunk);

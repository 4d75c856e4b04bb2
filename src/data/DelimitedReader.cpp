#include "data/DelimitedReader.h"

#include "data/FastFromChars.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <system_error>
#include <utility>

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
// A sample grows to this at most: past it the sniffer decides on what it has.
constexpr std::size_t kMaxSniffBytes = std::size_t{16} << 20;

TRefusedField::TWhy WhyOf(TNumberStatus status) {
    return status == TNumberStatus::OutOfRange ? TRefusedField::TWhy::OutOfRange
                                               : TRefusedField::TWhy::NotANumber;
}

class TChunkSink final : public TRowSink {
  public:
    TChunkSink(TDelimitedChunk& chunk, std::size_t columns) : Chunk(chunk), Columns(columns) {
        Chunk.Values.resize(columns);
    }
    void Row(const double* values) override {
        for (std::size_t j = 0; j < Columns; ++j) {
            Chunk.Values[j].push_back(values[j]);
        }
    }
    void ReplaceLastRow(const double* values) override {
        if (Columns != 0 && !Chunk.Values[0].empty()) {
            for (std::size_t j = 0; j < Columns; ++j) {
                Chunk.Values[j].back() = values[j];
            }
            return;
        }
        Chunk.ReplacesLastRow = true;
        Chunk.LastRow.assign(values, values + Columns);
    }

  private:
    TDelimitedChunk& Chunk;
    std::size_t Columns;
};

std::uint64_t TextEnd(std::string_view bytes) {
    const void* end = std::memchr(bytes.data(), kEndOfFile, bytes.size());
    return end == nullptr
               ? bytes.size()
               : static_cast<std::uint64_t>(static_cast<const char*>(end) - bytes.data());
}

// What the readers say of a NUL, as detail.
std::string NulDetail(std::uint64_t line) {
    return "line " + std::to_string(line) + ": a NUL byte, which no text holds";
}

}  // namespace

void TColumnTally::Merge(const TColumnTally& later) {
    Missing += later.Missing;
    FractionDigits = std::max(FractionDigits, later.FractionDigits);
    if (!FirstOffset) {
        FirstOffset = later.FirstOffset;
    }
}

// The fields of a record as SplitRecord gives them.
class TCopiedFields {
  public:
    static constexpr bool kInPlace = false;
    explicit TCopiedFields(const TRecordFields& fields) : Fields(fields) {}

    bool Has(std::size_t f) const { return f < Fields.Texts.size(); }
    bool Irregular() const { return false; }
    std::string_view Text(std::size_t f) const { return Fields.Texts[f]; }
    std::size_t Start(std::size_t f) const { return Fields.Starts[f]; }
    TNumber Number(std::size_t f, char decimal) const {
        return ReadNumber(Fields.Texts[f], decimal);
    }
    std::optional<TDateValue> QuickDate(std::size_t, const TDateForm&) const {
        return std::nullopt;
    }
    // The first field from `f` on that is not empty, or none.
    std::optional<std::size_t> NonEmptyFrom(std::size_t f) const {
        for (; f < Fields.Texts.size(); ++f) {
            if (!Fields.Texts[f].empty()) {
                return f;
            }
        }
        return std::nullopt;
    }

  private:
    const TRecordFields& Fields;
};

// The fields of a record where they lie, split one after the other as the conversion asks for
// them, in order: the common record, whose fields are their bytes as they stand. A quote, a CR or
// padding to drop makes it irregular, for SplitRecord to read.
class TInPlaceFields {
  public:
    static constexpr bool kInPlace = true;
    // `readable`: how far the bytes may be read past the record, for the quick conversions,
    // which stop at its LF there.
    TInPlaceFields(std::string_view record, char separator,
                   const std::array<std::uint8_t, 256>& kinds, const char* readable)
        : First(record.data()),
          Last(First + record.size()),
          Readable(std::max(readable, Last)),
          Next(First),
          Separator(separator),
          Kinds(kinds) {
        SkipBlankRun();
    }

    // Whether the record holds field f, every field before it having been taken.
    bool Has(std::size_t f) const { return f < Taken || Next != nullptr; }
    bool Irregular() const { return Bad; }
    std::string_view Text(std::size_t f) {
        if (f == Taken) {
            Take(End(Next));
        }
        return Current;
    }
    std::size_t Start(std::size_t) const {
        return static_cast<std::size_t>(Current.data() - First);
    }
    // Field f read as a number straight away, where the literal's end tells the field's.
    TNumber Number(std::size_t f, char decimal) {
        if (f == Taken && decimal == ',' && Next != Last) {
            double value = 0.0;
            const char* const end = ReadCommaDecimal(Next, Readable, value);
            if (end != nullptr && end <= Last &&
                (end == Last || Kinds[static_cast<unsigned char>(*end)] == 1)) {
                Take(end);
                return {TNumberStatus::Ok, value};
            }
        }
        if (f == Taken && decimal == '.') {
            const char* const p = Next;
            if (p == Last) {
                return ReadNumber(Text(f), decimal, Last);
            }
            if (IsDigit(*p) || ((*p == '-' || *p == '.') && p + 1 != Last &&
                                (IsDigit(p[1]) || (p[1] == '.' && *p == '-')))) {
                double value = 0.0;
                const auto [end, error] = FastFromChars(p, Readable, value);
                if (error == std::errc{} && end <= Last &&
                    (end == Last || Kinds[static_cast<unsigned char>(*end)] == 1)) {
                    Take(end);
                    return {TNumberStatus::Ok, value};
                }
            }
        }
        return ReadNumber(Text(f), decimal, Last);
    }
    // Field f as a date of the quick ISO form, read straight away; nothing when it is not one.
    std::optional<TDateValue> QuickDate(std::size_t f, const TDateForm& form) {
        TDateValue value;
        if (f != Taken || form.Order != TDateOrder::Iso || Next == Last) {
            return std::nullopt;
        }
        const char* const end = ReadIsoDateTime(Next, Last, value, Separator);
        if (end == nullptr || (end != Last && Kinds[static_cast<unsigned char>(*end)] != 1)) {
            return std::nullopt;
        }
        Take(end);
        return value;
    }
    std::optional<std::size_t> NonEmptyFrom(std::size_t f) const {
        return Next != nullptr ? std::optional<std::size_t>(f) : std::nullopt;
    }

  private:
    void SkipBlankRun() {
        if (Separator == ' ') {
            while (Next != Last && (*Next == ' ' || *Next == '\t')) {
                ++Next;
            }
            if (Next == Last) {
                Next = nullptr;
            }
        }
    }
    // Where the field starting at p ends: at its separator or the record's end.
    const char* End(const char* p) {
        for (; p != Last; ++p) {
            const std::uint8_t kind = Kinds[static_cast<unsigned char>(*p)];
            if (kind == 1) {
                break;
            }
            Bad = Bad || kind == 2;
        }
        return p;
    }
    // The next field is [Next, q); q is its separator or the record's end.
    void Take(const char* q) {
        const char* const p = Next;
        if (Separator != ' ' && q != p &&
            (IsPadding(*p, Separator) || IsPadding(q[-1], Separator))) {
            Bad = true;
        }
        Current = std::string_view(p, static_cast<std::size_t>(q - p));
        ++Taken;
        Next = q == Last ? nullptr : q + 1;
        if (Next != nullptr) {
            SkipBlankRun();
        }
    }

    const char* First;
    const char* Last;
    const char* Readable;
    const char* Next;  // the next field's start; null past the last field
    char Separator;
    const std::array<std::uint8_t, 256>& Kinds;
    std::string_view Current;
    std::size_t Taken = 0;
    bool Bad = false;
};

TRowConverter::TRowConverter(const TDelimitedLayout& layout, bool inPlace)
    : Layout(layout), InPlace(inPlace), DatesNow(layout.Reading.Columns.size()) {
    for (std::size_t i = 0; i < layout.Reading.Columns.size(); ++i) {
        if (layout.Reading.Columns[i].Kind == TColumnKind::Date) {
            DateColumns.push_back(i);
        }
    }
    // One look per byte: 1 ends a field, 2 makes the record one for SplitRecord.
    const char separator = layout.Dialect.Separator;
    ByteKinds.fill(0);
    ByteKinds[static_cast<unsigned char>(separator)] = 1;
    if (separator == ' ') {
        ByteKinds['\t'] = 1;
    }
    ByteKinds['\r'] = 2;
    if (layout.Dialect.Quoting) {
        ByteKinds['"'] = 2;
    }
}

bool TRowConverter::Convert(std::string_view record, std::uint64_t line, double* row,
                            std::vector<TColumnTally>& tallies, TRefusedField& refused,
                            const char* readable) {
    if (InPlace) {
        TInPlaceFields fields(record, Layout.Dialect.Separator, ByteKinds,
                              readable != nullptr ? readable : record.data() + record.size());
        if (ConvertFields(fields, record, line, row, tallies, refused)) {
            return true;
        }
        // Irregular, or refused: the reference reading decides, and says why.
    }
    SplitRecord(record, Layout.Dialect, Copied);
    TCopiedFields fields(Copied);
    return ConvertFields(fields, record, line, row, tallies, refused);
}

bool TRowConverter::FooterLike(std::string_view record) {
    SplitRecord(record, Layout.Dialect, Copied);
    for (std::size_t f = 0; f < Copied.Texts.size(); ++f) {
        const bool text = f < Layout.Fields.size() && Layout.Fields[f].Role == TFieldRole::Text;
        if (!text && ClassifyField(Copied.Texts[f], Layout.Dialect.Decimal) == TFieldClass::Word) {
            return true;
        }
    }
    return false;
}

template <class TFields>
bool TRowConverter::ConvertFields(TFields& fields, std::string_view record, std::uint64_t line,
                                  double* row, std::vector<TColumnTally>& tallies,
                                  TRefusedField& refused) {
    const std::vector<TFieldPlan>& plans = Layout.Fields;
    const auto refuse = [&](std::size_t field, TRefusedField::TWhy why, std::size_t column) {
        if constexpr (!TFields::kInPlace) {
            const std::string_view before = record.substr(0, fields.Start(field));
            refused.Line =
                line + static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n'));
            refused.Column = why == TRefusedField::TWhy::ExtraField
                                 ? std::string()
                                 : Layout.Reading.Columns[column].Name;
            refused.Token = ShownToken(fields.Text(field));
            refused.Why = why;
        }
        return false;
    };
    MissingNow.clear();
    std::optional<TDateValue> datePart;
    for (std::size_t f = 0; f < plans.size(); ++f) {
        const TFieldPlan& plan = plans[f];
        const bool has = fields.Has(f);
        const auto absent = [&] { return !has || IsMissing(fields.Text(f)); };
        if (plan.Role == TFieldRole::Text) {
            if (absent()) {
                MissingNow.push_back(plan.Reading);
            }
            if (fields.Irregular()) {
                return false;
            }
            continue;
        }
        if (plan.Role == TFieldRole::Number) {
            // No missing value reads as a number: the number is tried first.
            const TNumber number = has ? fields.Number(f, Layout.Dialect.Decimal)
                                       : TNumber{TNumberStatus::NotANumber, 0.0};
            if (fields.Irregular()) {
                return false;
            }
            if (number.Status == TNumberStatus::Ok) {
                row[plan.Column] = number.Value;
                continue;
            }
            if (!absent()) {
                return refuse(f, WhyOf(number.Status), plan.Reading);
            }
            row[plan.Column] = kMissing;
            MissingNow.push_back(plan.Reading);
            continue;
        }
        std::optional<TDateValue> value = has ? fields.QuickDate(f, plan.Form) : std::nullopt;
        if (!value) {
            const bool missing = absent();
            if (fields.Irregular()) {
                return false;
            }
            if (!missing) {
                value = ParseDateTime(fields.Text(f), plan.Form);
                if (!value) {
                    return refuse(f, TRefusedField::TWhy::NotADate, plan.Reading);
                }
            }
        }
        if (plan.Role == TFieldRole::DatePart) {
            datePart = value;
            continue;
        }
        if (plan.Role == TFieldRole::TimePart) {
            if (!value || !datePart) {
                value.reset();
            } else {
                value->Seconds += datePart->Seconds;
            }
        }
        TDateSeen& seen = DatesNow[plan.Reading];
        if (!value) {
            row[plan.Column] = kMissing;
            MissingNow.push_back(plan.Reading);
            seen = {};
            continue;
        }
        row[plan.Column] = value->Seconds;
        seen = {static_cast<std::uint8_t>(value->FractionDigits), value->HasOffset, value->Offset};
    }
    // Fields past the table's: none may hold anything.
    if (const std::optional<std::size_t> extra = fields.NonEmptyFrom(plans.size())) {
        if constexpr (TFields::kInPlace) {
            return false;
        } else {
            return refuse(*extra, TRefusedField::TWhy::ExtraField, 0);
        }
    }
    for (const std::size_t i : MissingNow) {
        ++tallies[i].Missing;
    }
    for (const std::size_t i : DateColumns) {
        TColumnTally& tally = tallies[i];
        const TDateSeen& seen = DatesNow[i];
        tally.FractionDigits = std::max<unsigned>(tally.FractionDigits, seen.FractionDigits);
        if (seen.HasOffset && !tally.FirstOffset) {
            tally.FirstOffset = seen.Offset;
        }
    }
    return true;
}

std::string RefusalDetail(const TRefusedField& refused) {
    std::string detail = "line " + std::to_string(refused.Line);
    if (refused.Why == TRefusedField::TWhy::ExtraField) {
        return detail + ": \"" + refused.Token + "\" is past the last column";
    }
    detail += ", column \"" + refused.Column + "\": \"" + refused.Token + "\" ";
    switch (refused.Why) {
        case TRefusedField::TWhy::OutOfRange:
            return detail + "is out of range";
        case TRefusedField::TWhy::NotADate:
            return detail + "is not a date";
        default:
            return detail + "is not a number";
    }
}

TLoadResult Refusal(TRefusedField refused) {
    TLoadResult result{TLoadStatus::BadFormat, {}, RefusalDetail(refused)};
    result.Refused = std::move(refused);
    return result;
}

TRecordStatus ReadRecords(const TDelimitedLayout& layout, TRecordCursor& cursor,
                          std::string_view bytes, bool atEnd, TRowSink& sink,
                          std::vector<TColumnTally>& tallies, TRefusedField& refused) {
    if (cursor.Ended) {
        return TRecordStatus::Ok;
    }
    TRowConverter converter(layout);
    std::vector<double> row(layout.Names.size());
    TLineWalker walker(bytes, layout.Dialect.Quoting, atEnd);
    const std::uint64_t base = cursor.Offset;
    for (TLineWalker::TLine line; walker.Next(line);) {
        const bool byLineFeed = line.Next > line.End;
        const bool byEndOfFile = !byLineFeed && line.End < bytes.size();
        const bool open = !byLineFeed && !byEndOfFile;
        if (line.Kind != TLineKind::Record) {
            if (cursor.ProvisionalRow) {
                return TRecordStatus::Retracted;  // the row's line became a comment
            }
        } else {
            if (cursor.Held) {
                refused = *cursor.Held;
                return TRecordStatus::Refused;
            }
            cursor.LastRecord = base + line.Begin;
            cursor.LastRecordLine = cursor.Line;
            TRefusedField why;
            const std::string_view record = bytes.substr(line.Begin, line.End - line.Begin);
            // An open record's tallies are kept apart, to be taken back when it is read again.
            std::vector<TColumnTally> openTallies(open ? tallies.size() : 0);
            cursor.LastRecordRefused = !converter.Convert(record, cursor.Line, row.data(),
                                                          open ? openTallies : tallies, why);
            if (cursor.LastRecordRefused) {
                if (!converter.FooterLike(record)) {
                    refused = std::move(why);
                    return TRecordStatus::Refused;
                }
                // A footer, unless more comes after it: the row its line gave while it was
                // being written cannot be taken back.
                if (cursor.ProvisionalRow) {
                    return TRecordStatus::Retracted;
                }
                if (!open) {
                    cursor.Held = std::move(why);
                }
            } else if (cursor.ProvisionalRow) {
                sink.ReplaceLastRow(row.data());
                cursor.ProvisionalRow = false;
            } else {
                sink.Row(row.data());
            }
            cursor.ProvisionalRow = open && !cursor.LastRecordRefused;
            if (cursor.ProvisionalRow) {
                for (std::size_t i = 0; i < tallies.size(); ++i) {
                    tallies[i].Merge(openTallies[i]);
                }
            }
            cursor.OpenTallies = std::move(openTallies);
        }
        if (open) {
            // The line may grow: it is read again, from its start, with the bytes to come.
            cursor.Offset = base + line.Begin;
            break;
        }
        cursor.Offset = base + line.Next;
        cursor.Line += line.LineFeeds;
        cursor.Ended = byEndOfFile;
    }
    return TRecordStatus::Ok;
}

std::optional<TLoadResult> NulRefusal(std::string_view text) {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    if (nul == nullptr) {
        return std::nullopt;
    }
    return NulRefusal(
        1 + CountLineFeeds(text.substr(
                0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()))));
}

TLoadResult NulRefusal(std::uint64_t line) {
    return {TLoadStatus::BadFormat, {}, NulDetail(line)};
}

TSniffResult SniffSource(const TByteSource& source, const TDialectChoice& forced) {
    const std::uint64_t size = source.Size();
    std::string sample;
    for (std::size_t want = kSniffBytes;; want *= 4) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(want, size));
        const std::size_t had = sample.size();
        sample.resize(length);
        std::string_view bytes;
        if (!source.Read(had, std::span(sample).subspan(had), bytes)) {
            TSniffResult failed;
            failed.Reason = "the file could not be read";
            return failed;
        }
        if (bytes.data() != sample.data() + had) {
            std::memmove(sample.data() + had, bytes.data(), bytes.size());
        }
        sample.resize(had + bytes.size());
        const std::string_view text = std::string_view(sample).substr(0, TextEnd(sample));
        if (const std::optional<TLoadResult> nul = NulRefusal(text)) {
            TSniffResult refused;
            refused.Reason = nul->Detail;
            return refused;
        }
        const bool whole = sample.size() >= size;
        const bool more = !whole && want < kMaxSniffBytes;
        TSniffResult result = SniffLayout(sample, whole, forced, more);
        if (result.Status != TSniffStatus::NeedMore) {
            result.Whole = whole;
            return result;
        }
    }
}

void FinishReading(TFileReading& reading, const std::vector<TColumnTally>& tallies,
                   std::uint64_t rows, std::uint64_t footerLine) {
    for (std::size_t i = 0; i < reading.Columns.size(); ++i) {
        TColumnReading& column = reading.Columns[i];
        column.Values = rows - tallies[i].Missing;
        column.Missing = tallies[i].Missing;
        if (column.Kind == TColumnKind::Date) {
            column.FractionDigits = tallies[i].FractionDigits;
            column.DisplayOffset = tallies[i].FirstOffset;
        }
    }
    reading.FooterLine = footerLine;
}

TLoadResult ReadDelimitedSequential(std::string_view bytes, const TDialectChoice& forced) {
    if (std::optional<TLoadResult> nul = NulRefusal(bytes.substr(0, TextEnd(bytes)))) {
        return std::move(*nul);
    }
    const TSniffResult sniff = SniffSource(TMemorySource(bytes), forced);
    if (sniff.Status != TSniffStatus::Found) {
        return {TLoadStatus::BadFormat, {}, sniff.Reason};
    }
    const TDelimitedLayout& layout = sniff.Layout;
    TLoadResult result{TLoadStatus::Ok, {}, {}};
    TColumnStore& store = result.Store;
    store.Names = layout.Names;
    store.Columns.resize(layout.Names.size());
    // The rows are gathered by column, then each column takes its run of values at once.
    TDelimitedChunk rows;
    TChunkSink sink(rows, layout.Names.size());
    TRecordCursor cursor;
    cursor.Offset = layout.BodyStart;
    cursor.Line = layout.BodyLine;
    cursor.LastRecord = layout.BodyStart;
    cursor.LastRecordLine = layout.BodyLine;
    std::vector<TColumnTally> tallies(layout.Reading.Columns.size());
    TRefusedField refused;
    const std::string_view body =
        bytes.substr(std::min<std::uint64_t>(layout.BodyStart, bytes.size()));
    if (ReadRecords(layout, cursor, body, true, sink, tallies, refused) != TRecordStatus::Ok) {
        TLoadResult refusal = Refusal(std::move(refused));
        refusal.Reading = layout.Reading;
        return refusal;
    }
    ApplyDelimitedChunk(store, rows);
    result.Reading = layout.Reading;
    const std::uint64_t count = store.Columns.empty() ? 0 : store.Columns[0].GetItemsInContainer();
    FinishReading(result.Reading, tallies, count,
                  cursor.LastRecordRefused ? cursor.LastRecordLine : 0);
    const std::uint64_t end = TextEnd(bytes);
    const std::uint64_t start = std::min(layout.BodyStart, end);
    result.Text.BodyStart = layout.BodyStart;
    result.Text.End = end;
    result.Text.BodyLineFeeds = static_cast<std::uint64_t>(
        std::count(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   bytes.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    result.Text.LastRecord = cursor.LastRecord;
    result.Text.LastRecordLine = cursor.LastRecordLine;
    return result;
}

void ApplyDelimitedChunk(TColumnStore& store, const TDelimitedChunk& chunk) {
    // A chunk of a step that failed holds nothing.
    for (std::size_t j = 0; j < std::min(store.Columns.size(), chunk.Values.size()); ++j) {
        TDdoubleColl& column = store.Columns[j];
        if (chunk.ReplacesLastRow) {
            column.ReplaceLast(chunk.LastRow[j]);
        }
        column.Append(chunk.Values[j]);
    }
}

void GrowReading(TFileReading& reading, const TDelimitedChunk& chunk) {
    if (chunk.Tallies.size() != reading.Columns.size()) {
        return;  // a chunk of a step that failed
    }
    const std::uint64_t added = chunk.Values.empty() ? 0 : chunk.Values[0].size();
    for (std::size_t i = 0; i < reading.Columns.size(); ++i) {
        TColumnReading& column = reading.Columns[i];
        const std::uint64_t rows = column.Values + column.Missing + added;
        if (i < chunk.TakenBack.size()) {
            column.Missing -= chunk.TakenBack[i].Missing;
        }
        column.Missing += chunk.Tallies[i].Missing;
        column.Values = rows - column.Missing;
        if (column.Kind == TColumnKind::Date) {
            column.FractionDigits =
                std::max(column.FractionDigits, chunk.Tallies[i].FractionDigits);
            if (!column.DisplayOffset) {
                column.DisplayOffset = chunk.Tallies[i].FirstOffset;
            }
        }
    }
    reading.FooterLine = chunk.FooterLine;
}

namespace {

// Bytes [from, source's end) of the source.
bool ReadToEnd(const TByteSource& source, std::uint64_t from, std::string& text) {
    text.resize(static_cast<std::size_t>(source.Size() - std::min(from, source.Size())));
    std::string_view bytes;
    if (!source.Read(from, text, bytes)) {
        return false;
    }
    if (bytes.data() != text.data()) {
        std::memmove(text.data(), bytes.data(), bytes.size());
    }
    text.resize(bytes.size());
    return true;
}

class TNoRows final : public TRowSink {
  public:
    void Row(const double*) override {}
    void ReplaceLastRow(const double*) override {}
};

}  // namespace

std::optional<TDelimitedFollowState> StartDelimitedFollowing(const TByteSource& source,
                                                             const TLoadResult& load) {
    TSniffResult sniff = SniffSource(source, load.Reading.Forced);
    if (sniff.Status != TSniffStatus::Found || sniff.Layout.Names != load.Store.Names ||
        sniff.Layout.Dialect != load.Reading.Dialect) {
        return std::nullopt;
    }
    TDelimitedFollowState state;
    state.Layout = std::make_shared<const TDelimitedLayout>(std::move(sniff.Layout));
    TRecordCursor& cursor = state.Cursor;
    cursor.Offset = load.Text.LastRecord;
    cursor.Line = load.Text.LastRecordLine;
    cursor.LastRecord = load.Text.LastRecord;
    cursor.LastRecordLine = load.Text.LastRecordLine;
    // The last record is read again: the columns hold its row unless it was the footer.
    const bool footer =
        load.Reading.FooterLine != 0 && load.Reading.FooterLine == load.Text.LastRecordLine;
    const bool rows =
        !load.Store.Columns.empty() && load.Store.Columns[0].GetItemsInContainer() > 0;
    cursor.ProvisionalRow = rows && !footer;
    cursor.LastRecordRefused = footer;
    if (cursor.ProvisionalRow) {
        // What the last record added to the load's tallies, to take back when it is read again.
        std::string last;
        if (!ReadToEnd(source, cursor.Offset, last)) {
            return std::nullopt;
        }
        TRecordCursor alone = cursor;
        alone.ProvisionalRow = false;
        TNoRows sink;
        std::vector<TColumnTally> tallies(state.Layout->Reading.Columns.size());
        TRefusedField refused;
        if (ReadRecords(*state.Layout, alone, last, true, sink, tallies, refused) !=
            TRecordStatus::Ok) {
            return std::nullopt;
        }
        cursor.OpenTallies = std::move(tallies);
    }
    state.SniffedWhole = sniff.Whole;
    if (state.SniffedWhole && !ReadToEnd(source, 0, state.Sample)) {
        return std::nullopt;
    }
    return state;
}

namespace {

// Whether the layout of a file first found from all its bytes still holds for them now that it
// grew by `bytes`, read from state.Cursor.Offset to the file's end; `state` is the one to go on
// from, its sample updated.
bool SameLayoutGrown(TDelimitedFollowState& state, std::string_view bytes) {
    const std::uint64_t known = state.Sample.size();
    if (known < state.Cursor.Offset || known - state.Cursor.Offset > bytes.size()) {
        return false;
    }
    state.Sample += bytes.substr(static_cast<std::size_t>(known - state.Cursor.Offset));
    const TSniffResult sniff =
        SniffSource(TMemorySource(state.Sample), state.Layout->Reading.Forced);
    if (sniff.Status != TSniffStatus::Found || !(sniff.Layout == *state.Layout)) {
        return false;
    }
    state.SniffedWhole = sniff.Whole;
    if (!state.SniffedWhole) {
        state.Sample = std::string();
    }
    return true;
}

}  // namespace

TDelimitedStep ParseDelimitedAppended(const TDelimitedFollowState& state, std::string_view bytes,
                                      bool atEnd) {
    TDelimitedStep step;
    step.State = state;
    // Bytes of a file whose layout may change with them are read only once they reach its end.
    if (state.SniffedWhole && (!atEnd || !SameLayoutGrown(step.State, bytes))) {
        step.State = state;
        step.Status = TRecordStatus::Retracted;
        return step;
    }
    if (!state.Cursor.Ended) {
        const std::string_view text = bytes.substr(0, TextEnd(bytes));
        if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
            const auto before =
                static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
            step.Status = TRecordStatus::Refused;
            step.Detail = NulDetail(state.Cursor.Line + CountLineFeeds(text.substr(0, before)));
            return step;
        }
    }
    TChunkSink sink(step.Chunk, state.Layout->Names.size());
    std::vector<TColumnTally>& tallies = step.Chunk.Tallies;
    tallies.resize(state.Layout->Reading.Columns.size());
    TRefusedField refused;
    step.Status =
        ReadRecords(*state.Layout, step.State.Cursor, bytes, atEnd, sink, tallies, refused);
    if (step.Status == TRecordStatus::Ok) {
        if (step.Chunk.ReplacesLastRow) {
            step.Chunk.TakenBack = state.Cursor.OpenTallies;
        }
        const TRecordCursor& cursor = step.State.Cursor;
        step.Chunk.FooterLine = cursor.LastRecordRefused ? cursor.LastRecordLine : 0;
    } else {
        step.State = state;
        step.Chunk = {};
        if (step.Status == TRecordStatus::Refused) {
            step.Detail = RefusalDetail(refused);
            step.Refused = std::move(refused);
        }
    }
    return step;
}

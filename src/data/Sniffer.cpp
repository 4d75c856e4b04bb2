#include "data/Sniffer.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "data/DelimitedText.h"

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// In order of preference when two read the sample equally well.
constexpr std::array<char, 5> kSeparators = {',', ';', '\t', '|', ' '};

struct TSampleRecord {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t Next = 0;
    std::uint64_t Line = 0;
};

// Whether a double quote opens a field somewhere: at a line's start or after a separator,
// blanks aside. A quote inside a word ("5\" screen") is a character like any other.
bool QuotesFields(std::string_view text) {
    for (std::size_t k = text.find('"'); k != std::string_view::npos; k = text.find('"', k + 1)) {
        std::size_t j = k;
        while (j > 0 && (text[j - 1] == ' ' || text[j - 1] == '\t')) {
            --j;
        }
        if (j < k || j == 0 ||
            std::string_view(",;|\n").find(text[j - 1]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// What a column of the sample holds.
struct TTally {
    std::size_t Numbers = 0;
    std::size_t Compact = 0;
    std::size_t Dates = 0;
    std::size_t Words = 0;
    std::size_t Bad = 0;
    std::map<TDateOrder, std::size_t> Orders;
    bool FirstAbove12 = false;
    bool SecondAbove12 = false;
    bool Meridiem = false;
    bool HasDate = false;
    bool HasTime = false;

    void Add(TFieldClass kind, const TDateShape& shape) {
        switch (kind) {
            case TFieldClass::Missing:
                return;
            case TFieldClass::Number:
                ++Numbers;
                return;
            case TFieldClass::Word:
                ++Words;
                return;
            case TFieldClass::Bad:
                ++Bad;
                return;
            case TFieldClass::CompactDate:
                ++Compact;
                break;
            case TFieldClass::Date:
                ++Dates;
                break;
        }
        ++Orders[shape.Order];
        FirstAbove12 = FirstAbove12 || shape.FirstAbove12;
        SecondAbove12 = SecondAbove12 || shape.SecondAbove12;
        Meridiem = Meridiem || shape.Meridiem;
        HasDate = HasDate || shape.HasDate;
        HasTime = HasTime || shape.HasTime;
    }
};

struct TGuess {
    TColumnKind Kind = TColumnKind::Number;
    TDateForm Form;
    bool HasDate = false;
    bool HasTime = false;
};

TGuess GuessOf(const TTally& tally) {
    TGuess guess;
    const std::size_t values = tally.Numbers + tally.Compact + tally.Dates + tally.Bad;
    if (tally.Words > 0 && tally.Words >= tally.Numbers + tally.Compact + tally.Dates) {
        guess.Kind = TColumnKind::Text;
        return guess;
    }
    // Eight digits are a date only when every value is one: otherwise they are numbers.
    const bool compact = tally.Compact > 0 && tally.Compact == values && tally.Words == 0;
    if (!compact && tally.Dates <= tally.Numbers + tally.Compact) {
        return guess;
    }
    guess.Kind = TColumnKind::Date;
    std::pair<TDateOrder, std::size_t> most{TDateOrder::None, 0};
    for (const auto& [order, count] : tally.Orders) {
        if (count > most.second && (compact || order != TDateOrder::Compact)) {
            most = {order, count};
        }
    }
    guess.Form.Order = most.first;
    // Day first, the French order, unless the values show otherwise: a second field above 12
    // cannot be a month, nor can a first one; an AM or PM is the American way.
    guess.Form.MonthFirst = !tally.FirstAbove12 && (tally.SecondAbove12 || tally.Meridiem);
    guess.HasDate = tally.HasDate;
    guess.HasTime = tally.HasTime;
    return guess;
}

// The sample split under one separator, and how well that reads it.
class TCandidate {
  public:
    TCandidate(std::string_view sample, const std::vector<TSampleRecord>& records, bool whole,
               const TDialectChoice& forced, char separator, bool quoting)
        : Sample(sample), Records(records), Whole(whole), Forced(forced) {
        Dialect.Separator = separator;
        Dialect.Quoting = quoting;
    }

    bool Evaluate();
    // Lexicographic: fewer values that do not read, more columns read, more rows, fewer
    // text columns, more fields; ties go to the separator tried first.
    auto Score() const {
        return std::make_tuple(-static_cast<long>(BadValues), GoodColumns, DataEnd - DataBegin,
                               -static_cast<long>(TextColumns), Fields);
    }
    TDelimitedLayout Layout() const;

  private:
    std::size_t Count(std::size_t i) const { return Split[i].Texts.size(); }
    const std::string& Text(std::size_t i, std::size_t j) const { return Split[i].Texts[j]; }
    TFieldClass Class(std::size_t i, std::size_t j, TDateShape* shape = nullptr) const {
        return j < Count(i) ? ClassifyField(Text(i, j), Dialect.Decimal, shape)
                            : TFieldClass::Missing;
    }
    std::size_t ModeCount(std::size_t from, std::size_t to) const;
    char VoteDecimal(std::size_t from, std::size_t to) const;
    bool NumericLike(std::size_t i) const;
    std::vector<TGuess> Guesses(std::size_t from, std::size_t to, std::size_t width) const;
    bool Fits(std::size_t i, std::size_t width, const std::vector<TGuess>& guesses) const;
    bool NameRow(std::size_t i, std::size_t width, const std::vector<TGuess>& guesses) const;
    bool WordsOnly(std::size_t i) const;
    bool UnitsLike(std::size_t i) const;
    std::size_t FindHeader(std::uint64_t line) const;
    void Rate();

    std::string_view Sample;
    const std::vector<TSampleRecord>& Records;
    bool Whole;
    const TDialectChoice& Forced;
    TDialect Dialect;
    std::vector<TRecordFields> Split;
    std::size_t Header = kNone;
    std::size_t Units = kNone;
    std::size_t DataBegin = 0;
    std::size_t DataEnd = 0;
    std::size_t Fields = 0;
    std::vector<TGuess> Kinds;
    std::size_t BadValues = 0;
    std::size_t GoodColumns = 0;
    std::size_t TextColumns = 0;
};

// The most frequent field count of the records [from, to); of two as frequent, the one more
// frequent in the whole sample, then the larger.
std::size_t TCandidate::ModeCount(std::size_t from, std::size_t to) const {
    std::map<std::size_t, std::pair<std::size_t, std::size_t>> frequency;  // in range, in all
    for (std::size_t i = 0; i < Records.size(); ++i) {
        auto& [inRange, inAll] = frequency[Count(i)];
        inRange += i >= from && i < to;
        ++inAll;
    }
    std::size_t best = 0;
    std::pair<std::size_t, std::size_t> most{0, 0};
    for (const auto& [count, times] : frequency) {
        if (times >= most) {
            best = count;
            most = times;
        }
    }
    return best;
}

char TCandidate::VoteDecimal(std::size_t from, std::size_t to) const {
    if (Dialect.Separator == ',') {
        return '.';
    }
    std::size_t commas = 0;
    std::size_t points = 0;
    for (std::size_t i = from; i < to; ++i) {
        for (const std::string& text : Split[i].Texts) {
            if (text.find(',') != std::string::npos) {
                commas += ReadNumber(text, ',').Status == TNumberStatus::Ok;
            } else if (text.find('.') != std::string::npos) {
                points += ReadNumber(text, '.').Status == TNumberStatus::Ok;
            }
        }
    }
    return commas > points ? ',' : '.';
}

// A row of numbers: never a preamble line, so that no data is skipped unseen.
bool TCandidate::NumericLike(std::size_t i) const {
    std::size_t values = 0;
    for (std::size_t j = 0; j < Count(i); ++j) {
        const TFieldClass kind = Class(i, j);
        if (kind == TFieldClass::Missing) {
            continue;
        }
        if (kind == TFieldClass::Word || kind == TFieldClass::Bad) {
            return false;
        }
        ++values;
    }
    return values >= 2;
}

std::vector<TGuess> TCandidate::Guesses(std::size_t from, std::size_t to, std::size_t width) const {
    std::vector<TTally> tallies(width);
    for (std::size_t i = from; i < to; ++i) {
        for (std::size_t j = 0; j < std::min(width, Count(i)); ++j) {
            TDateShape shape;
            const TFieldClass kind = Class(i, j, &shape);
            tallies[j].Add(kind, shape);
        }
    }
    std::vector<TGuess> guesses;
    for (const TTally& tally : tallies) {
        guesses.push_back(GuessOf(tally));
    }
    return guesses;
}

// A row of the table: as many fields as it has, and in each column of numbers or dates no word.
bool TCandidate::Fits(std::size_t i, std::size_t width, const std::vector<TGuess>& guesses) const {
    if (Count(i) != width) {
        return false;
    }
    for (std::size_t j = 0; j < width; ++j) {
        if (guesses[j].Kind != TColumnKind::Text && Class(i, j) == TFieldClass::Word) {
            return false;
        }
    }
    return true;
}

// Names: a word where the rows below hold numbers or dates (or words only), nearly as many
// fields as the rows (rows may end with a separator), or more.
bool TCandidate::NameRow(std::size_t i, std::size_t width,
                         const std::vector<TGuess>& guesses) const {
    const std::size_t count = Count(i);
    if (count + 1 < width || (count < 2 && width > 1)) {
        return false;
    }
    if (WordsOnly(i)) {
        return true;
    }
    for (std::size_t j = 0; j < std::min(count, width); ++j) {
        if (guesses[j].Kind != TColumnKind::Text && Class(i, j) == TFieldClass::Word) {
            return true;
        }
    }
    return false;
}

// Words and empty fields only, one word at least.
bool TCandidate::WordsOnly(std::size_t i) const {
    bool word = false;
    for (std::size_t j = 0; j < Count(i); ++j) {
        const TFieldClass kind = Class(i, j);
        if (kind != TFieldClass::Word && kind != TFieldClass::Missing && kind != TFieldClass::Bad) {
            return false;
        }
        word = word || kind == TFieldClass::Word;
    }
    return word;
}

// Units rather than names: short fields, some of them empty, tiny or written with a unit's
// signs ("s", "°C", "(V)", "[m/s]", "%").
bool TCandidate::UnitsLike(std::size_t i) const {
    constexpr std::size_t kLongestUnit = 8;
    bool telling = false;
    for (std::size_t j = 0; j < Count(i); ++j) {
        const std::string& text = Text(i, j);
        if (text.size() > kLongestUnit) {
            return false;
        }
        telling = telling || IsMissing(text) || text.size() <= 3 ||
                  text.find_first_of("()[]%/") != std::string::npos;
    }
    return telling;
}

std::size_t TCandidate::FindHeader(std::uint64_t line) const {
    for (std::size_t i = 0; i < Records.size(); ++i) {
        if (Records[i].Line >= line) {
            return i;
        }
    }
    return kNone;
}

bool TCandidate::Evaluate() {
    Split.resize(Records.size());
    for (std::size_t i = 0; i < Records.size(); ++i) {
        const TSampleRecord& r = Records[i];
        SplitRecord(Sample.substr(r.Begin, r.End - r.Begin), Dialect, Split[i]);
    }
    const std::size_t m = Records.size();
    // The table fills the sample's end: its field count is the most frequent there. A whole
    // file's last line may be a footer, and counts for nothing when it does not fit.
    const std::size_t n = ModeCount(m / 2, m);
    const std::size_t end = Whole && m >= 2 && Count(m - 1) != n ? m - 1 : m;
    DataEnd = end;
    const std::size_t tail = std::min(end / 2, end - 1);
    Dialect.Decimal = Forced.Decimal ? *Forced.Decimal : VoteDecimal(0, end);
    // What the columns hold, from the sample's end, which is all table.
    const std::vector<TGuess> below = Guesses(tail, end, n);

    std::size_t width = n;
    if (Forced.HeaderLine && *Forced.HeaderLine > 0) {
        Header = FindHeader(*Forced.HeaderLine);
        if (Header == kNone || Header >= end) {
            return false;
        }
        DataBegin = Header + 1;
        if (DataBegin < end && WordsOnly(DataBegin) && UnitsLike(DataBegin)) {
            Units = DataBegin++;
        }
        if (DataBegin < end) {
            width = ModeCount(DataBegin, end);
        }
    } else {
        // The first row of the table, or of numbers: no row of numbers is skipped unseen.
        DataBegin = 0;
        while (DataBegin < end && !Fits(DataBegin, n, below) && !NumericLike(DataBegin)) {
            ++DataBegin;
        }
        // The names just above it, and their units under them when the two lines of words
        // follow each other and either open the file or the lower one looks like units.
        if (!Forced.HeaderLine && DataBegin > 0 && NameRow(DataBegin - 1, n, below)) {
            Header = DataBegin - 1;
            if (Header > 0 && Records[Header - 1].Next == Records[Header].Begin &&
                Count(Header - 1) == Count(Header) && WordsOnly(Header - 1) && WordsOnly(Header) &&
                (Header == 1 || UnitsLike(Header))) {
                Units = Header--;
            }
        }
    }
    if (Header != kNone) {
        // Rows longer than the names by fields always empty end with a separator.
        const std::size_t names = Count(Header);
        bool extraEmpty = true;
        for (std::size_t i = DataBegin; i < end && extraEmpty; ++i) {
            for (std::size_t j = names; j < Count(i); ++j) {
                extraEmpty = extraEmpty && Text(i, j).empty();
            }
        }
        width = names >= width || extraEmpty ? names : width;
    }
    Fields = width;
    Kinds = Guesses(DataBegin, end, Fields);
    Rate();
    // A table has rows: names alone are no table, as the original format reads them already.
    return Fields > TextColumns && DataBegin < DataEnd;
}

// How the columns read under the guesses: a column is read when all its values are.
void TCandidate::Rate() {
    for (std::size_t j = 0; j < Fields; ++j) {
        if (Kinds[j].Kind == TColumnKind::Text) {
            ++TextColumns;
            continue;
        }
        std::size_t good = 0;
        std::size_t bad = 0;
        for (std::size_t i = DataBegin; i < DataEnd; ++i) {
            if (j >= Count(i) || IsMissing(Text(i, j))) {
                continue;
            }
            const bool read =
                Kinds[j].Kind == TColumnKind::Number
                    ? ReadNumber(Text(i, j), Dialect.Decimal).Status == TNumberStatus::Ok
                    : ParseDateTime(Text(i, j), Kinds[j].Form).has_value();
            (read ? good : bad) += 1;
        }
        BadValues += bad;
        GoodColumns += bad == 0 && good > 0;
    }
}

TDelimitedLayout TCandidate::Layout() const {
    TDelimitedLayout layout;
    layout.Dialect = Dialect;
    TFileReading& reading = layout.Reading;
    reading.Delimited = true;
    reading.Dialect = Dialect;
    reading.Forced = Forced;
    const std::size_t last = Units != kNone ? Units : Header;
    if (last != kNone) {
        layout.BodyStart = Records[last].Next;
        layout.BodyLine = Records[last].Line + (Records[last].Next > Records[last].End);
        // The line feeds inside a quoted header count too.
        for (std::size_t k = Records[last].Begin; k < Records[last].End; ++k) {
            layout.BodyLine += Sample[k] == '\n';
        }
        reading.HeaderLine = Records[Header].Line;
        reading.UnitsLine = Units != kNone ? Records[Units].Line : 0;
        reading.SkippedLines = reading.HeaderLine - 1;
    } else {
        const std::size_t first = DataBegin < Records.size() ? DataBegin : Records.size() - 1;
        layout.BodyStart = Records[first].Begin;
        layout.BodyLine = Records[first].Line;
        reading.SkippedLines = layout.BodyLine - 1;
    }
    const auto nameOf = [&](std::size_t j) {
        std::string name;
        if (Header != kNone && j < Count(Header)) {
            name = Text(Header, j);
        }
        if (name.empty()) {
            return "Colonne " + std::to_string(j + 1);
        }
        if (Units != kNone && j < Count(Units) && !IsMissing(Text(Units, j))) {
            name += " (" + Text(Units, j) + ")";
        }
        return name;
    };
    for (std::size_t j = 0; j < Fields; ++j) {
        const TGuess& guess = Kinds[j];
        TFieldPlan plan;
        plan.Reading = reading.Columns.size();
        plan.Form = guess.Form;
        TColumnReading column;
        column.Name = nameOf(j);
        column.Kind = guess.Kind;
        if (guess.Kind == TColumnKind::Text) {
            plan.Role = TFieldRole::Text;
            layout.Fields.push_back(plan);
            reading.Columns.push_back(std::move(column));
            continue;
        }
        plan.Column = layout.Names.size();
        plan.Role = guess.Kind == TColumnKind::Date ? TFieldRole::Date : TFieldRole::Number;
        column.Form = guess.Form;
        column.HasDate = guess.HasDate;
        column.HasTime = guess.HasTime;
        const bool merged = guess.Kind == TColumnKind::Date && guess.HasDate && !guess.HasTime &&
                            j + 1 < Fields && Kinds[j + 1].Kind == TColumnKind::Date &&
                            !Kinds[j + 1].HasDate && Kinds[j + 1].HasTime;
        if (merged) {
            // A date then a time of day: one column of both.
            column.Name = Header != kNone ? column.Name + " " + nameOf(j + 1) : "Date Time";
            column.HasTime = true;
            plan.Role = TFieldRole::DatePart;
            layout.Fields.push_back(plan);
            plan.Role = TFieldRole::TimePart;
            plan.Form = Kinds[j + 1].Form;
            ++j;
        }
        layout.Fields.push_back(plan);
        layout.Names.push_back(column.Name);
        reading.Columns.push_back(std::move(column));
    }
    return layout;
}

}  // namespace

TSniffResult SniffLayout(std::string_view sample, bool whole, const TDialectChoice& forced,
                         bool more) {
    TSniffResult result;
    const std::size_t bom = ByteOrderMarkLength(sample);
    const std::string_view text = sample.substr(bom);
    const bool quoting = QuotesFields(text);
    std::vector<TSampleRecord> records;
    TLineWalker walker(text, quoting, whole);
    std::uint64_t line = 1;
    for (TLineWalker::TLine next; walker.Next(next);) {
        if (next.Kind == TLineKind::Record) {
            records.push_back({bom + next.Begin, bom + next.End, bom + next.Next, line});
        }
        line += next.LineFeeds;
    }
    const bool textEnded = whole || walker.Ended();
    const bool headerMissing =
        forced.HeaderLine && *forced.HeaderLine > 0 &&
        (records.empty() || records.back().Line < *forced.HeaderLine + kSniffRows);
    if (more && !textEnded && (records.size() < kSniffRows || headerMissing)) {
        result.Status = TSniffStatus::NeedMore;
        return result;
    }
    if (records.empty()) {
        result.Reason = "no row of values";
        return result;
    }
    std::optional<TCandidate> best;
    for (const char separator : kSeparators) {
        if ((forced.Separator && *forced.Separator != separator) ||
            (forced.Decimal && *forced.Decimal == separator)) {
            continue;
        }
        TCandidate candidate(sample, records, textEnded, forced, separator, quoting);
        if (candidate.Evaluate() && (!best || candidate.Score() > best->Score())) {
            best.emplace(std::move(candidate));
        }
    }
    if (!best) {
        result.Reason = forced.HeaderLine && *forced.HeaderLine > 0
                            ? "no header line " + std::to_string(*forced.HeaderLine)
                            : "no column of numbers";
        return result;
    }
    result.Layout = best->Layout();
    if (result.Layout.Names.empty()) {
        result.Reason = "no column of numbers";
        return result;
    }
    result.Status = TSniffStatus::Found;
    return result;
}

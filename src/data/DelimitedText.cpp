#include "data/DelimitedText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>

#include "data/FastFromChars.h"

namespace {

bool SameWord(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != lowerWord[k]) {
            return false;
        }
    }
    return true;
}

bool HoldsLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
    });
}

// The field's text from its bytes: padding before and after it dropped, CRs dropped, quotes
// taken off ("" inside quotes standing for one).
std::string FieldText(std::string_view raw, const TDialect& dialect) {
    std::string text;
    std::size_t i = 0;
    while (i < raw.size() && IsPadding(raw[i], dialect.Separator)) {
        ++i;
    }
    bool quoted = false;
    std::size_t kept = 0;  // the length before trailing padding outside quotes
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == kCarriageReturn) {
            continue;
        }
        if (dialect.Quoting && c == '"') {
            if (quoted && i + 1 < raw.size() && raw[i + 1] == '"') {
                text.push_back('"');
                kept = text.size();
                ++i;
            } else {
                quoted = !quoted;
                kept = text.size();
            }
            continue;
        }
        text.push_back(c);
        if (quoted || !IsPadding(c, dialect.Separator)) {
            kept = text.size();
        }
    }
    text.resize(kept);
    return text;
}

}  // namespace

std::size_t ByteOrderMarkLength(std::string_view bytes) {
    return bytes.size() >= 3 &&
                   std::memcmp(bytes.data(), kByteOrderMark, sizeof kByteOrderMark) == 0
               ? 3
               : 0;
}

std::uint64_t CountLineFeeds(std::string_view bytes) {
    // Byte-wide sums over short runs, which the compiler vectorises.
    constexpr std::size_t kRun = 240;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t stop = std::min(bytes.size(), i + kRun);
        std::uint8_t run = 0;
        for (; i < stop; ++i) {
            run += p[i] == '\n';
        }
        total += run;
    }
    return total;
}

TLineKind LineKindOf(std::string_view bytes, bool atEnd) {
    std::size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r')) {
        ++i;
    }
    if (i == bytes.size()) {
        return atEnd ? TLineKind::Blank : TLineKind::Unknown;
    }
    const char c = bytes[i];
    if (c == '\n' || c == kEndOfFile) {
        return TLineKind::Blank;
    }
    if (c == '/') {
        if (i + 1 == bytes.size()) {
            return atEnd ? TLineKind::Record : TLineKind::Unknown;
        }
        return bytes[i + 1] == '/' ? TLineKind::Comment : TLineKind::Record;
    }
    return IsCommentStart(c) ? TLineKind::Comment : TLineKind::Record;
}

bool TLineWalker::Next(TLine& line) {
    if (TextEnded) {
        return false;
    }
    const std::size_t n = Bytes.size();
    if (At == n) {
        TextEnded = AtEnd;
        return false;
    }
    const TLineKind kind = LineKindOf(Bytes.substr(At), AtEnd);
    if (kind == TLineKind::Unknown) {
        return false;
    }
    std::size_t end = At;
    if (kind == TLineKind::Record && Quoting) {
        bool quoted = false;
        for (; end < n; ++end) {
            const char c = Bytes[end];
            if (c == kEndOfFile || (c == '\n' && !quoted)) {
                break;
            }
            quoted ^= c == '"';
        }
    } else {
        end = std::min(Bytes.find_first_of("\n\x1A", At), n);
    }
    if (end == n && !AtEnd) {
        return false;
    }
    line.Kind = kind;
    line.Begin = At;
    line.End = end;
    const bool lineFeed = end < n && Bytes[end] == '\n';
    line.Next = end + lineFeed;
    line.LineFeeds = static_cast<std::uint64_t>(
        std::count(Bytes.begin() + static_cast<std::ptrdiff_t>(At),
                   Bytes.begin() + static_cast<std::ptrdiff_t>(line.Next), '\n'));
    TextEnded = !lineFeed;
    At = line.Next;
    return true;
}

void SplitRecord(std::string_view record, const TDialect& dialect, TRecordFields& fields) {
    fields.Texts.clear();
    fields.Starts.clear();
    const std::size_t n = record.size();
    const auto add = [&](std::size_t begin, std::size_t end) {
        fields.Texts.push_back(FieldText(record.substr(begin, end - begin), dialect));
        fields.Starts.push_back(begin);
    };
    bool quoted = false;
    if (dialect.Separator == ' ') {
        std::size_t i = 0;
        while (true) {
            while (i < n && (record[i] == ' ' || record[i] == '\t' || record[i] == '\r')) {
                ++i;
            }
            if (i == n) {
                return;
            }
            const std::size_t begin = i;
            for (; i < n; ++i) {
                const char c = record[i];
                if (dialect.Quoting && c == '"') {
                    quoted = !quoted;
                } else if (!quoted && (c == ' ' || c == '\t')) {
                    break;
                }
            }
            add(begin, i);
        }
    }
    std::size_t begin = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = record[i];
        if (dialect.Quoting && c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == dialect.Separator) {
            add(begin, i);
            begin = i + 1;
        }
    }
    add(begin, n);
}

bool IsMissing(std::string_view text) {
    return text.empty() || text == "?" || text == "-" || SameWord(text, "na") ||
           SameWord(text, "n/a") || SameWord(text, "nan") || SameWord(text, "null");
}

TNumber ReadNumber(std::string_view text, char decimal, const char* readable) {
    if (decimal == '.') {
        // The common literal read on into what follows, which it stops before.
        const char* const first = text.data();
        const char* const last = first + text.size();
        if (readable != nullptr && first != last &&
            (IsDigit(*first) || (*first == '-' && last - first > 1 && IsDigit(first[1])))) {
            double value = 0.0;
            const auto [end, error] = FastFromChars(first, readable, value);
            if (end == last && error == std::errc{}) {
                return {TNumberStatus::Ok, value};
            }
        }
        return ParseNumber(text);
    }
    if (text.find('.') != std::string_view::npos) {
        return {TNumberStatus::NotANumber, 0.0};
    }
    // Short literals, nearly all of them, on the stack, with room behind for the quick path.
    constexpr std::size_t kRoom = 32;
    char buffer[64 + kRoom] = {};
    std::string longer;
    char* pointed = buffer;
    if (text.size() > 64) {
        longer.assign(text.size() + kRoom, '\0');
        pointed = longer.data();
    }
    std::replace_copy(text.begin(), text.end(), pointed, ',', '.');
    return ReadNumber(std::string_view(pointed, text.size()), '.', pointed + text.size() + kRoom);
}

const char* ReadCommaDecimal(const char* p, const char* last, double& value) {
    constexpr int kMaxDigits = 15;  // below 2^53: the integer of the digits is exact
    const bool negative = p != last && *p == '-';
    p += negative;
    std::uint64_t mantissa = 0;
    int integer = 0;
    int fraction = 0;
    // Two words read: the integer's, and the fraction's after the comma.
    if (std::endian::native == std::endian::little && last - p >= 17) {
        // Eight bytes at a time, as FastFromChars reads its common literals.
        const std::uint64_t integerBytes = FastDecimal::DigitBytes(p);
        integer = FastDecimal::LeadingDigits(integerBytes);
        if (integer == 0 || integer == 8) {
            return nullptr;
        }
        mantissa = FastDecimal::LeadingValue(integerBytes, integer);
        p += integer;
        if (*p == ',') {
            const std::uint64_t fractionBytes = FastDecimal::DigitBytes(p + 1);
            fraction = FastDecimal::LeadingDigits(fractionBytes);
            if (fraction == 0 || fraction == 8 || integer + fraction > kMaxDigits) {
                return nullptr;
            }
            mantissa =
                mantissa * FastDecimal::kIntegerPowersOfTen[static_cast<std::size_t>(fraction)] +
                FastDecimal::LeadingValue(fractionBytes, fraction);
            p += 1 + fraction;
        }
    } else {
        int digits = 0;
        const auto read = [&](int& count) {
            for (; p != last && IsDigit(*p) && digits <= kMaxDigits; ++p, ++digits, ++count) {
                mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            }
        };
        read(integer);
        if (integer == 0) {
            return nullptr;
        }
        if (p != last && *p == ',') {
            ++p;
            read(fraction);
            if (fraction == 0) {
                return nullptr;
            }
        }
        if (digits > kMaxDigits) {
            return nullptr;
        }
    }
    if (p != last && (IsDigit(*p) || *p == 'e' || *p == 'E' || *p == '.' || *p == ',')) {
        return nullptr;
    }
    // Both exact, so the one division rounds once, as from_chars does.
    value = FastDecimal::WithSign(static_cast<double>(mantissa) /
                                      FastDecimal::kPowersOfTen[static_cast<std::size_t>(fraction)],
                                  negative);
    return p;
}

TFieldClass ClassifyField(std::string_view text, char decimal, TDateShape* shape) {
    if (IsMissing(text)) {
        return TFieldClass::Missing;
    }
    if (const std::optional<TDateShape> date = DateShapeOf(text)) {
        if (shape != nullptr) {
            *shape = *date;
        }
        return date->Order == TDateOrder::Compact ? TFieldClass::CompactDate : TFieldClass::Date;
    }
    if (ReadNumber(text, decimal).Status == TNumberStatus::Ok) {
        return TFieldClass::Number;
    }
    return HoldsLetter(text) ? TFieldClass::Word : TFieldClass::Bad;
}

#include "remote/HttpResponse.h"

#include <QList>
#include <algorithm>
#include <charconv>

namespace {

constexpr std::size_t kChunkLineBytes = 1024;

bool Equals(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A decimal number of at most 19 digits, nothing else.
bool Decimal(QByteArrayView text, std::size_t& value) {
    if (text.isEmpty() || text.size() > 19) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void THttpResponse::Feed(std::span<const char> bytes) {
    while (!bytes.empty() && !Finished()) {
        if (Current == TState::Head) {
            ReadHead(bytes);
        } else {
            ReadBody(bytes);
        }
    }
}

void THttpResponse::Close() {
    if (Finished()) {
        return;
    }
    Current =
        Current == TState::Body && Framing == TFraming::UntilClose ? TState::Done : TState::Cut;
}

void THttpResponse::ReadHead(std::span<const char>& bytes) {
    // The head ends at its first empty line; it is searched from just before the new bytes.
    const std::size_t searchFrom = std::max<qsizetype>(0, HeadBytes.size() - 3);
    const std::size_t room = kHeadBytes - HeadBytes.size();
    const std::size_t take = std::min(bytes.size(), room);
    HeadBytes.append(bytes.data(), qsizetype(take));
    qsizetype end = HeadBytes.indexOf("\r\n\r\n", qsizetype(searchFrom));
    std::size_t endLength = 4;
    if (const qsizetype bare = HeadBytes.indexOf("\n\n", qsizetype(searchFrom));
        bare >= 0 && (end < 0 || bare < end)) {
        end = bare;
        endLength = 2;
    }
    if (end < 0) {
        bytes = bytes.subspan(take);
        if (HeadBytes.size() == qsizetype(kHeadBytes)) {
            Fail(TState::TooLarge);
        }
        return;
    }
    // The bytes after the head's end belong to the body.
    const std::size_t headEnd = std::size_t(end) + endLength;
    const std::size_t used = take - (std::size_t(HeadBytes.size()) - headEnd);
    bytes = bytes.subspan(used);
    HeadBytes.truncate(qsizetype(headEnd));
    if (!ParseHead()) {
        Fail(TState::Malformed);
        return;
    }
    if (StatusCode >= 100 && StatusCode < 200) {
        HeadBytes.clear();  // an interim response: the real one follows
        return;
    }
    Current = TState::Body;
    Bound = StatusCode == 200 ? MaxBody : kErrorBytes;
    if (Framing == TFraming::Length) {
        if (StatusCode == 200 && Remaining > Bound) {
            Fail(TState::TooLarge);
        } else if (Remaining == 0) {
            Current = TState::Done;
        }
    }
}

bool THttpResponse::ParseHead() {
    QList<QByteArray> lines = HeadBytes.trimmed().split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    // "HTTP/1.1 200 OK"
    const QList<QByteArray> status = lines.front().split(' ');
    std::size_t code = 0;
    if (status.size() < 2 || (status[0] != "HTTP/1.1" && status[0] != "HTTP/1.0") ||
        status[1].size() != 3 || !Decimal(status[1], code)) {
        return false;
    }
    StatusCode = int(code);
    bool hasLength = false;
    bool chunked = false;
    std::size_t length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) {
            return false;
        }
        const QByteArray name = lines[i].left(colon).trimmed();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (Equals(name, "Content-Length")) {
            std::size_t n = 0;
            if (!Decimal(value, n) || (hasLength && n != length)) {
                return false;
            }
            hasLength = true;
            length = n;
        } else if (Equals(name, "Transfer-Encoding")) {
            if (!Equals(value, "chunked")) {
                return false;  // no other coding is asked for or read
            }
            chunked = true;
        } else if (Equals(name, "Content-Encoding")) {
            if (!Equals(value, "identity")) {
                return false;
            }
        } else if (Equals(name, "X-ClickHouse-Exception-Code")) {
            std::size_t n = 0;
            if (Decimal(value, n) && n < 100000) {
                HeaderCode = int(n);
            }
        }
    }
    Framing = chunked ? TFraming::Chunked : hasLength ? TFraming::Length : TFraming::UntilClose;
    Remaining = hasLength && !chunked ? length : 0;
    return true;
}

void THttpResponse::ReadBody(std::span<const char>& bytes) {
    switch (Framing) {
        case TFraming::Length:
            if (Take(bytes, Remaining) && (Remaining == 0)) {
                Current = TState::Done;
            }
            break;
        case TFraming::UntilClose:
            Take(bytes, bytes.size());
            break;
        case TFraming::Chunked:
            ReadChunked(bytes);
            break;
    }
}

bool THttpResponse::Take(std::span<const char>& bytes, std::size_t count) {
    const std::size_t take = std::min(bytes.size(), count);
    if (Content.size() + take > Bound) {
        if (StatusCode == 200) {
            Fail(TState::TooLarge);
        } else {
            Content.append(bytes.data(), qsizetype(Bound - Content.size()));
            Current = TState::Done;
        }
        bytes = {};
        return false;
    }
    Content.append(bytes.data(), qsizetype(take));
    bytes = bytes.subspan(take);
    if (Framing != TFraming::UntilClose) {
        Remaining -= take;
    }
    return true;
}

bool THttpResponse::ReadLine(std::span<const char>& bytes, std::size_t limit) {
    const auto newline = std::find(bytes.begin(), bytes.end(), '\n');
    const std::size_t take = std::size_t(newline - bytes.begin()) + (newline != bytes.end());
    if (Line.size() + take > limit) {
        Fail(TState::Malformed);
        return false;
    }
    Line.append(bytes.data(), qsizetype(take));
    bytes = bytes.subspan(take);
    return Line.endsWith('\n');
}

void THttpResponse::ReadChunked(std::span<const char>& bytes) {
    switch (Chunk) {
        case TChunkPart::Size: {
            if (!ReadLine(bytes, kChunkLineBytes)) {
                return;
            }
            // Hexadecimal digits, then perhaps extensions after ';'.
            QByteArray size = Line.trimmed();
            Line.clear();
            if (const qsizetype semicolon = size.indexOf(';'); semicolon >= 0) {
                size.truncate(semicolon);
            }
            std::size_t n = 0;
            const auto [end, error] =
                std::from_chars(size.data(), size.data() + size.size(), n, 16);
            if (size.isEmpty() || size.size() > 15 || error != std::errc() ||
                end != size.data() + size.size()) {
                Fail(TState::Malformed);
                return;
            }
            Remaining = n;
            Chunk = n == 0 ? TChunkPart::Trailer : TChunkPart::Data;
            return;
        }
        case TChunkPart::Data:
            if (Take(bytes, Remaining) && Remaining == 0) {
                Chunk = TChunkPart::DataEnd;
            }
            return;
        case TChunkPart::DataEnd:
            if (!ReadLine(bytes, 2)) {
                return;
            }
            if (Line != "\r\n" && Line != "\n") {
                Fail(TState::Malformed);
                return;
            }
            Line.clear();
            Chunk = TChunkPart::Size;
            return;
        case TChunkPart::Trailer:
            // Trailer fields are read and left, within the head's bound; an empty line ends.
            if (!ReadLine(bytes, kHeadBytes)) {
                return;
            }
            if (Line == "\r\n" || Line == "\n") {
                Current = TState::Done;
            }
            Line.clear();
            return;
    }
}

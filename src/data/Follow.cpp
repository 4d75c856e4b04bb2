#include "data/Follow.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "data/TextRules.h"
#include "data/Tokenizer.h"

namespace {

// Enough of the consumed bytes to tell a rewritten head or tail from the one read, cheap to read
// again.
constexpr std::size_t kHeadBytes = 256;
constexpr std::size_t kTailBytes = 256;
// The last token is read backwards in steps from the first to the last size, doubling.
constexpr std::size_t kFirstBackStep = 4096;
constexpr std::size_t kLastBackStep = std::size_t{1} << 20;

void KeepTail(std::string& tail, std::string_view bytes) {
    if (bytes.size() >= kTailBytes) {
        tail.assign(bytes.substr(bytes.size() - kTailBytes));
        return;
    }
    tail += bytes;
    if (tail.size() > kTailBytes) {
        tail.erase(0, tail.size() - kTailBytes);
    }
}

// Adds to the head the bytes of `fresh`, which start at offset `at` and follow those consumed,
// that belong to it.
void KeepHead(TFollowState& state, std::uint64_t at, std::string_view fresh) {
    if (!state.HeaderDone || state.Head.size() >= kHeadBytes) {
        return;
    }
    const std::uint64_t from = state.HeadOffset + state.Head.size() - at;
    if (from < fresh.size()) {
        state.Head += fresh.substr(static_cast<std::size_t>(from), kHeadBytes - state.Head.size());
    }
}

void AppendWithoutCr(std::string& text, std::string_view bytes) {
    for (const char c : bytes) {
        if (c != kCarriageReturn) {
            text.push_back(c);
        }
    }
}

// Bytes [from, end) of the source appended to text, their CRs left out when dropCr.
bool ReadRange(const TByteSource& source, std::uint64_t from, std::uint64_t end, bool dropCr,
               std::string& text) {
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(end - from, kLastBackStep)));
    for (std::uint64_t at = from; at < end;) {
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), end - at));
        std::string_view bytes;
        if (!source.Read(at, std::span(buffer).first(length), bytes) || bytes.size() != length) {
            return false;
        }
        if (dropCr) {
            AppendWithoutCr(text, bytes);
        } else {
            text += bytes;
        }
        at += length;
    }
    return true;
}

// The token, without CR, that ends the body [from, end) with no white space after it; empty when
// white space ends it. Read backwards in growing steps until white space, each byte once, so that
// a short token costs one small read and a token of any length about what loading it did.
bool ReadLastToken(const TByteSource& source, std::uint64_t from, std::uint64_t end,
                   std::string& token) {
    std::vector<std::string> pieces;  // the token's parts, its last first
    std::vector<char> buffer;
    std::uint64_t start = end;
    for (std::size_t step = kFirstBackStep; start > from;
         step = std::min(2 * step, kLastBackStep)) {
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(step, start - from));
        buffer.resize(length);
        std::string_view bytes;
        if (!source.Read(start - length, buffer, bytes) || bytes.size() != length) {
            return false;
        }
        std::size_t i = length;
        while (i > 0 && !IsSpace(bytes[i - 1])) {
            --i;
        }
        // Without its CRs, so that what is kept is no longer than the token.
        AppendWithoutCr(pieces.emplace_back(), bytes.substr(i));
        start -= length - i;
        if (i > 0) {
            break;
        }
    }
    token.clear();
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        token += *piece;
    }
    return true;
}

// The source's last bytes, to tell a rewrite by.
bool ReadTail(const TByteSource& source, std::string& tail) {
    const std::uint64_t size = source.Size();
    tail.clear();
    return ReadRange(source, size - std::min<std::uint64_t>(size, kTailBytes), size, false, tail);
}

// Reads the header line on from state.HeaderText; returns how many bytes it took. Fails with
// Rewritten when the names differ from those already given, BadFormat when there are none or
// the line is too long.
TFollowStatus ReadHeader(TFollowState& state, std::string_view bytes, bool atEnd,
                         TFollowChunk& chunk, std::string& detail, std::size_t& used) {
    std::size_t i = 0;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == kEndOfFile) {
            state.Ended = true;
            break;
        }
        if (c == '\n') {
            state.HeaderDone = true;
            ++i;
            break;
        }
        if (c != kCarriageReturn) {
            state.HeaderText.push_back(c);
        }
    }
    used = i;
    if (state.HeaderText.size() > kLongestHeader) {
        detail = HeaderTooLong().Detail;
        return TFollowStatus::BadFormat;
    }
    if (!state.HeaderDone && !state.Ended && !atEnd) {
        return TFollowStatus::Ok;  // the line goes on in bytes not read yet
    }
    std::vector<std::string> names = SplitNames(state.HeaderText);
    if (names.empty()) {
        detail = NoColumnName().Detail;
        return TFollowStatus::BadFormat;
    }
    if (state.Names.empty()) {
        chunk.Names = names;
        state.Names = std::move(names);
    } else if (names != state.Names) {
        return TFollowStatus::Rewritten;
    }
    if (state.HeaderDone) {
        state.HeaderText = std::string();
    }
    return TFollowStatus::Ok;
}

// Reads body bytes on from the state: each token whole is a value for the next column.
class TBodyReader {
  public:
    TBodyReader(TFollowState& state, TFollowChunk& chunk, std::string& detail)
        : State(state), Chunk(chunk), Detail(detail), Columns(state.Names.size()) {
        Chunk.Values.resize(Columns);
    }

    bool Read(std::string_view bytes, bool atEnd) {
        if (const std::size_t end = bytes.find(kEndOfFile); end != std::string_view::npos) {
            State.Ended = true;
            bytes = bytes.substr(0, end);
        }
        // Unless a Ctrl-Z ended it, the last token may go on in bytes written later.
        const bool mayGoOn = !State.Ended;
        std::string token = std::move(State.Pending);
        std::string counted = std::move(State.CountedToken);
        State.Pending.clear();
        State.CountedToken.clear();
        const char* p = bytes.data();
        const char* const last = p + bytes.size();
        if (!token.empty()) {
            p = GatherToken(p, last, token);
            if (p != last || !mayGoOn || TooLongForANumber(token)) {
                if (!Finish(token, counted)) {
                    return false;
                }
                token.clear();
            }
        }
        if (token.empty()) {
            counted.clear();
            const TTokenRun run = ReadTokens(p, last, mayGoOn, token, &State.LineFeeds,
                                             [this](double value) { return Add(value); });
            if (run.Stop == TTokenStop::End) {
                return true;
            }
            if (run.Stop == TTokenStop::Bad) {
                Detail = BadToken(2 + State.LineFeeds, token, run.Status).Detail;
                return false;
            }
        }
        // The last token reaches the end of the bytes and may go on.
        if (!atEnd) {
            // More of the file is known to follow: the token waits for it as it stands.
            State.Pending = std::move(token);
            State.CountedToken = std::move(counted);
            return true;
        }
        if (!Finish(token, counted)) {
            return false;
        }
        State.CountedToken = token;
        State.Pending = std::move(token);
        return true;
    }

  private:
    bool Add(double value) {
        Chunk.Values[State.NextColumn].push_back(value);
        State.NextColumn = State.NextColumn + 1 == Columns ? 0 : State.NextColumn + 1;
        return true;
    }

    // A token read whole, or up to the end of the file as it stands. `counted`: the text of the
    // token's earlier part whose value the columns hold, when they hold one.
    bool Finish(std::string_view token, std::string_view counted) {
        const TNumber number = ParseToken(token);
        if (number.Status != TNumberStatus::Ok) {
            Detail = BadToken(2 + State.LineFeeds, token, number.Status).Detail;
            return false;
        }
        if (!counted.empty()) {
            if (token != counted) {
                Chunk.ReplacesLast = true;
                Chunk.ReplacedColumn = (State.NextColumn + Columns - 1) % Columns;
                Chunk.Replacement = number.Value;
            }
            return true;
        }
        return Add(number.Value);
    }

    TFollowState& State;
    TFollowChunk& Chunk;
    std::string& Detail;
    const std::size_t Columns;
};

// Reads on a delimited file's records: `result` holds the state past the bytes appended, which
// end the file when atEnd.
TFollowResult FollowDelimited(TFollowResult result, const TAppendedBytes& appended, bool atEnd) {
    TFollowState& next = result.State;
    TDelimitedFollowState& records = *next.Delimited;
    const std::uint64_t from = records.Cursor.Offset;
    if (from < appended.Offset || from - appended.Offset > appended.Bytes.size()) {
        result.Status = TFollowStatus::Rewritten;
        return result;
    }
    const std::string_view bytes = appended.Bytes;
    TDelimitedStep step =
        ParseDelimitedAppended(records, bytes.substr(from - appended.Offset), atEnd);
    switch (step.Status) {
        case TRecordStatus::Ok:
            break;
        case TRecordStatus::Refused:
            result.Status = TFollowStatus::BadFormat;
            result.Detail = std::move(step.Detail);
            return result;
        case TRecordStatus::Retracted:
            result.Status = TFollowStatus::Rewritten;
            return result;
    }
    records = std::move(step.State);
    result.Chunk.Rows = std::move(step.Chunk);
    // The next read starts at the record the cursor stands at, or the usual tail's start.
    const std::uint64_t tail = next.Consumed - std::min<std::uint64_t>(next.Consumed, kTailBytes);
    const std::uint64_t start = std::max(std::min(records.Cursor.Offset, tail), appended.Offset);
    next.Tail.assign(bytes.substr(static_cast<std::size_t>(start - appended.Offset)));
    return result;
}

// The state to follow a loaded delimited file from: its head from the file's start, so that a
// change to the lines before the body tells a rewrite too.
TFollowResult StartDelimited(const TByteSource& source, const TLoadResult& load,
                             TFollowResult result) {
    TFollowState& state = result.State;
    const std::uint64_t size = source.Size();
    state.Delimited = StartDelimitedFollowing(source, load);
    state.HeaderDone = true;
    state.HeadOffset = 0;
    state.Consumed = size;
    const std::uint64_t tail = state.Delimited
                                   ? std::min(state.Delimited->Cursor.Offset,
                                              size - std::min<std::uint64_t>(size, kTailBytes))
                                   : size;
    if (!state.Delimited ||
        !ReadRange(source, 0, std::min(size, load.Text.BodyStart + kHeadBytes), false,
                   state.Head) ||
        !ReadRange(source, tail, size, false, state.Tail)) {
        result.Status = TFollowStatus::Unreadable;
    }
    return result;
}

}  // namespace

TFollowResult ParseAppended(const TFollowState& state, const TAppendedBytes& appended) {
    TFollowResult result;
    const std::string_view bytes = appended.Bytes;
    const std::size_t tail = state.Tail.size();
    if (appended.FileSize < state.Consumed || appended.Offset != state.Consumed - tail ||
        bytes.substr(0, tail) != state.Tail ||
        (appended.FileSize == state.Consumed && appended.Modified != state.Modified)) {
        result.Status = TFollowStatus::Rewritten;
        return result;
    }
    result.State = state;
    TFollowState& next = result.State;
    const std::string_view fresh = bytes.substr(tail);
    const bool atEnd = appended.Offset + bytes.size() >= appended.FileSize;
    if (!next.File) {
        next.File = appended.File;
    }
    next.Consumed += fresh.size();
    next.Modified = appended.Modified;
    if (next.Delimited) {
        KeepHead(next, state.Consumed, fresh);
        return FollowDelimited(std::move(result), appended, atEnd);
    }
    KeepTail(next.Tail, fresh);
    std::string_view body = fresh;
    if (!next.Ended && !next.HeaderDone) {
        std::size_t used = 0;
        result.Status = ReadHeader(next, fresh, atEnd, result.Chunk, result.Detail, used);
        if (result.Status != TFollowStatus::Ok || !next.HeaderDone) {
            return result;
        }
        next.HeadOffset = state.Consumed + used;
        body = fresh.substr(used);
    }
    KeepHead(next, state.Consumed, fresh);
    if (!next.Ended && !TBodyReader(next, result.Chunk, result.Detail).Read(body, atEnd)) {
        result.Status = TFollowStatus::BadFormat;
    }
    return result;
}

void ApplyChunk(TColumnStore& store, const TFollowChunk& chunk) {
    if (!chunk.Names.empty()) {
        store.Names = chunk.Names;
        store.Columns.resize(chunk.Names.size());
    }
    if (chunk.ReplacesLast) {
        store.Columns[chunk.ReplacedColumn].ReplaceLast(chunk.Replacement);
    }
    for (std::size_t j = 0; j < chunk.Values.size(); ++j) {
        store.Columns[j].Append(chunk.Values[j]);
    }
    ApplyDelimitedChunk(store, chunk.Rows);
}

TFollowResult StartFollowing(const TByteSource& source, const TLoadResult& load,
                             std::int64_t modified) {
    TFollowResult result;
    TFollowState& state = result.State;
    const TColumnStore& store = load.Store;
    state.Names = store.Names;
    state.Modified = modified;
    if (load.Reading.Delimited) {
        return StartDelimited(source, load, std::move(result));
    }
    std::uint64_t values = 0;
    for (const TDdoubleColl& column : store.Columns) {
        values += column.GetItemsInContainer();
    }
    state.NextColumn = store.Columns.empty() ? 0 : values % store.Columns.size();

    // The load found where the text lies; only its last token, the head of its body and the tail
    // are read here.
    const std::uint64_t size = source.Size();
    const std::uint64_t end = std::min(load.Text.End, size);
    state.Ended = end < size;
    state.HeaderDone = load.Text.BodyStart != 0 && load.Text.BodyStart <= end;
    state.LineFeeds = load.Text.BodyLineFeeds;
    bool read = state.HeaderDone
                    ? state.Ended || ReadLastToken(source, load.Text.BodyStart, end, state.Pending)
                    : ReadRange(source, 0, end, true, state.HeaderText);
    if (state.HeaderDone) {
        state.HeadOffset = load.Text.BodyStart;
        read = read && ReadRange(source, state.HeadOffset,
                                 std::min(size, state.HeadOffset + kHeadBytes), false, state.Head);
    }
    if (!read || !ReadTail(source, state.Tail)) {
        result.Status = TFollowStatus::Unreadable;
        return result;
    }
    // Nothing after a Ctrl-Z counts, but it is consumed: its tail tells a rewrite.
    state.Consumed = size;
    state.CountedToken = state.Pending;
    return result;
}

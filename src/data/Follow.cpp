#include "Follow.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "TextRules.h"

namespace {

// Enough of the consumed bytes to tell a rewritten tail from the one read, cheap to read again.
constexpr std::size_t kTailBytes = 256;
constexpr std::size_t kSkimBlock = std::size_t{1} << 20;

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

void AppendWithoutCr(std::string& text, std::string_view bytes) {
    for (const char c : bytes) {
        if (c != kCarriageReturn) {
            text.push_back(c);
        }
    }
}

// Reads the header line on from state.HeaderText; returns how many bytes it took. Fails with
// Rewritten when the names differ from those already given, BadFormat when there are none.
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
        std::string carry = std::move(State.Pending);
        std::string counted = std::move(State.CountedToken);
        State.Pending.clear();
        State.CountedToken.clear();
        const char* const p = bytes.data();
        const std::size_t n = bytes.size();
        std::size_t i = 0;
        while (i < n) {
            const char c = p[i];
            if (c == kEndOfFile) {
                State.Ended = true;
                break;
            }
            if (c == kCarriageReturn) {
                ++i;
                continue;
            }
            if (IsSpace(c)) {
                if (!carry.empty()) {
                    if (!Finish(carry, counted)) {
                        return false;
                    }
                    carry.clear();
                    counted.clear();
                }
                State.LineFeeds += c == '\n';
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            while (j < n && !IsSpace(p[j]) && p[j] != kCarriageReturn && p[j] != kEndOfFile) {
                ++j;
            }
            const std::string_view run(p + i, j - i);
            if (carry.empty() && j < n && IsSpace(p[j])) {
                // The common case: a whole token in the new bytes, parsed where it lies.
                if (!Finish(run, {})) {
                    return false;
                }
            } else {
                carry += run;
            }
            i = j;
        }
        if (carry.empty()) {
            return true;
        }
        if (!State.Ended && !atEnd) {
            // More of the file is known to follow: the token waits for it as it stands.
            State.Pending = std::move(carry);
            State.CountedToken = std::move(counted);
            return true;
        }
        if (!Finish(carry, counted)) {
            return false;
        }
        if (!State.Ended) {
            State.CountedToken = carry;
            State.Pending = std::move(carry);
        }
        return true;
    }

  private:
    // A token read whole, or up to the end of the file as it stands. `counted`: the text of the
    // token's earlier part whose value the columns hold, when they hold one.
    bool Finish(std::string_view token, std::string_view counted) {
        const TNumber number = ParseNumber(token);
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
        Chunk.Values[State.NextColumn].push_back(number.Value);
        State.NextColumn = State.NextColumn + 1 == Columns ? 0 : State.NextColumn + 1;
        return true;
    }

    TFollowState& State;
    TFollowChunk& Chunk;
    std::string& Detail;
    const std::size_t Columns;
};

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
    next.Consumed += fresh.size();
    next.Modified = appended.Modified;
    KeepTail(next.Tail, fresh);
    std::string_view body = fresh;
    if (!next.Ended && !next.HeaderDone) {
        std::size_t used = 0;
        result.Status = ReadHeader(next, fresh, atEnd, result.Chunk, result.Detail, used);
        if (result.Status != TFollowStatus::Ok || !next.HeaderDone) {
            return result;
        }
        body = fresh.substr(used);
    }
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
        TDdoubleColl& column = store.Columns[j];
        for (const double value : chunk.Values[j]) {
            column.Add(value);
        }
    }
}

TFollowResult StartFollowing(const TByteSource& source, const TColumnStore& store,
                             std::int64_t modified) {
    TFollowResult result;
    TFollowState& state = result.State;
    state.Names = store.Names;
    state.Modified = modified;
    std::uint64_t values = 0;
    for (const TDdoubleColl& column : store.Columns) {
        values += column.GetItemsInContainer();
    }
    state.NextColumn = store.Columns.empty() ? 0 : values % store.Columns.size();

    // Only what the load does not tell: where the header ends, the body's line feeds, a Ctrl-Z,
    // and the last token, the tail.
    std::vector<char> buffer(kSkimBlock);
    const std::uint64_t size = source.Size();
    for (std::uint64_t offset = 0; offset < size && !state.Ended;) {
        std::string_view block;
        if (!source.Read(offset, buffer, block)) {
            result.Status = TFollowStatus::Unreadable;
            return result;
        }
        if (block.empty()) {
            break;
        }
        offset += block.size();
        state.Consumed = offset;
        KeepTail(state.Tail, block);
        std::string_view body = block;
        if (!state.HeaderDone) {
            const std::size_t end = std::min(body.find('\n'), body.find(kEndOfFile));
            AppendWithoutCr(state.HeaderText, body.substr(0, end));
            if (end == std::string_view::npos) {
                continue;
            }
            state.Ended = body[end] == kEndOfFile;
            state.HeaderDone = !state.Ended;
            body.remove_prefix(end + 1);
        }
        if (state.Ended) {
            break;
        }
        if (const std::size_t stop = body.find(kEndOfFile); stop != std::string_view::npos) {
            body = body.substr(0, stop);
            state.Ended = true;
        }
        state.LineFeeds += static_cast<std::uint64_t>(std::count(body.begin(), body.end(), '\n'));
        std::size_t start = body.size();
        while (start > 0 && !IsSpace(body[start - 1])) {
            --start;
        }
        if (start > 0) {
            state.Pending.clear();
        }
        AppendWithoutCr(state.Pending, body.substr(start));
    }
    if (state.HeaderDone) {
        state.HeaderText = std::string();
    }
    if (state.Ended) {
        state.Pending.clear();
        // Nothing after the Ctrl-Z counts, but it is consumed: its tail tells a rewrite.
        if (state.Consumed < size) {
            const std::uint64_t from = size - std::min<std::uint64_t>(size, kTailBytes);
            std::string_view tail;
            if (!source.Read(from, buffer, tail)) {
                result.Status = TFollowStatus::Unreadable;
                return result;
            }
            state.Tail.assign(tail.substr(0, kTailBytes));
            state.Consumed = from + state.Tail.size();
        }
    }
    state.CountedToken = state.Pending;
    return result;
}

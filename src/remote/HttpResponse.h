// Reads one HTTP/1.1 response as its bytes arrive, within bounds fixed before the first byte: the
// head (status line and headers) and the body, whatever the server sends, however slowly.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <span>

class THttpResponse {
  public:
    // The most a head may hold, and the most of an error's body kept as its message.
    static constexpr std::size_t kHeadBytes = 64 * 1024;
    static constexpr std::size_t kErrorBytes = 64 * 1024;

    enum class TState {
        Head,
        Body,
        Done,
        Malformed,  // not HTTP/1.x as a server answers, or a coding other than identity
        TooLarge,   // a head or an answer's body over its bound
        Cut,        // the connection closed before the end of the body
    };

    // An answer's body (status 200) holds at most `maxBody` bytes.
    explicit THttpResponse(std::size_t maxBody) : MaxBody(maxBody) {}

    void Feed(std::span<const char> bytes);
    // The connection closed: a body without a length ends here.
    void Close();

    TState State() const { return Current; }
    bool Finished() const { return Current != TState::Head && Current != TState::Body; }
    int Status() const { return StatusCode; }
    // The body, or the first kErrorBytes of an error's.
    const QByteArray& Body() const { return Content; }
    // X-ClickHouse-Exception-Code, or -1: newer servers name an error's code there.
    int ExceptionCode() const { return HeaderCode; }

  private:
    enum class TFraming { Length, Chunked, UntilClose };
    enum class TChunkPart { Size, Data, DataEnd, Trailer };

    void ReadHead(std::span<const char>& bytes);
    bool ParseHead();
    void ReadBody(std::span<const char>& bytes);
    void ReadChunked(std::span<const char>& bytes);
    // Takes up to `count` bytes of body; false once the body is over its bound (an error's
    // body is then done, cut to its bound).
    bool Take(std::span<const char>& bytes, std::size_t count);
    // A line of at most `limit` bytes into Line; true once it is complete.
    bool ReadLine(std::span<const char>& bytes, std::size_t limit);
    void Fail(TState state) { Current = state; }

    const std::size_t MaxBody;
    std::size_t Bound = 0;
    TState Current = TState::Head;
    int StatusCode = 0;
    int HeaderCode = -1;
    QByteArray HeadBytes;
    QByteArray Content;
    TFraming Framing = TFraming::UntilClose;
    std::size_t Remaining = 0;  // of a Length body or of the current chunk
    TChunkPart Chunk = TChunkPart::Size;
    QByteArray Line;
};

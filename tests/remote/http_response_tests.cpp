// A response read whole or a byte at a time reads the same: status, body, and where it stops.
#include <gtest/gtest.h>

#include "remote/HttpResponse.h"

namespace {

using TState = THttpResponse::TState;

struct TCase {
    const char* Name;
    QByteArray Bytes;
    bool ThenClose;
    TState State;
    int Status;
    QByteArray Body;
};

THttpResponse Read(const TCase& c, bool byteByByte) {
    THttpResponse response(16);
    if (byteByByte) {
        for (const char byte : c.Bytes) {
            response.Feed({&byte, 1});
        }
    } else {
        response.Feed({c.Bytes.constData(), std::size_t(c.Bytes.size())});
    }
    if (c.ThenClose) {
        response.Close();
    }
    return response;
}

TEST(HttpResponse, ReadsTheSameWholeOrByteByByte) {
    const QByteArray longError =
        "HTTP/1.1 500 E\r\nContent-Length: 70000\r\n\r\n" + QByteArray(70000, 'e');
    const TCase cases[] = {
        {"a length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, TState::Done, 200,
         "hello"},
        {"bare line feeds", "HTTP/1.0 200 OK\nContent-Length: 2\n\nhi", false, TState::Done, 200,
         "hi"},
        {"chunks with extensions and trailers",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n1\r\n!\r\n"
         "0\r\nX-Trailer: z\r\n\r\n",
         false, TState::Done, 200, "hello!"},
        {"an interim response first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx", false,
         TState::Done, 200, "x"},
        {"a body until the connection closes", "HTTP/1.1 200 OK\r\n\r\nuntil close", true,
         TState::Done, 200, "until close"},
        {"an empty body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, TState::Done, 200,
         ""},
        {"an error's body, cut to its bound", longError, false, TState::Done, 500,
         QByteArray(THttpResponse::kErrorBytes, 'e')},
        {"an answer over its bound", "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n", false,
         TState::TooLarge, 200, ""},
        {"chunks over the bound",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n0123456789abcdef\r\n1\r\nX",
         false, TState::TooLarge, 200, ""},
        {"a head over its bound",
         "HTTP/1.1 200 OK\r\nX: " + QByteArray(THttpResponse::kHeadBytes, 'a'), false,
         TState::TooLarge, 0, ""},
        {"closed in the middle", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf", true,
         TState::Cut, 200, "half"},
        {"closed before a head", "HTTP/1.1 200", true, TState::Cut, 0, ""},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, TState::Malformed, 0, ""},
        {"a status of two digits", "HTTP/1.1 20 OK\r\n\r\n", false, TState::Malformed, 0, ""},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", false,
         TState::Malformed, 200, ""},
        {"a length not a number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false,
         TState::Malformed, 200, ""},
        {"a chunk size not hexadecimal",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, TState::Malformed,
         200, ""},
        {"a chunk without its line end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", false,
         TState::Malformed, 200, ""},
        {"a compressed body", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n", false,
         TState::Malformed, 200, ""},
        {"another transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n",
         false, TState::Malformed, 200, ""},
    };
    for (const TCase& c : cases) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (byteByByte ? ", byte by byte" : ", whole"));
            const THttpResponse response = Read(c, byteByByte);
            EXPECT_EQ(response.State(), c.State);
            if (c.State == TState::Done || c.State == TState::Cut) {
                EXPECT_EQ(response.Status(), c.Status);
                EXPECT_EQ(response.Body(), c.Body);
            }
        }
    }
}

TEST(HttpResponse, TheServersErrorCodeIsReadFromItsField) {
    THttpResponse response(16);
    const QByteArray bytes =
        "HTTP/1.1 404 Not Found\r\nX-ClickHouse-Exception-Code: 60\r\nContent-Length: 0\r\n\r\n";
    response.Feed({bytes.constData(), std::size_t(bytes.size())});
    EXPECT_EQ(response.State(), TState::Done);
    EXPECT_EQ(response.ExceptionCode(), 60);
}

}  // namespace

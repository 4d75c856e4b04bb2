// The table lab.bench as a fake server describes it: 100 rows, t from 0 to 99 and v from -1 to 1;
// what a script answers to its views is the test's.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <functional>

#include "FakeServer.h"
#include "remote/TableAddress.h"

inline QByteArray String(const QByteArray& text) {
    return QByteArray(1, char(text.size())) + text;
}

template <class T>
QByteArray Binary(T value) {
    QByteArray bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// A table of 100 rows, t from 0 to 99 and v from -1 to 1, as a server describes it.
inline QByteArray Catalogue() {
    return String("t") + String("Float64") + String("v") + String("Float64");
}
inline QByteArray Extent() {
    return Binary<std::uint64_t>(100) + Binary(0.0) + Binary(99.0) + Binary<std::uint64_t>(100) +
           Binary(-1.0) + Binary(1.0);
}

// A summary row: column x, its count, and its first, last, lowest and highest samples.
inline QByteArray SummaryRow(std::int64_t x, double t, double v) {
    QByteArray row = Binary(x) + Binary<std::uint64_t>(1);
    for (int i = 0; i < 4; ++i) {
        row += Binary(t) + Binary(v);
    }
    return row;
}

inline bool Asks(const TFakeRequest& request, const char* start) {
    return request.Body.startsWith(start);
}

// Answers the description of the table above, and `summary` to a view's first query.
inline TFakeServer::TScript Table(
    std::function<void(const TFakeRequest&, TFakeServer::TReply&)> summary) {
    return [summary](const TFakeRequest& request, TFakeServer::TReply& reply) {
        if (Asks(request, "SELECT name, type FROM system.columns")) {
            reply.Send(Answer(Catalogue()));
        } else if (Asks(request, "SELECT count(), min(")) {
            reply.Send(Answer(Extent()));
        } else if (Asks(request, "KILL QUERY")) {
            reply.Send(Answer({}));
        } else {
            summary(request, reply);
        }
    };
}

inline TTableAddress Address(const TFakeServer& server) {
    TTableAddress address;
    address.Server = server.Address();
    address.Database = "lab";
    address.Table = "bench";
    return address;
}

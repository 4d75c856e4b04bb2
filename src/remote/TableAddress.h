// Where a table lives: the server, the table, and the columns to draw from it, as written on the
// command line or in the dialog: clickhouse://HOST:PORT/DATABASE.TABLE?time=COLUMN&columns=A,B,
// or https://... for a server behind TLS.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TServerAddress {
    bool Tls = false;
    // A name or an IPv4 address, or an IPv6 address without its brackets.
    std::string Host;
    std::uint16_t Port = 0;
};

// Names are bytes, percent-decoded; they reach the server only as quoted identifiers.
struct TTableAddress {
    TServerAddress Server;
    std::string Database;
    std::string Table;
    // Empty: the table's first numeric column.
    std::string TimeColumn;
    // Empty: every numeric column after the time column.
    std::vector<std::string> Columns;
};

// Whether `text` names a table rather than a file: it starts with one of the two schemes.
bool IsTableAddress(std::string_view text);

// Reads an address strictly: one scheme, a host, an optional port (8123 for clickhouse://, 8443
// for https://), one path segment DATABASE.TABLE split at its first dot, and only the parameters
// `time` and `columns`, each at most once. A dot, comma, space or other special character inside
// a name is percent-encoded; a user name or password in the address is refused, since the
// address shows in captions. False with a French message otherwise; the message never repeats
// the address.
bool ParseTableAddress(std::string_view text, TTableAddress& address, QString& error);

// "DATABASE.TABLE", the names shown as text, for captions.
QString TableName(const TTableAddress& address);
// "HOST:PORT", a bracketed IPv6 host, for messages.
QString ServerName(const TServerAddress& server);

// Who the program is to the server. The user name and password travel only in the headers of
// each request (X-ClickHouse-User, X-ClickHouse-Key): never in a URL, a caption, a message, a
// file or standard error.
#pragma once

#include <optional>
#include <string>

struct TCredentials {
    std::string User;      // empty: the server's default user
    std::string Password;  // empty: none
};

// The user and the password as given (from a dialog or the command line), each one not given
// taken from PLOTIX_CLICKHOUSE_USER or PLOTIX_CLICKHOUSE_PASSWORD.
TCredentials ResolveCredentials(const std::optional<std::string>& user,
                                const std::optional<std::string>& password);

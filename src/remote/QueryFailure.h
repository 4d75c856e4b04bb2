// What went wrong with a query, said in French for the status bar: the server down, slow,
// refusing the login, missing the table or a column, or answering something unexpected.
#pragma once

#include <QString>
#include <string>

#include "remote/HttpExchange.h"

// What a message names, and what it must never show.
struct TQueryContext {
    TServerAddress Server;
    QString Table;  // "DATABASE.TABLE"
    int TimeoutMs = 0;
    std::string Password;
};

// The server's error code ("Code: 60, ..." or X-ClickHouse-Exception-Code), or -1.
int ServerErrorCode(const THttpResult& result);

// The message for a query that did not answer with status 200; empty for one that did.
QString QueryFailureText(const THttpResult& result, const TQueryContext& context);
// The message for an answer that is not what was asked for.
QString UnexpectedAnswerText(const TServerAddress& server);

// Server error codes the program acts on.
namespace ClickHouseCode {
inline constexpr int kReadonly = 164;  // a setting may not be changed by this user
}

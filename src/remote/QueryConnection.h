// Queries against one server, on the thread that makes them: each with an id of its own, a time
// limit both on the server (max_execution_time) and here, and an answer read within a bound
// given with the query. A query stopped before its answer, by Cancel or by its time limit, is
// killed on the server by its id, since a closed connection does not stop it there.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "remote/Credentials.h"
#include "remote/HttpExchange.h"
#include "remote/QueryFailure.h"

struct TQueryLimits {
    // How long a query may take, here and on the server.
    int TimeoutMs = 30000;
    // The most rows a view reads whole, where the clip box cuts its pixel columns.
    std::uint64_t DetailRows = 1 << 16;
};

struct TQueryAnswer {
    QByteArray Bytes;
    QString Error;  // empty when Bytes is the answer
};

class TQueryConnection {
  public:
    TQueryConnection(TServerAddress server, TCredentials credentials, QString table,
                     TQueryLimits limits);
    ~TQueryConnection();
    TQueryConnection(const TQueryConnection&) = delete;
    TQueryConnection& operator=(const TQueryConnection&) = delete;

    // Runs `sql`, its answer at most `maxBytes`; `done` is called once, from the event loop,
    // unless Cancel comes first.
    std::uint64_t Run(std::string sql, std::size_t maxBytes,
                      std::function<void(TQueryAnswer)> done);
    void Cancel(std::uint64_t query);
    const TQueryLimits& Limits() const { return QueryLimits; }
    const TServerAddress& Server() const { return Context.Server; }

  private:
    struct TRunning {
        QByteArray Id;
        std::string Sql;
        std::size_t MaxBytes = 0;
        bool WithSettings = true;
        std::function<void(TQueryAnswer)> Done;
        THttpExchange::TPointer Exchange;
    };

    void Start(std::uint64_t query, TRunning& running);
    void Answered(std::uint64_t query, THttpResult result);
    void Kill(const QByteArray& id);
    THttpRequest Request(QByteArray target, QByteArray body, std::size_t maxBytes) const;

    TQueryContext Context;
    TCredentials Credentials;
    TQueryLimits QueryLimits;
    // Whether the user name and password can go in header fields; nothing is sent otherwise.
    bool CredentialsFit;
    // A user whose profile is read-only may not set the time limit: queries then go without.
    bool SettingsRefused = false;
    std::uint64_t Next = 0;
    std::map<std::uint64_t, TRunning> Running;
    // What the event loop calls back for answers given without asking: gone with the connection.
    QObject Calls;
    std::map<std::uint64_t, THttpExchange::TPointer> Kills;
};

// A clickhouse-server of the test's own: its configuration and data in a temporary folder,
// listening on free loopback ports, stopped and removed at the end. Its users: `default`
// without a password, `plotix` with kPassword, and `reader`, read-only, with kReaderPassword.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "remote/TableAddress.h"

class TClickHouseServer {
  public:
    static constexpr const char* kPassword = "s3cret-Pw";
    static constexpr const char* kReaderPassword = "r3ad-only";
    // The cluster of Distributed tables: this server, then the servers on `otherShards`' native
    // ports, one shard each.
    static constexpr const char* kCluster = "plotix_shards";

    explicit TClickHouseServer(std::vector<int> otherShards = {});
    ~TClickHouseServer();
    TClickHouseServer(const TClickHouseServer&) = delete;
    TClickHouseServer& operator=(const TClickHouseServer&) = delete;

    bool Started() const { return Up; }
    int HttpPort() const { return Http; }
    int NativePort() const { return Native; }
    TServerAddress Address() const { return {false, "127.0.0.1", std::uint16_t(Http)}; }

    // Runs a statement as `default`, with `data` after it (an INSERT's rows), waiting for the
    // answer; a failure fails the test.
    QByteArray Run(const std::string& sql, const QByteArray& data = {});
    // Stops the server, as a crash or a shutdown would.
    void Stop();

  private:
    bool Start(const std::vector<int>& otherShards);

    QTemporaryDir Folder;
    QProcess Process;
    int Http = 0;
    int Native = 0;
    bool Up = false;
};

// Rows for an INSERT ... FORMAT RowBinary of Float64 columns: row by row, each value in turn.
QByteArray Float64Rows(const std::vector<std::vector<double>>& columns);

#include "ClickHouseServer.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <csignal>

#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <optional>

#include "Await.h"
#include "remote/HttpExchange.h"

namespace {

// A port nothing listens on now; the server may still lose it to another, which Start sees.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray Config(const QString& folder, int http, int native, const std::vector<int>& shards) {
    QByteArray cluster;
    for (const int port : shards) {
        cluster += "<shard><replica><host>127.0.0.1</host><port>" + QByteArray::number(port) +
                   "</port></replica></shard>";
    }
    const QByteArray dir = folder.toUtf8();
    return "<?xml version=\"1.0\"?>\n<yandex>\n"
           "<logger><level>warning</level><log>" +
           dir + "/server.log</log><errorlog>" + dir +
           "/error.log</errorlog><console>0</console></logger>\n"
           "<http_port>" +
           QByteArray::number(http) +
           "</http_port>\n"
           "<tcp_port>" +
           QByteArray::number(native) +
           "</tcp_port>\n"
           "<listen_host>127.0.0.1</listen_host>\n"
           "<path>" +
           dir + "/data/</path><tmp_path>" + dir +
           "/tmp/</tmp_path>\n"
           "<user_files_path>" +
           dir +
           "/user_files/</user_files_path>\n"
           "<format_schema_path>" +
           dir +
           "/format_schemas/</format_schema_path>\n"
           "<users_config>users.xml</users_config>\n"
           "<default_profile>default</default_profile><default_database>default</"
           "default_database>\n"
           "<mark_cache_size>67108864</mark_cache_size>\n"
           "<remote_servers><" +
           TClickHouseServer::kCluster + ">" + cluster + "</" + TClickHouseServer::kCluster +
           "></remote_servers>\n"
           "</yandex>\n";
}

QByteArray User(const char* name, const char* password, const char* profile) {
    return QByteArray("<") + name + "><password>" + password +
           "</password><networks><ip>127.0.0.1</ip></networks><profile>" + profile +
           "</profile><quota>default</quota></" + name + ">";
}

QByteArray Users() {
    return "<?xml version=\"1.0\"?>\n<yandex>\n"
           "<profiles><default></default><readonly><readonly>1</readonly></readonly></profiles>\n"
           "<users>" +
           User("default", "", "default") +
           User("plotix", TClickHouseServer::kPassword, "default") +
           User("reader", TClickHouseServer::kReaderPassword, "readonly") +
           "</users>\n<quotas><default></default></quotas>\n</yandex>\n";
}

std::optional<THttpResult> Exchange(const TServerAddress& server, QByteArray target,
                                    QByteArray body) {
    THttpRequest request;
    request.Server = server;
    request.Target = std::move(target);
    request.Body = std::move(body);
    request.MaxBody = std::size_t(1) << 30;
    request.TimeoutMs = 120000;
    std::optional<THttpResult> result;
    THttpExchange::TPointer exchange(
        new THttpExchange(std::move(request), [&](THttpResult r) { result = std::move(r); }));
    RunUntil([&] { return result.has_value(); });
    return result;
}

}  // namespace

TClickHouseServer::TClickHouseServer(std::vector<int> otherShards) {
    // A port taken between its choice and the server's start makes the server stop: a few
    // tries with other ports.
    for (int attempt = 0; attempt < 3 && !Up; ++attempt) {
        Up = Start(otherShards);
    }
    if (!Up) {
        ADD_FAILURE() << "clickhouse-server did not start:\n"
                      << Process.readAllStandardError().toStdString();
    }
}

bool TClickHouseServer::Start(const std::vector<int>& otherShards) {
    Http = FreePort();
    Native = FreePort();
    std::vector<int> shards{Native};
    shards.insert(shards.end(), otherShards.begin(), otherShards.end());
    for (const auto& [name, text] :
         {std::pair{QStringLiteral("config.xml"), Config(Folder.path(), Http, Native, shards)},
          std::pair{QStringLiteral("users.xml"), Users()}}) {
        QFile file(Folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            return false;
        }
    }
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    // The server goes with the test even when the test dies without its destructors.
    Process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    Process.start(
        QStringLiteral("clickhouse-server"),
        {QStringLiteral("--config-file=") + Folder.filePath(QStringLiteral("config.xml"))});
    if (!Process.waitForStarted()) {
        return false;
    }
    // Ready once it answers a query, asked again as soon as it refuses; gone if it stops.
    bool ready = false;
    QObject calls;  // what the asking comes back to: gone, with its calls, at the end
    std::function<void()> ask;
    THttpExchange::TPointer asking;
    ask = [&] {
        THttpRequest request;
        request.Server = Address();
        request.Target = "/";
        request.Body = "SELECT 1";
        request.MaxBody = 1024;
        request.TimeoutMs = 5000;
        asking.reset(new THttpExchange(std::move(request), [&](THttpResult r) {
            ready = r.Outcome == THttpResult::TOutcome::Answered && r.Status == 200;
            if (!ready && Process.state() != QProcess::NotRunning) {
                QTimer::singleShot(0, &calls, ask);
            }
        }));
    };
    ask();
    RunUntil([&] { return ready || Process.state() == QProcess::NotRunning; });
    asking.reset();
    if (!ready) {
        Process.kill();
        Process.waitForFinished();
        return false;
    }
    return true;
}

TClickHouseServer::~TClickHouseServer() {
    Stop();
}

void TClickHouseServer::Stop() {
    if (Process.state() != QProcess::NotRunning) {
        Process.kill();
        Process.waitForFinished();
    }
    Up = false;
}

QByteArray TClickHouseServer::Run(const std::string& sql, const QByteArray& data) {
    const QByteArray target = "/?query=" + QUrl::toPercentEncoding(QString::fromStdString(sql)) +
                              "&insert_distributed_sync=1";
    const std::optional<THttpResult> result = Exchange(Address(), target, data);
    if (!result || result->Outcome != THttpResult::TOutcome::Answered || result->Status != 200) {
        ADD_FAILURE() << "the server refused " << sql << ": "
                      << (result ? result->Body.toStdString() : std::string("no answer"));
        return {};
    }
    return result->Body;
}

QByteArray Float64Rows(const std::vector<std::vector<double>>& columns) {
    QByteArray rows;
    const std::size_t count = columns.empty() ? 0 : columns.front().size();
    rows.reserve(qsizetype(count * columns.size() * sizeof(double)));
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::vector<double>& column : columns) {
            char bytes[sizeof(double)];
            std::memcpy(bytes, &column[i], sizeof(double));
            rows.append(bytes, sizeof(double));
        }
    }
    return rows;
}

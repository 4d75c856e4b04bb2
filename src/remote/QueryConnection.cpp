#include "remote/QueryConnection.h"

#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace {

// The most a kill's answer may hold, and how long it may take.
constexpr std::size_t kKillBytes = 64 * 1024;
constexpr int kKillTimeoutMs = 5000;

// Header values end at a line break: one in a user name or password would start another field.
bool FitsAHeader(const std::string& value) {
    return std::none_of(value.begin(), value.end(), [](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

}  // namespace

TQueryConnection::TQueryConnection(TServerAddress server, TCredentials credentials, QString table,
                                   TQueryLimits limits)
    : Context{std::move(server), std::move(table), limits.TimeoutMs, credentials.Password},
      Credentials(std::move(credentials)),
      QueryLimits(limits),
      CredentialsFit(FitsAHeader(Credentials.User) && FitsAHeader(Credentials.Password)) {}

TQueryConnection::~TQueryConnection() {
    // Never called from an exchange's own call, so they go at once, aborted.
    for (auto& [query, running] : Running) {
        if (running.Exchange) {
            running.Exchange->Abort();
            delete running.Exchange.release();
        }
    }
    for (auto& [kill, exchange] : Kills) {
        exchange->Abort();
        delete exchange.release();
    }
}

THttpRequest TQueryConnection::Request(QByteArray target, QByteArray body,
                                       std::size_t maxBytes) const {
    THttpRequest request;
    request.Server = Context.Server;
    request.Target = std::move(target);
    request.Body = std::move(body);
    request.MaxBody = maxBytes;
    request.TimeoutMs = QueryLimits.TimeoutMs;
    if (!Credentials.User.empty()) {
        request.Headers.append({"X-ClickHouse-User", QByteArray::fromStdString(Credentials.User)});
    }
    if (!Credentials.Password.empty()) {
        request.Headers.append(
            {"X-ClickHouse-Key", QByteArray::fromStdString(Credentials.Password)});
    }
    return request;
}

std::uint64_t TQueryConnection::Run(std::string sql, std::size_t maxBytes,
                                    std::function<void(TQueryAnswer)> done) {
    const std::uint64_t query = ++Next;
    TRunning& running = Running[query];
    running.Id = "plotix-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    running.Sql = std::move(sql);
    running.MaxBytes = maxBytes;
    running.Done = std::move(done);
    if (!CredentialsFit) {
        QTimer::singleShot(0, &Calls, [this, query] {
            const auto it = Running.find(query);
            if (it != Running.end()) {
                auto done = std::move(it->second.Done);
                Running.erase(it);
                done({{},
                      QStringLiteral("L'utilisateur ou le mot de passe contient un caractère de "
                                     "contrôle")});
            }
        });
        return query;
    }
    Start(query, running);
    return query;
}

void TQueryConnection::Start(std::uint64_t query, TRunning& running) {
    QByteArray target = "/?query_id=" + running.Id + "&wait_end_of_query=1";
    running.WithSettings = !SettingsRefused;
    if (running.WithSettings) {
        target += "&max_execution_time=" + QByteArray::number((QueryLimits.TimeoutMs + 999) / 1000);
    }
    running.Exchange.reset(new THttpExchange(
        Request(std::move(target), QByteArray::fromStdString(running.Sql), running.MaxBytes),
        [this, query](THttpResult result) { Answered(query, std::move(result)); }));
}

void TQueryConnection::Answered(std::uint64_t query, THttpResult result) {
    const auto it = Running.find(query);
    if (it == Running.end()) {
        return;
    }
    TRunning& running = it->second;
    if (result.Outcome == THttpResult::TOutcome::Answered && result.Status != 200 &&
        running.WithSettings && ServerErrorCode(result) == ClickHouseCode::kReadonly) {
        SettingsRefused = true;
        Start(query, running);
        return;
    }
    if (result.Outcome == THttpResult::TOutcome::TimedOut) {
        Kill(running.Id);
    }
    TQueryAnswer answer;
    answer.Error = QueryFailureText(result, Context);
    if (answer.Error.isEmpty()) {
        answer.Bytes = std::move(result.Body);
    }
    auto done = std::move(running.Done);
    Running.erase(it);
    done(std::move(answer));
}

void TQueryConnection::Cancel(std::uint64_t query) {
    const auto it = Running.find(query);
    if (it == Running.end()) {
        return;
    }
    const QByteArray id = it->second.Id;
    Running.erase(it);
    Kill(id);
}

void TQueryConnection::Kill(const QByteArray& id) {
    if (!CredentialsFit) {
        return;  // nothing was sent
    }
    // Its answer says nothing worth showing: a query already ended is simply not found.
    const std::uint64_t kill = ++Next;
    THttpRequest request =
        Request("/", "KILL QUERY WHERE query_id = '" + id + "' ASYNC", kKillBytes);
    request.TimeoutMs = std::min(QueryLimits.TimeoutMs, kKillTimeoutMs);
    Kills[kill].reset(new THttpExchange(std::move(request),
                                        [this, kill](const THttpResult&) { Kills.erase(kill); }));
}

// A server that answers garbage, too much, too slowly or the wrong rows: the table says so in
// French, reads no more than its bound, stops waiting at its time limit and kills the query.
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <cstring>

#include "Await.h"
#include "FakeServer.h"
#include "FakeTable.h"
#include "remote/ClickHouseTable.h"

namespace {

// The view of a 100 x 100 picture of the table's full range.
TViewColumns FullView() {
    return {{1.0, -50.0, 0, -50}, {-20, -20, 80, 80}};
}

TTableDescription Described(TClickHouseTable& table) {
    return Await<TTableDescription>([&](auto done) { table.Describe(done); });
}

TViewAnswer Viewed(TClickHouseTable& table) {
    return Await<TViewAnswer>([&](auto done) { table.View(1, 0, FullView(), done); });
}

TEST(FakeServer, AnswersThatAreNotWhatWasAskedGiveAMessage) {
    struct TCase {
        const char* Name;
        QByteArray Reply;
        const char* Message;
    };
    const QByteArray row = SummaryRow(10, 10.0, 0.5);
    const TCase cases[] = {
        {"garbage", Answer(QByteArray(81, '\x7f')), "Réponse inattendue du serveur ClickHouse"},
        {"rows cut short", Answer(row.left(79)), "Réponse inattendue du serveur ClickHouse"},
        {"a column twice", Answer(row + row), "Réponse inattendue du serveur ClickHouse"},
        {"a sample outside its column", Answer(SummaryRow(11, 10.0, 0.5)),
         "Réponse inattendue du serveur ClickHouse"},
        {"no HTTP at all", "SSH-2.0-OpenSSH_9.2\r\n\r\n",
         "Réponse inattendue du serveur ClickHouse"},
        {"a redirection elsewhere",
         "HTTP/1.1 302 Found\r\nLocation: http://192.0.2.1/\r\nContent-Length: 0\r\n\r\n",
         "Réponse inattendue du serveur ClickHouse"},
        {"a compressed body",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\n\x1f\x8b\x08\x00",
         "Réponse inattendue du serveur ClickHouse"},
        {"cut before its end",
         "HTTP/1.1 200 OK\r\nContent-Length: 80\r\nConnection: close\r\n\r\n" + row.left(40),
         "La connexion au serveur ClickHouse 127.0.0.1:"},
        {"out of memory", ErrorAnswer(500, 241, "Memory limit (for query) exceeded"),
         "Mémoire insuffisante sur le serveur ClickHouse 127.0.0.1:"},
        {"another error", ErrorAnswer(500, 62, "Syntax error: failed at position 1"),
         "Erreur du serveur ClickHouse 127.0.0.1:"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeServer server(Table([&](const TFakeRequest&, TFakeServer::TReply& reply) {
            reply.Send(c.Reply);
            reply.Close();
        }));
        TClickHouseTable table(Address(server), {});
        ASSERT_EQ(Described(table).Error, QString());
        const TViewAnswer answer = Viewed(table);
        EXPECT_TRUE(answer.Error.startsWith(QString::fromUtf8(c.Message)))
            << answer.Error.toStdString();
        EXPECT_FALSE(answer.Curve);
    }
}

TEST(FakeServer, AValidAnswerDraws) {
    TFakeServer server(Table([](const TFakeRequest&, TFakeServer::TReply& reply) {
        reply.Send(Answer(SummaryRow(10, 10.0, 0.5) + SummaryRow(30, 30.0, -0.5)));
        reply.Close();
    }));
    TClickHouseTable table(Address(server), {});
    const TTableDescription description = Described(table);
    ASSERT_EQ(description.Error, QString());
    EXPECT_EQ(description.Extent.Rows, 100u);
    const TViewAnswer answer = Viewed(table);
    ASSERT_EQ(answer.Error, QString());
    ASSERT_TRUE(answer.Curve);
    EXPECT_EQ(answer.Rows, 2u);
    EXPECT_EQ(answer.Curve->ColumnName(0), "t");
    EXPECT_EQ(answer.Curve->ColumnName(1), "v");
    ASSERT_EQ(answer.Curve->Column(0).GetItemsInContainer(), 2u);
    EXPECT_EQ(answer.Curve->Column(1)[1], -0.5);
}

// A pixel column of four rows, one of them far above the clip box: the view reads its rows.
TEST(FakeServer, DetailRowsThatDoNotMatchTheirSummarySayTheTableChanged) {
    const std::pair<double, double> rows[] = {{10.0, 0.5}, {10.1, 1.0}, {10.25, 3.0}, {10.5, 0.5}};
    QByteArray summary = Binary<std::int64_t>(10) + Binary<std::uint64_t>(4);
    for (const int i : {0, 3, 0, 2}) {  // first, last, lowest, highest
        summary += Binary(rows[i].first) + Binary(rows[i].second);
    }
    QByteArray all;
    for (const auto& [t, v] : rows) {
        all += Binary(t) + Binary(v);
    }
    const struct {
        const char* Name;
        QByteArray Rows;
        const char* Error;  // the start of the message; empty when the rows draw
    } cases[] = {
        {"every row", all, ""},
        {"a row missing", all.left(3 * 16), "La table lab.bench a changé pendant la lecture"},
        {"a row more, over the bound", all + all.right(16),
         "Réponse trop longue du serveur ClickHouse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeServer server(Table([&](const TFakeRequest& request, TFakeServer::TReply& reply) {
            reply.Send(Answer(request.Body.contains(" ORDER BY ") ? c.Rows : summary));
            reply.Close();
        }));
        TClickHouseTable table(Address(server), {});
        ASSERT_EQ(Described(table).Error, QString());
        const TViewAnswer answer = Viewed(table);
        if (*c.Error == '\0') {
            ASSERT_EQ(answer.Error, QString());
            EXPECT_EQ(answer.Curve->Column(0).GetItemsInContainer(), 4u);
        } else {
            EXPECT_TRUE(answer.Error.startsWith(QString::fromUtf8(c.Error)))
                << answer.Error.toStdString();
        }
    }
}

TEST(FakeServer, AnAnswerOverItsBoundIsCutThere) {
    const QByteArray zeros(64 * 1024, '\0');
    const QByteArray chunk = QByteArray::number(zeros.size(), 16) + "\r\n" + zeros + "\r\n";
    const QByteArray header = "X-Padding: " + QByteArray(1000, 'a') + "\r\n";
    // A head, then its last bytes again and again, as fast as the client reads them.
    const struct {
        const char* Name;
        QByteArray Head;
        QByteArray Flood;
    } cases[] = {
        {"an endless chunked body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", chunk},
        {"an endless body without length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", zeros},
        {"a length of ten gigabytes", "HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\n",
         zeros},
        {"endless header fields", "HTTP/1.1 200 OK\r\n", header},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeServer server(Table([&](const TFakeRequest&, TFakeServer::TReply& reply) {
            reply.Send(c.Head);
            reply.Flood(c.Flood);
        }));
        TClickHouseTable table(Address(server), {});
        ASSERT_EQ(Described(table).Error, QString());
        const qint64 before = server.BytesSent();
        const TViewAnswer answer = Viewed(table);
        EXPECT_TRUE(answer.Error.startsWith(QStringLiteral("Réponse trop longue du serveur")))
            << answer.Error.toStdString();
        ASSERT_TRUE(RunUntil([&] { return server.Closed() >= 3; })) << "the client hung up";
        // The answer's bound is 100 columns of 80 bytes; what more went out sat in the socket
        // buffers.
        EXPECT_LT(server.BytesSent() - before, 32 << 20);
    }
}

TEST(FakeServer, ASlowAnswerTimesOutAndItsQueryIsKilled) {
    const struct {
        const char* Name;
        std::function<void(TFakeServer::TReply&)> Send;
    } cases[] = {
        {"a drip of bytes",
         [](TFakeServer::TReply& r) { r.Drip("HTTP/1.1 200 OK\r\nX-A: b\r\n"); }},
        {"a head, then nothing",
         [](TFakeServer::TReply& r) { r.Send("HTTP/1.1 200 OK\r\nContent-Length: 80\r\n\r\n"); }},
        {"no byte at all", [](TFakeServer::TReply&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QByteArray slowId;
        TFakeServer server(Table([&](const TFakeRequest& request, TFakeServer::TReply& reply) {
            slowId = QUrlQuery(QString::fromLatin1(request.Target().mid(2)))
                         .queryItemValue(QStringLiteral("query_id"))
                         .toLatin1();
            c.Send(reply);
        }));
        TQueryLimits limits;
        limits.TimeoutMs = 300;
        TClickHouseTable table(Address(server), {}, limits);
        ASSERT_EQ(Described(table).Error, QString());
        const TViewAnswer answer = Viewed(table);
        EXPECT_EQ(answer.Error, QStringLiteral("Le serveur ClickHouse ") +
                                    ServerName(server.Address()) +
                                    QStringLiteral(" n'a pas répondu dans le délai de 1 s"));
        ASSERT_FALSE(slowId.isEmpty());
        const auto killed = [&] {
            for (const TFakeRequest& r : server.Requests()) {
                if (r.Body == "KILL QUERY WHERE query_id = '" + slowId + "' ASYNC") {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(RunUntil(killed)) << "the server is asked to stop the query";
    }
}

// A certificate no system trusts, made for these tests (openssl req -x509 -newkey rsa:2048
// -nodes -days 36500 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1).
TEST(FakeServer, AServerBehindAnUntrustedCertificateIsToldNothing) {
    TFakeServer server(
        Table([](const TFakeRequest&, TFakeServer::TReply& reply) { reply.Send(Answer({})); }),
        PLOTIX_REMOTE_DATA "/untrusted.crt", PLOTIX_REMOTE_DATA "/untrusted.key");
    TClickHouseTable table(Address(server), {"lab-user", "s3cret-Pw"});
    EXPECT_EQ(Described(table).Error,
              QStringLiteral("La connexion chiffrée au serveur ClickHouse ") +
                  ServerName(server.Address()) +
                  QStringLiteral(" a échoué (certificat refusé ou TLS indisponible)"));
    EXPECT_TRUE(server.Requests().empty()) << "no request, no credentials";
}

TEST(FakeServer, CredentialsTravelOnlyInHeaderFields) {
    TFakeServer server(Table([](const TFakeRequest&, TFakeServer::TReply& reply) {
        reply.Send(ErrorAnswer(500, 999, "no key here but s3cret-Pw"));
        reply.Close();
    }));
    TClickHouseTable table(Address(server), {"lab-user", "s3cret-Pw"});
    ASSERT_EQ(Described(table).Error, QString());
    const TViewAnswer answer = Viewed(table);
    EXPECT_TRUE(answer.Error.startsWith(QStringLiteral("Erreur du serveur ClickHouse")));
    EXPECT_FALSE(answer.Error.contains(QStringLiteral("s3cret")))
        << "not even as the server echoes it";
    ASSERT_GE(server.Requests().size(), 3u);
    for (const TFakeRequest& request : server.Requests()) {
        EXPECT_EQ(request.Field("X-ClickHouse-User"), "lab-user");
        EXPECT_EQ(request.Field("X-ClickHouse-Key"), "s3cret-Pw");
        EXPECT_FALSE(request.Target().contains("s3cret") || request.Target().contains("lab-user"));
        EXPECT_FALSE(request.Body.contains("s3cret") || request.Body.contains("lab-user"));
        EXPECT_EQ(request.Head.count("s3cret"), 1) << "once, in its field";
    }

    TClickHouseTable broken(Address(server), {"lab-user", "pass\r\nX-Injected: 1"});
    const std::size_t asked = server.Requests().size();
    const TTableDescription refused = Described(broken);
    EXPECT_EQ(refused.Error,
              QStringLiteral("L'utilisateur ou le mot de passe contient un caractère de contrôle"));
    EXPECT_EQ(server.Requests().size(), asked) << "nothing is sent";
}

}  // namespace

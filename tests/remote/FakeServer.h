// A server on loopback that speaks as badly as a test wants: each request it reads is handed to
// a script, which answers with bytes now, bytes on a drip, or nothing at all.
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

#include "remote/TableAddress.h"

struct TFakeRequest {
    QByteArray Head;  // request line and header fields
    QByteArray Body;
    QByteArray Target() const;
    QByteArray Field(const QByteArray& name) const;
};

class TFakeServer {
  public:
    // What to do with a connection once its request is read.
    class TReply {
      public:
        explicit TReply(QTcpSocket* socket) : Socket(socket) {}
        void Send(const QByteArray& bytes);
        // Sends `bytes` again and again, as fast as the client reads them, until it goes.
        void Flood(const QByteArray& bytes);
        // Sends one byte of `bytes` at a time, each a few milliseconds after the last, never
        // ending: the pace is the server's, nothing waits on it.
        void Drip(QByteArray bytes);
        void Close();

      private:
        QTcpSocket* Socket;
    };
    using TScript = std::function<void(const TFakeRequest&, TReply&)>;

    explicit TFakeServer(TScript script);
    // The same behind TLS, with this certificate and key.
    TFakeServer(TScript script, const QString& certificate, const QString& key);
    TServerAddress Address() const { return {Tls, "127.0.0.1", Server->serverPort()}; }
    const std::vector<TFakeRequest>& Requests() const { return Received; }
    // The bytes sent on every connection so far, flood and drip included.
    qint64 BytesSent() const { return Sent; }
    // Connections the client has closed.
    int Closed() const { return ClosedCount; }

  private:
    void Listen();
    void Accept();
    TScript Script;
    bool Tls = false;
    std::unique_ptr<QTcpServer> Server;
    std::vector<TFakeRequest> Received;
    qint64 Sent = 0;
    int ClosedCount = 0;
};

// An answer of status 200 with `body`, as a ClickHouse server sends it: chunked.
QByteArray Answer(const QByteArray& body);
// An error answer with `status` and the body a ClickHouse server of the packaged version writes.
QByteArray ErrorAnswer(int status, int code, const QByteArray& message);

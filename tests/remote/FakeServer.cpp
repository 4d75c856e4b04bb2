#include "FakeServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTimer>

QByteArray TFakeRequest::Target() const {
    const QList<QByteArray> parts = Head.left(Head.indexOf("\r\n")).split(' ');
    return parts.size() >= 2 ? parts[1] : QByteArray();
}

QByteArray TFakeRequest::Field(const QByteArray& name) const {
    for (const QByteArray& line : Head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

TFakeServer::TFakeServer(TScript script)
    : Script(std::move(script)), Server(std::make_unique<QTcpServer>()) {
    Listen();
}

TFakeServer::TFakeServer(TScript script, const QString& certificate, const QString& key)
    : Script(std::move(script)), Tls(true) {
    QFile certificateFile(certificate);
    QFile keyFile(key);
    certificateFile.open(QIODevice::ReadOnly);
    keyFile.open(QIODevice::ReadOnly);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(&certificateFile));
    configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    Server = std::move(server);
    Listen();
}

void TFakeServer::Listen() {
    Server->listen(QHostAddress::LocalHost, 0);
    QObject::connect(Server.get(), &QTcpServer::pendingConnectionAvailable, [this] { Accept(); });
}

void TFakeServer::Accept() {
    while (QTcpSocket* socket = Server->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            ++ClosedCount;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                         [this](qint64 n) { Sent += n; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [=, this] {
            buffer->append(socket->readAll());
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (*answered || headEnd < 0) {
                return;
            }
            TFakeRequest request;
            request.Head = buffer->left(headEnd);
            const qsizetype length = request.Field("Content-Length").toLongLong();
            if (buffer->size() < headEnd + 4 + length) {
                return;
            }
            request.Body = buffer->mid(headEnd + 4, length);
            *answered = true;
            Received.push_back(request);
            TReply reply(socket);
            Script(request, reply);
        });
    }
}

void TFakeServer::TReply::Send(const QByteArray& bytes) {
    Socket->write(bytes);
}

void TFakeServer::TReply::Flood(const QByteArray& bytes) {
    // Refilled whenever the socket's buffer empties: as fast as the client takes them.
    QTcpSocket* socket = Socket;
    const auto refill = [socket, bytes] {
        if (socket->bytesToWrite() < bytes.size()) {
            socket->write(bytes);
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
}

void TFakeServer::TReply::Drip(QByteArray bytes) {
    auto* timer = new QTimer(Socket);
    auto at = std::make_shared<qsizetype>(0);
    QTcpSocket* socket = Socket;
    QObject::connect(timer, &QTimer::timeout, socket, [socket, bytes, at] {
        socket->write(bytes.mid(*at % bytes.size(), 1));
        ++*at;
    });
    timer->start(5);
}

void TFakeServer::TReply::Close() {
    Socket->disconnectFromHost();
}

QByteArray Answer(const QByteArray& body) {
    QByteArray chunks;
    if (!body.isEmpty()) {
        chunks = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n";
    }
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
           "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
           chunks + "0\r\n\r\n";
}

QByteArray ErrorAnswer(int status, int code, const QByteArray& message) {
    const QByteArray body = "Code: " + QByteArray::number(code) +
                            ", e.displayText() = DB::Exception: " + message +
                            ", e.what() = DB::Exception\n";
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Error\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

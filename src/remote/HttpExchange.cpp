#include "remote/HttpExchange.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr qint64 kReadChunk = 64 * 1024;
// What the socket holds before it stops reading from the system until the response takes it.
constexpr qint64 kSocketBuffer = 4 * kReadChunk;
}  // namespace

QByteArray RequestText(const THttpRequest& request) {
    const QString host = ServerName(request.Server);
    QByteArray text = "POST " + request.Target + " HTTP/1.1\r\nHost: " + host.toLatin1() +
                      "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Length: " +
                      QByteArray::number(request.Body.size()) +
                      "\r\nAccept-Encoding: identity\r\nConnection: close\r\n";
    for (const auto& [name, value] : request.Headers) {
        text += name + ": " + value + "\r\n";
    }
    return text + "\r\n" + request.Body;
}

THttpExchange::THttpExchange(THttpRequest request, std::function<void(THttpResult)> done)
    : Request(std::move(request)), Done(std::move(done)), Response(Request.MaxBody) {
    Deadline = new QTimer(this);
    Deadline->setSingleShot(true);
    connect(Deadline, &QTimer::timeout, this, [this] { Finish(THttpResult::TOutcome::TimedOut); });
    Deadline->start(Request.TimeoutMs);
    const QString host = QString::fromLatin1(Request.Server.Host);
    if (Request.Server.Tls) {
        if (!QSslSocket::supportsSsl()) {
            QTimer::singleShot(0, this, [this] { Finish(THttpResult::TOutcome::TlsFailed); });
            return;
        }
        auto* socket = new QSslSocket(this);
        Socket = socket;
        // The peer's certificate is verified against the system's authorities and the host
        // name; any error ends the exchange before a byte of the request is sent.
        connect(socket, &QSslSocket::encrypted, this, [this] { Connected(); });
        connect(socket, &QSslSocket::sslErrors, this,
                [this](const QList<QSslError>&) { Finish(THttpResult::TOutcome::TlsFailed); });
        socket->connectToHostEncrypted(host, Request.Server.Port);
    } else {
        Socket = new QTcpSocket(this);
        connect(Socket, &QAbstractSocket::connected, this, [this] { Connected(); });
        Socket->connectToHost(host, Request.Server.Port);
    }
    Socket->setReadBufferSize(kSocketBuffer);
    connect(Socket, &QAbstractSocket::readyRead, this, [this] { Read(); });
    connect(Socket, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { Failed(e); });
    connect(Socket, &QAbstractSocket::disconnected, this, [this] {
        Read();
        Response.Close();
        Finish(Response.State() == THttpResponse::TState::Done ? THttpResult::TOutcome::Answered
                                                               : THttpResult::TOutcome::Cut);
    });
}

THttpExchange::~THttpExchange() {
    Release();
}

void THttpExchange::Abort() {
    Done = nullptr;
    Release();
}

void THttpExchange::Connected() {
    Socket->write(RequestText(Request));
}

void THttpExchange::Read() {
    // Read in bounded chunks: the response takes what fits its bounds and fails beyond, so no
    // more than a chunk past them is ever held.
    QByteArray chunk;
    while (Socket && !Response.Finished() && Socket->bytesAvailable() > 0) {
        chunk = Socket->read(kReadChunk);
        Response.Feed(chunk);
    }
    if (!Socket) {
        return;
    }
    switch (Response.State()) {
        case THttpResponse::TState::Done:
            Finish(THttpResult::TOutcome::Answered);
            break;
        case THttpResponse::TState::TooLarge:
            Finish(THttpResult::TOutcome::TooLarge);
            break;
        case THttpResponse::TState::Malformed:
            Finish(THttpResult::TOutcome::Malformed);
            break;
        default:
            break;
    }
}

void THttpExchange::Failed(int socketError) {
    using TOutcome = THttpResult::TOutcome;
    switch (socketError) {
        case QAbstractSocket::RemoteHostClosedError:
            return;  // the disconnection ends the response
        case QAbstractSocket::ConnectionRefusedError:
            Finish(TOutcome::Refused);
            return;
        case QAbstractSocket::HostNotFoundError:
            Finish(TOutcome::HostUnknown);
            return;
        case QAbstractSocket::SslHandshakeFailedError:
        case QAbstractSocket::SslInternalError:
        case QAbstractSocket::SslInvalidUserDataError:
            Finish(TOutcome::TlsFailed);
            return;
        default:
            Finish(TOutcome::Unreachable);
    }
}

void THttpExchange::Finish(THttpResult::TOutcome outcome) {
    if (!Done) {
        return;
    }
    THttpResult result;
    result.Outcome = outcome;
    if (outcome == THttpResult::TOutcome::Answered) {
        result.Status = Response.Status();
        result.Body = Response.Body();
        result.ExceptionCode = Response.ExceptionCode();
    }
    auto done = std::move(Done);
    Done = nullptr;
    Release();
    done(std::move(result));
}

void THttpExchange::Release() {
    // The socket and the timer stay until the exchange goes: this may run in their signals.
    if (Socket) {
        Socket->disconnect(this);
        Socket->abort();
        Socket = nullptr;
    }
    if (Deadline) {
        Deadline->disconnect(this);
        Deadline->stop();
        Deadline = nullptr;
    }
}

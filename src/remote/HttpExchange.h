// One HTTP request and its response on a connection of its own, over TCP or TLS, on the thread
// that makes it, never waiting: the socket's signals drive it, a timer bounds it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

#include "remote/HttpResponse.h"
#include "remote/TableAddress.h"

class QAbstractSocket;
class QTimer;

struct THttpRequest {
    TServerAddress Server;
    QByteArray Target;  // the path and the query string
    QByteArray Body;
    // Fields besides Host, Content-Length, Connection and Accept-Encoding; neither names nor
    // values may hold a line break.
    QList<QPair<QByteArray, QByteArray>> Headers;
    std::size_t MaxBody = 0;
    int TimeoutMs = 30000;
};

struct THttpResult {
    enum class TOutcome {
        Answered,     // a whole response, of any status
        Refused,      // nothing listens there
        HostUnknown,  // the name is not found
        Unreachable,  // any other failure to connect or to carry on
        TlsFailed,    // the encrypted connection could not be set up or verified
        TimedOut,
        TooLarge,
        Malformed,
        Cut,  // the connection ended before the whole response
    };
    TOutcome Outcome = TOutcome::Unreachable;
    int Status = 0;
    QByteArray Body;
    int ExceptionCode = -1;
};

// Starts at once; `done` is called once, from the thread's event loop, unless Abort comes
// first. An exchange is destroyed with deleteLater (TLater below), since it may be from `done`.
class THttpExchange : public QObject {
  public:
    THttpExchange(THttpRequest request, std::function<void(THttpResult)> done);
    ~THttpExchange() override;

    // Ends the exchange at once, without calling `done`.
    void Abort();

    struct TLater {
        void operator()(THttpExchange* exchange) const {
            exchange->Abort();
            exchange->deleteLater();
        }
    };
    using TPointer = std::unique_ptr<THttpExchange, TLater>;

  private:
    void Connected();
    void Read();
    void Failed(int socketError);
    void Finish(THttpResult::TOutcome outcome);
    void Release();

    THttpRequest Request;
    std::function<void(THttpResult)> Done;
    THttpResponse Response;
    // Children of the exchange; null once it has ended.
    QAbstractSocket* Socket = nullptr;
    QTimer* Deadline = nullptr;
};

// The request text, for a request whose header fields hold no line break.
QByteArray RequestText(const THttpRequest& request);

#include "remote/QueryFailure.h"

#include <charconv>

namespace {

// The most of a server's own message shown.
constexpr qsizetype kShownCharacters = 300;

QString Server(const TServerAddress& server) {
    return QStringLiteral("Le serveur ClickHouse ") + ServerName(server);
}

// The server's text between "DB::Exception: " and its tail, shown as plain text on one line,
// cut to a few hundred characters; empty when it would show the password.
QString ServerText(const QByteArray& body, const std::string& password) {
    if (!password.empty() && body.contains(QByteArrayView(password))) {
        return {};
    }
    QByteArray text = body;
    constexpr QByteArrayView kException = "DB::Exception: ";
    if (const qsizetype at = text.indexOf(kException); at >= 0) {
        text = text.mid(at + kException.size());
    }
    for (const QByteArrayView tail :
         {QByteArrayView(", e.what() = "), QByteArrayView(" (version ")}) {
        if (const qsizetype at = text.indexOf(tail); at >= 0) {
            text.truncate(at);
        }
    }
    QString shown = QString::fromUtf8(text).simplified();
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            c = QLatin1Char(' ');
        }
    }
    if (shown.size() > kShownCharacters) {
        shown = shown.left(kShownCharacters) + QChar(0x2026);
    }
    return shown;
}

}  // namespace

int ServerErrorCode(const THttpResult& result) {
    if (result.ExceptionCode >= 0) {
        return result.ExceptionCode;
    }
    const QByteArray& body = result.Body;
    if (!body.startsWith("Code: ")) {
        return -1;
    }
    int code = -1;
    const char* begin = body.constData() + 6;
    const auto [end, error] = std::from_chars(begin, body.constData() + body.size(), code);
    return error == std::errc() && end != begin ? code : -1;
}

QString QueryFailureText(const THttpResult& result, const TQueryContext& context) {
    using TOutcome = THttpResult::TOutcome;
    const QString server = Server(context.Server);
    const QString delay = QString::number((context.TimeoutMs + 999) / 1000);
    switch (result.Outcome) {
        case TOutcome::Answered:
            break;
        case TOutcome::Refused:
            return server + QStringLiteral(" ne répond pas (connexion refusée)");
        case TOutcome::HostUnknown:
            return QStringLiteral("Serveur ClickHouse ") +
                   QString::fromLatin1(context.Server.Host) + QStringLiteral(" introuvable");
        case TOutcome::Unreachable:
            return server + QStringLiteral(" ne répond pas");
        case TOutcome::TlsFailed:
            return QStringLiteral("La connexion chiffrée au serveur ClickHouse ") +
                   ServerName(context.Server) +
                   QStringLiteral(" a échoué (certificat refusé ou TLS indisponible)");
        case TOutcome::TimedOut:
            return server + QStringLiteral(" n'a pas répondu dans le délai de ") + delay +
                   QStringLiteral(" s");
        case TOutcome::TooLarge:
            return QStringLiteral("Réponse trop longue du serveur ClickHouse ") +
                   ServerName(context.Server);
        case TOutcome::Malformed:
            return UnexpectedAnswerText(context.Server);
        case TOutcome::Cut:
            return QStringLiteral("La connexion au serveur ClickHouse ") +
                   ServerName(context.Server) + QStringLiteral(" a été coupée");
    }
    if (result.Status == 200) {
        return {};
    }
    const int code = ServerErrorCode(result);
    switch (code) {
        case 192:  // unknown user
        case 193:  // wrong password
        case 194:  // password required
        case 516:  // authentication failed, as newer servers say
            return server + QStringLiteral(" refuse l'utilisateur ou le mot de passe");
        case 60:  // unknown table
        case 81:  // unknown database
            return QStringLiteral("La table ") + context.Table +
                   QStringLiteral(" n'existe pas sur le serveur ") + ServerName(context.Server);
        case 16:  // no such column
        case 47:  // unknown identifier
            return QStringLiteral("Une colonne de la table ") + context.Table +
                   QStringLiteral(" n'existe plus sur le serveur ") + ServerName(context.Server);
        case 159:  // timeout exceeded
            return server + QStringLiteral(" n'a pas répondu dans le délai de ") + delay +
                   QStringLiteral(" s");
        case 241:  // memory limit exceeded
            return QStringLiteral("Mémoire insuffisante sur le serveur ClickHouse ") +
                   ServerName(context.Server);
        default:
            break;
    }
    if (code < 0 && (result.Status == 401 || result.Status == 403)) {
        return server + QStringLiteral(" refuse l'utilisateur ou le mot de passe");
    }
    if (code < 0) {
        return UnexpectedAnswerText(context.Server);
    }
    const QString text = ServerText(result.Body, context.Password);
    return QStringLiteral("Erreur du serveur ClickHouse ") + ServerName(context.Server) +
           QStringLiteral(" (code ") + QString::number(code) + QLatin1Char(')') +
           (text.isEmpty() ? QString() : QStringLiteral(" : ") + text);
}

QString UnexpectedAnswerText(const TServerAddress& server) {
    return QStringLiteral("Réponse inattendue du serveur ClickHouse ") + ServerName(server);
}

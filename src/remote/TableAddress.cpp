#include "remote/TableAddress.h"

#include <charconv>

#include "framework/TextCodec.h"

namespace {

constexpr std::string_view kPlainScheme = "clickhouse://";
constexpr std::string_view kTlsScheme = "https://";

QString Invalid(const char* what) {
    return QStringLiteral("Adresse de table incorrecte : ") + QString::fromUtf8(what);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A name as the address writes it: raw bytes above the space but for '%', which starts a byte
// written as two hexadecimal digits. The delimiters were split off before.
bool Decode(std::string_view raw, std::string& name, QString& error) {
    name.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '%') {
            const int high = i + 2 < raw.size() ? HexDigit(raw[i + 1]) : -1;
            const int low = high >= 0 ? HexDigit(raw[i + 2]) : -1;
            if (low < 0) {
                error = Invalid("« % » suivi de deux chiffres hexadécimaux attendu");
                return false;
            }
            name.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c <= ' ' || c == 0x7f) {
            error = Invalid("espace ou caractère de contrôle à écrire en %XX");
            return false;
        } else {
            name.push_back(static_cast<char>(c));
        }
    }
    if (name.empty()) {
        error = Invalid("nom vide");
        return false;
    }
    return true;
}

bool IsHostByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool ParseHostPort(std::string_view authority, bool tls, TServerAddress& server, QString& error) {
    if (authority.find('@') != std::string_view::npos) {
        error = Invalid(
            "l'utilisateur et le mot de passe se donnent par PLOTIX_CLICKHOUSE_USER et "
            "PLOTIX_CLICKHOUSE_PASSWORD, jamais dans l'adresse");
        return false;
    }
    std::string_view host;
    std::string_view rest;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = Invalid("adresse IPv6 sans « ] »");
            return false;
        }
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
        const bool ipv6 = !host.empty() && host.find_first_not_of("0123456789abcdefABCDEF:.") ==
                                               std::string_view::npos;
        if (!ipv6) {
            error = Invalid("adresse IPv6 incorrecte");
            return false;
        }
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        bool valid = !host.empty();
        for (const char c : host) {
            valid = valid && IsHostByte(c);
        }
        if (!valid) {
            error = Invalid("nom de serveur manquant ou incorrect");
            return false;
        }
    }
    server.Tls = tls;
    server.Host = std::string(host);
    server.Port = tls ? 8443 : 8123;
    if (rest.empty()) {
        return true;
    }
    const std::string_view digits = rest.substr(1);
    unsigned port = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    const bool valid = rest[0] == ':' && !digits.empty() && digits.size() <= 5 &&
                       digits.find_first_not_of("0123456789") == std::string_view::npos &&
                       status == std::errc() && end == digits.data() + digits.size() && port >= 1 &&
                       port <= 65535;
    if (!valid) {
        error = Invalid("port incorrect (de 1 à 65535)");
        return false;
    }
    server.Port = static_cast<std::uint16_t>(port);
    return true;
}

bool ParseParameters(std::string_view query, TTableAddress& address, QString& error) {
    bool timeSeen = false;
    bool columnsSeen = false;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view parameter = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t equal = parameter.find('=');
        const std::string_view key = parameter.substr(0, equal);
        if (equal == std::string_view::npos || (key != "time" && key != "columns")) {
            error = Invalid("seuls les paramètres time=COLONNE et columns=A,B sont reconnus");
            return false;
        }
        bool& seen = key == "time" ? timeSeen : columnsSeen;
        if (seen) {
            error = Invalid(key == "time" ? "paramètre time donné deux fois"
                                          : "paramètre columns donné deux fois");
            return false;
        }
        seen = true;
        std::string_view value = parameter.substr(equal + 1);
        if (key == "time") {
            if (!Decode(value, address.TimeColumn, error)) {
                return false;
            }
            continue;
        }
        while (true) {
            const std::size_t comma = value.find(',');
            std::string name;
            if (!Decode(value.substr(0, comma), name, error)) {
                return false;
            }
            address.Columns.push_back(std::move(name));
            if (comma == std::string_view::npos) {
                break;
            }
            value = value.substr(comma + 1);
        }
    }
    return true;
}

}  // namespace

bool IsTableAddress(std::string_view text) {
    return text.starts_with(kPlainScheme) || text.starts_with(kTlsScheme);
}

bool ParseTableAddress(std::string_view text, TTableAddress& address, QString& error) {
    TTableAddress parsed;
    const bool tls = text.starts_with(kTlsScheme);
    if (!tls && !text.starts_with(kPlainScheme)) {
        error = Invalid("elle commence par clickhouse:// ou https://");
        return false;
    }
    text.remove_prefix(tls ? kTlsScheme.size() : kPlainScheme.size());
    if (text.find('#') != std::string_view::npos) {
        error = Invalid("« # » est à écrire %23");
        return false;
    }
    const std::size_t slash = text.find('/');
    // The authority ends at the path; a '@' after it is a name's.
    const std::string_view authority = text.substr(0, slash);
    if (!ParseHostPort(authority, tls, parsed.Server, error)) {
        return false;
    }
    if (slash == std::string_view::npos) {
        error = Invalid("BASE.TABLE attendu après le serveur");
        return false;
    }
    std::string_view rest = text.substr(slash + 1);
    const std::size_t question = rest.find('?');
    const std::string_view path = rest.substr(0, question);
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos || path.find('/') != std::string_view::npos) {
        error = Invalid("BASE.TABLE attendu après le serveur");
        return false;
    }
    if (!Decode(path.substr(0, dot), parsed.Database, error) ||
        !Decode(path.substr(dot + 1), parsed.Table, error)) {
        return false;
    }
    if (question != std::string_view::npos &&
        !ParseParameters(rest.substr(question + 1), parsed, error)) {
        return false;
    }
    address = std::move(parsed);
    return true;
}

QString TableName(const TTableAddress& address) {
    return DecodeText(address.Database) + QLatin1Char('.') + DecodeText(address.Table);
}

QString ServerName(const TServerAddress& server) {
    const QString host = QString::fromLatin1(server.Host);
    const bool ipv6 = server.Host.find(':') != std::string::npos;
    return (ipv6 ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') +
           QString::number(server.Port);
}

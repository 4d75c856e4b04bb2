#include "framework/FileReplace.h"

#include <QRandomGenerator>
#include <cerrno>

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "framework/TextCodec.h"

namespace {

// Why a file could not be written, in French for the common causes; otherwise the system's own
// message for the error number.
QString WriteFailure(int error) {
    switch (error) {
        case ENOSPC:
            return QStringLiteral("le disque est plein");
        case EDQUOT:
            return QStringLiteral("le quota du disque est atteint");
        case EROFS:
            return QStringLiteral("le système de fichiers est en lecture seule");
        case EACCES:
        case EPERM:
            return QStringLiteral("permission refusée");
        case EISDIR:
            return QStringLiteral("un répertoire porte ce nom");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("le répertoire n'existe pas");
        case ENAMETOOLONG:
            return QStringLiteral("le nom est trop long");
        case EIO:
            return QStringLiteral("erreur d'entrée-sortie");
        case ENOMEM:
            return QStringLiteral("mémoire insuffisante");
        default:
            return QString::fromLocal8Bit(strerror(error));
    }
}

// A name beside `path` for the new content: hidden, with a random part.
std::string TemporaryName(const std::string& path) {
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(0, nameStart) + "." + path.substr(nameStart) + ".";
    for (int i = 0; i < 8; ++i) {
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    }
    return name;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return ReplaceFileWith(path, [&](const TByteSink& sink) { sink(bytes); });
}

int ReplaceFileWith(const std::string& path, const std::function<void(const TByteSink&)>& produce) {
    if (path.empty()) {
        return ENOENT;
    }
    std::string temporary;
    int fd = -1;
    // A name already taken (by a file or a planted link) is never opened: another one is tried.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return errno;
        }
    }
    if (fd < 0) {
        return EEXIST;
    }
    int error = 0;
    const TByteSink sink = [&](std::span<const std::uint8_t> piece) {
        if (error == 0 && !WriteAll(fd, piece)) {
            error = errno;
        }
        return error == 0;
    };
    try {
        produce(sink);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return error;
}

QString WriteErrorText(const std::string& path, int error) {
    return QStringLiteral("Impossible d'écrire le fichier ") + DecodeText(path) +
           QStringLiteral(" : ") + WriteFailure(error);
}

QString WriteErrorCaption() {
    return QStringLiteral("Erreur d'écriture");
}

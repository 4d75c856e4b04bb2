#include "DiskMetaFile.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstdint>
#include <span>

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "Modal.h"
#include "TextCodec.h"
#include "Window.h"
#include "Wmf.h"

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

// Replaces the file at `path` with `bytes` so that no reader ever sees it half-written: a new
// file created exclusively beside it, flushed, then renamed over the name. A symbolic link at
// `path` is itself replaced, never written through. Returns the error number of a failure, or 0.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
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
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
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

}  // namespace

TDiskMetaFileDC::TDiskMetaFileDC(std::string fileName, const TRect& clientRect)
    : TMetaFileDC(clientRect),
      FileName(std::move(fileName)),
      ClientSize{clientRect.Width(), clientRect.Height()} {}

TMetaFilePict TDiskMetaFileDC::Close(TWindow* owner) {
    const int error = ReplaceFile(FileName, WritePlaceableWmf(Records(), ClientSize));
    if (error != 0) {
        const QString caption = QStringLiteral("Erreur d'écriture");
        const QString text = QStringLiteral("Impossible d'écrire le fichier ") +
                             DecodeText(FileName) + QStringLiteral(" : ") + WriteFailure(error);
        if (owner) {
            owner->MessageBox(text, caption, MB_OK | MB_ICONHAND);
        } else {
            ShowMessageBox(nullptr, text, caption, MB_OK | MB_ICONHAND);
        }
    }
    return TMetaFilePict(std::move(*this), ClientSize);
}

#include "framework/FileReplace.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/TextBytes.h"
#include "framework/TextCodec.h"

namespace {

// Why a file could not be written, in French; an error with no French text of its own is named
// by its number.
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
        case ELOOP:
            return QStringLiteral("trop de liens symboliques dans le chemin");
        case EINVAL:
            return QStringLiteral("le système de fichiers n'accepte pas ce nom");
        case EFBIG:
            return QStringLiteral("le fichier est trop gros pour le système de fichiers");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("trop de fichiers ouverts");
        case EBUSY:
            return QStringLiteral("le fichier est occupé");
        default:
            return QStringLiteral("erreur du système n° %1").arg(error);
    }
}

std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// A name beside `path` for the new content: hidden, with a random part, and within the
// directory's limit however long the name it stands for.
std::string TemporaryName(const std::string& path, std::size_t nameMax) {
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr std::size_t RandomLetters = 8;
    static constexpr std::size_t Added = 2 + RandomLetters;  // the two dots and the letters
    const std::size_t start = NameStart(path);
    const std::string_view name = std::string_view(path).substr(start);
    std::string temporary = path.substr(0, start) + ".";
    temporary += ShortenedText(name, nameMax > Added ? nameMax - Added : 0);
    temporary += '.';
    for (std::size_t i = 0; i < RandomLetters; ++i) {
        temporary += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    }
    return temporary;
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

// Gives the new file the owner and group of the one it replaces where the user may set them,
// then its permission bits, so that the replacement is open to no one the old file was closed
// to. 0, or the error number when the bits cannot be set and the new file would be more open.
int TakeAttributes(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not the owner: the group alone, where the user belongs to it; otherwise the file stays
        // the user's, as any new file would.
        const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        static_cast<void>(groupOnly);
    }
    if (::fchmod(fd, old.st_mode & 0777) == 0) {
        return 0;
    }
    const int error = errno;
    // A file system without permission bits (FAT) shows every file with one mode: then the new
    // file is no more open than the old one.
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_mode & 0777 & ~old.st_mode) == 0) {
        return 0;
    }
    return error;
}

}  // namespace

std::optional<TFileIdentity> FileIdentityOf(const std::string& path, bool followLinks) {
    struct stat status;
    if ((followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0) {
        return std::nullopt;
    }
    return TFileIdentity{status.st_dev, status.st_ino};
}

std::size_t NameMaxOf(const std::string& path) {
    const std::size_t start = NameStart(path);
    const std::string directory = start == 0 ? std::string(".") : path.substr(0, start);
    const long most = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : std::size_t(NAME_MAX);
}

TPendingFile::TPendingFile(TPendingFile&& other) noexcept
    : Target(std::move(other.Target)),
      Temporary(std::exchange(other.Temporary, {})),
      Written(other.Written) {}

TPendingFile& TPendingFile::operator=(TPendingFile&& other) noexcept {
    if (this != &other) {
        Discard();
        Target = std::move(other.Target);
        Temporary = std::exchange(other.Temporary, {});
        Written = other.Written;
    }
    return *this;
}

int TPendingFile::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    return Write(path, [&](const TByteSink& sink) { sink(bytes); });
}

int TPendingFile::Write(const std::string& path, const TByteProducer& produce) {
    Discard();
    if (path.empty()) {
        return ENOENT;
    }
    const std::size_t nameMax = NameMaxOf(path);
    if (path.size() - NameStart(path) > nameMax) {
        return ENAMETOOLONG;
    }
    struct stat old;
    const bool replacing = ::lstat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        return EISDIR;
    }
    std::string temporary;
    int fd = -1;
    // A name already taken (by a file or a planted link) is never opened: another one is tried.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(path, nameMax);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return errno;
        }
    }
    if (fd < 0) {
        return EEXIST;
    }
    int error = replacing && S_ISREG(old.st_mode) ? TakeAttributes(fd, old) : 0;
    const TByteSink sink = [&](std::span<const std::uint8_t> piece) {
        if (error == 0 && !WriteAll(fd, piece)) {
            error = errno;
        }
        return error == 0;
    };
    if (error == 0) {
        try {
            produce(sink);
        } catch (...) {
            ::close(fd);
            ::unlink(temporary.c_str());
            throw;
        }
    }
    struct stat written;
    if (error == 0 && (::fsync(fd) != 0 || ::fstat(fd, &written) != 0)) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    Target = path;
    Temporary = std::move(temporary);
    Written = {written.st_dev, written.st_ino};
    return 0;
}

int TPendingFile::Commit() {
    if (Temporary.empty()) {
        return ENOENT;
    }
    const int error = ::rename(Temporary.c_str(), Target.c_str()) == 0 ? 0 : errno;
    if (error != 0) {
        ::unlink(Temporary.c_str());
    }
    Temporary.clear();
    return error;
}

void TPendingFile::Discard() {
    if (!Temporary.empty()) {
        ::unlink(Temporary.c_str());
        Temporary.clear();
    }
}

int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    TPendingFile file;
    const int error = file.Write(path, bytes);
    return error != 0 ? error : file.Commit();
}

int ReplaceFileWith(const std::string& path, const TByteProducer& produce) {
    TPendingFile file;
    const int error = file.Write(path, produce);
    return error != 0 ? error : file.Commit();
}

QString WriteErrorText(const std::string& path, int error) {
    return QStringLiteral("Impossible d'écrire le fichier ") + DecodeText(path) +
           QStringLiteral(" : ") + WriteFailure(error);
}

QString WriteErrorCaption() {
    return QStringLiteral("Erreur d'écriture");
}

#include "data/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace {

// Failure reasons beside errno values, which are positive.
constexpr int kNotRegularFile = -1;
constexpr int kFileShrank = -2;
constexpr int kFileChanged = -3;

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool TMemorySource::Read(std::uint64_t offset, std::span<char> buffer,
                         std::string_view& bytes) const {
    bytes = Bytes.substr(std::min<std::uint64_t>(offset, Bytes.size()), buffer.size());
    return true;
}

TFileSource::TFileSource(const std::string& path) : Path(path) {
    // open() would stop at a NUL and open some other file.
    if (path.find('\0') != std::string::npos) {
        Failure = ENOENT;
        return;
    }
    // O_NONBLOCK: opening a FIFO with no writer must not hang; it is refused below anyway.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        Failure = errno;
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        Failure = errno;
    } else if (!S_ISREG(status.st_mode)) {
        Failure = S_ISDIR(status.st_mode) ? EISDIR : kNotRegularFile;
    }
    if (Failure != 0) {
        ::close(descriptor);
        return;
    }
    Descriptor = descriptor;
    Length = static_cast<std::uint64_t>(status.st_size);
    Id = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    Modified = status.st_mtim;
    StatusChanged = status.st_ctim;
}

TFileSource::~TFileSource() {
    if (Descriptor >= 0) {
        ::close(Descriptor);
    }
}

bool TFileSource::Read(std::uint64_t offset, std::span<char> buffer,
                       std::string_view& bytes) const {
    const std::size_t length = static_cast<std::size_t>(
        std::min<std::uint64_t>(buffer.size(), Length - std::min(offset, Length)));
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(Descriptor, buffer.data() + done, length - done,
                                    static_cast<off_t>(offset + done));
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            int none = 0;
            Failure.compare_exchange_strong(none, got < 0 ? errno : kFileShrank);
            return false;
        }
    }
    bytes = std::string_view(buffer.data(), length);
    return true;
}

bool TFileSource::ReadAll(std::string& bytes) {
    bytes.resize(static_cast<std::size_t>(Length) + 1);
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(Descriptor, bytes.data() + done, bytes.size() - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0) {
            bytes.resize(done);
            if (done < Length) {
                Failure = kFileShrank;
                return false;
            }
            return true;
        } else if (errno != EINTR) {
            Failure = errno;
            return false;
        }
    }
}

bool TFileSource::Unchanged() {
    struct stat status {};
    if (::fstat(Descriptor, &status) != 0) {
        int none = 0;
        Failure.compare_exchange_strong(none, errno);
        return false;
    }
    if (static_cast<std::uint64_t>(status.st_size) != Length ||
        !SameTime(status.st_mtim, Modified) || !SameTime(status.st_ctim, StatusChanged)) {
        int none = 0;
        Failure.compare_exchange_strong(none, kFileChanged);
        return false;
    }
    return true;
}

TLoadStatus TFileSource::FailureStatus() const {
    const int failure = Failure;
    if (failure == ENOENT || failure == ENOTDIR) {
        return TLoadStatus::NotFound;
    }
    return failure == kFileShrank || failure == kFileChanged ? TLoadStatus::Changed
                                                             : TLoadStatus::Unreadable;
}

std::string TFileSource::FailureDetail(std::string_view reason) const {
    const int failure = Failure;
    const std::string met = failure == kNotRegularFile ? "not a regular file"
                            : failure == kFileShrank   ? "the file became shorter while it was read"
                            : failure == kFileChanged  ? "the file changed while it was read"
                                                       : std::generic_category().message(failure);
    return "\"" + Path + "\": " + (reason.empty() ? met : std::string(reason));
}

// Writing a whole file so that no reader ever sees it half-written, and the French report of a
// file that could not be written.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <sys/types.h>

// Which file a name leads to: two names lead to the same file when their identities are equal.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// The identity of the file at `path`, of the link itself when `followLinks` is false; nothing
// when no file can be found there.
std::optional<TFileIdentity> FileIdentityOf(const std::string& path, bool followLinks);

// The longest name the directory of `path` holds, in bytes (NAME_MAX when it does not say).
std::size_t NameMaxOf(const std::string& path);

// Takes the next piece of a file's content; false once writing has failed, when the producer
// may skip the rest.
using TByteSink = std::function<bool(std::span<const std::uint8_t> piece)>;
// Hands a content too large to hold whole to a sink, piece by piece.
using TByteProducer = std::function<void(const TByteSink& sink)>;

// New content for the file at `path` (the system's 8-bit text), written whole to a new hidden
// file beside it and put in its place only by Commit. The new file takes the permission bits of
// the regular file it replaces, and its owner and group where the user may set them; a file
// where there was none, or a symbolic link, gets the umask's mode. A symbolic link at `path` is
// itself replaced, never written through. Other hard links of a replaced file keep its old
// content: the replacement is a new file. Discarded, the new content leaves nothing behind.
class TPendingFile {
  public:
    TPendingFile() = default;
    ~TPendingFile() { Discard(); }
    TPendingFile(TPendingFile&& other) noexcept;
    TPendingFile& operator=(TPendingFile&& other) noexcept;
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    // Writes `bytes` for `path`. Returns the error number of a failure, or 0; on a failure
    // nothing is left beside `path`.
    int Write(const std::string& path, std::span<const std::uint8_t> bytes);
    // The same with the content `produce` hands over. Whatever `produce` throws leaves nothing
    // beside `path`, and goes on to the caller.
    int Write(const std::string& path, const TByteProducer& produce);
    // Puts the written file in place of `path`. Returns the error number of a failure, or 0; on
    // a failure the file at `path` is as it was and nothing is left beside it.
    int Commit();
    // Removes the written file, if any is pending.
    void Discard();

    const std::string& Path() const { return Target; }
    // The written file's identity, which it keeps once committed.
    TFileIdentity Identity() const { return Written; }

  private:
    std::string Target;
    std::string Temporary;  // empty when nothing is pending
    TFileIdentity Written;
};

// Replaces the file at `path` with `bytes` at once, as TPendingFile writes and commits it.
// Returns the error number of a failure, or 0; on a failure the file at `path` is as it was and
// nothing is left beside it.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);
// The same with the content `produce` hands over piece by piece.
int ReplaceFileWith(const std::string& path, const TByteProducer& produce);

// "Impossible d'écrire le fichier NAME : " and why, in French.
QString WriteErrorText(const std::string& path, int error);
// The caption of that message.
QString WriteErrorCaption();

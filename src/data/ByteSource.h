#pragma once

#include <time.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/Loader.h"

// Random access to a file image for the parallel loader. Read is safe from several threads.
class TByteSource {
  public:
    virtual ~TByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Sets bytes to [offset, offset + buffer.size()) clipped to Size(), using buffer as storage
    // when the source needs some. Returns false on a read error.
    virtual bool Read(std::uint64_t offset, std::span<char> buffer,
                      std::string_view& bytes) const = 0;
};

class TMemorySource final : public TByteSource {
  public:
    explicit TMemorySource(std::string_view bytes) : Bytes(bytes) {}
    std::uint64_t Size() const override { return Bytes.size(); }
    bool Read(std::uint64_t offset, std::span<char> buffer, std::string_view& bytes) const override;

  private:
    std::string_view Bytes;
};

// Which file a source was opened on: another file renamed over its path is another.
struct TSourceIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    friend bool operator==(const TSourceIdentity&, const TSourceIdentity&) = default;
};

// A regular file opened for reading; large reads rather than a mapping, so that the file's
// pages never count against the process and a file shortened meanwhile is a read error, not
// a crash.
class TFileSource final : public TByteSource {
  public:
    explicit TFileSource(const std::string& path);
    ~TFileSource() override;
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    bool IsOpen() const { return Descriptor >= 0; }
    std::uint64_t Size() const override { return Length; }
    // The modification time when opened, in nanoseconds.
    std::int64_t ModifiedTime() const {
        return static_cast<std::int64_t>(Modified.tv_sec) * 1'000'000'000 + Modified.tv_nsec;
    }
    TSourceIdentity Identity() const { return Id; }
    bool Read(std::uint64_t offset, std::span<char> buffer, std::string_view& bytes) const override;
    // Reads the file to its end, however long it has become since it was opened; a file
    // shorter than it was at opening is a failure.
    bool ReadAll(std::string& bytes);
    // Whether the file still has the size and the modification and change times it had when
    // opened; if not, that is a failure. A write to the file moves its times, even one that
    // keeps its size and the count of its numbers.
    bool Unchanged();
    // What the first failure means for the load: NotFound, Unreadable or Changed.
    TLoadStatus FailureStatus() const;
    // Why opening or reading failed, for the load result: the failure met here, or the reason
    // given by the caller when there is one.
    std::string FailureDetail(std::string_view reason = {}) const;

  private:
    std::string Path;
    int Descriptor = -1;
    std::uint64_t Length = 0;
    TSourceIdentity Id;
    struct timespec Modified {};
    struct timespec StatusChanged {};
    // An errno value or one of the reasons below; the first failure is kept.
    mutable std::atomic<int> Failure{0};
};

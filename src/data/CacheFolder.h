// The folder of column caches: where it is, what it may hold, and its files' names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Below this size a file is read into memory, never cached. 256 MiB of text hold about twenty
// million values: every core parses them in about a tenth of a second, so reading such a file
// again is as quick as mapping its cache would be, and its columns (some 170 MB) are small beside
// the memory of the machines plotix runs on. Above it, parsing grows to seconds and the columns to
// gigabytes, which a cache turns into a mapping.
inline constexpr std::uint64_t kDefaultCacheMin = std::uint64_t{256} << 20;

struct TCacheSettings {
    std::string Folder;  // where the caches go; empty: no cache
    std::uint64_t MinBytes = kDefaultCacheMin;
    // What the folder may hold in all; none: a quarter of the free space of its file system;
    // 0: no cache.
    std::optional<std::uint64_t> MaxBytes;

    bool Enabled() const { return !Folder.empty() && MaxBytes != std::uint64_t{0}; }
};

// The settings the environment gives: $XDG_CACHE_HOME/plotix (when absolute), else
// $HOME/.cache/plotix, none when neither is absolute; PLOTIX_CACHE_MIN and PLOTIX_CACHE_MAX, sizes
// in bytes or with a suffix K, M, G or T (powers of 1024). A malformed size is named on standard
// error and its default kept.
TCacheSettings CacheSettingsFromEnvironment();
// The environment's settings as they were at the first call, for the program's loads: a
// malformed size is named once.
const TCacheSettings& ProgramCacheSettings();
// "256M" as 268435456; false for anything but digits and one optional suffix.
bool ParseCacheSize(std::string_view text, std::uint64_t& bytes);

// One line on standard error, "plotix: " and the text: what went wrong with a cache, the file
// being read into memory instead.
void ReportCacheTrouble(const std::string& text);

class TCacheFolder {
  public:
    explicit TCacheFolder(const TCacheSettings& settings) : Settings(settings) {}

    // The cache of the file on this device with this inode.
    std::string PathOf(std::uint64_t device, std::uint64_t inode) const;
    // Makes the folder when it is missing, then room for a cache of `bytes` that takes the place
    // of the one at `replaced`: removes the caches used longest ago while the folder would hold
    // more than its bound, and the temporary files no load is writing. False, with the reason,
    // when the folder cannot be made or the cache alone is over the bound.
    bool MakeRoom(std::uint64_t bytes, const std::string& replaced, std::string& why) const;
    // A new file in the folder, open for reading and writing and locked while a load writes it,
    // to be renamed to its cache's name once complete: its descriptor and path, or -1 and why.
    int CreateTemporary(std::string& path, std::string& why) const;

  private:
    TCacheSettings Settings;
};

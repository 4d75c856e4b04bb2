#include "data/CacheFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view kCacheSuffix = ".cache";
constexpr std::string_view kTemporaryPrefix = ".partial-";

std::string Environment(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::uint64_t SizeSetting(const char* name, std::uint64_t fallback, bool& set) {
    const std::string text = Environment(name);
    set = false;
    if (text.empty()) {
        return fallback;
    }
    std::uint64_t bytes = 0;
    if (!ParseCacheSize(text, bytes)) {
        ReportCacheTrouble(std::string(name) + "=\"" + text +
                           "\" is no size (bytes, or a number and K, M, G or T); it is ignored");
        return fallback;
    }
    set = true;
    return bytes;
}

std::string Message(int error) {
    return std::generic_category().message(error);
}

// Each missing folder of `path` made, the last one for the user alone.
bool MakeFolders(const std::string& path, std::string& why) {
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string prefix = path.substr(0, at);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot make the folder \"" + prefix + "\": " + Message(errno);
            return false;
        }
        if (at == std::string::npos) {
            return true;
        }
    }
}

struct TCacheEntry {
    std::string Path;
    std::uint64_t Bytes;
    struct timespec Used;
};

bool UsedBefore(const TCacheEntry& a, const TCacheEntry& b) {
    return a.Used.tv_sec != b.Used.tv_sec ? a.Used.tv_sec < b.Used.tv_sec
                                          : a.Used.tv_nsec < b.Used.tv_nsec;
}

// Removes a temporary file whose load is gone: a load holds its lock until it renames it.
void RemoveIfAbandoned(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) {
        return;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(path.c_str());
    }
    ::close(descriptor);
}

}  // namespace

TCacheSettings CacheSettingsFromEnvironment() {
    TCacheSettings settings;
    const std::string xdg = Environment("XDG_CACHE_HOME");
    const std::string home = Environment("HOME");
    // A relative XDG_CACHE_HOME is to be ignored.
    if (xdg.starts_with('/')) {
        settings.Folder = xdg + "/plotix";
    } else if (home.starts_with('/')) {
        settings.Folder = home + "/.cache/plotix";
    }
    bool set = false;
    settings.MinBytes = SizeSetting("PLOTIX_CACHE_MIN", kDefaultCacheMin, set);
    const std::uint64_t max = SizeSetting("PLOTIX_CACHE_MAX", 0, set);
    if (set) {
        settings.MaxBytes = max;
    }
    return settings;
}

const TCacheSettings& ProgramCacheSettings() {
    static const TCacheSettings settings = CacheSettingsFromEnvironment();
    return settings;
}

bool ParseCacheSize(std::string_view text, std::uint64_t& bytes) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end == text.data()) {
        return false;
    }
    const std::string_view suffix(end, static_cast<std::size_t>(text.data() + text.size() - end));
    unsigned shift = 0;
    if (suffix.size() == 1) {
        const std::size_t at = std::string_view("KMGT").find(suffix[0] & ~0x20);
        if (at == std::string_view::npos) {
            return false;
        }
        shift = 10 * static_cast<unsigned>(at + 1);
    } else if (!suffix.empty()) {
        return false;
    }
    if (number > (std::numeric_limits<std::uint64_t>::max() >> shift)) {
        return false;
    }
    bytes = number << shift;
    return true;
}

void ReportCacheTrouble(const std::string& text) {
    std::fprintf(stderr, "plotix: %s\n", text.c_str());
}

std::string TCacheFolder::PathOf(std::uint64_t device, std::uint64_t inode) const {
    char name[64];
    std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(device),
                  static_cast<unsigned long long>(inode));
    return Settings.Folder + "/" + name + std::string(kCacheSuffix);
}

bool TCacheFolder::MakeRoom(std::uint64_t bytes, const std::string& replaced,
                            std::string& why) const {
    if (!MakeFolders(Settings.Folder, why)) {
        return false;
    }
    std::uint64_t bound = 0;
    if (Settings.MaxBytes) {
        bound = *Settings.MaxBytes;
    } else {
        struct statvfs space {};
        if (::statvfs(Settings.Folder.c_str(), &space) != 0) {
            why = "cannot read the free space of \"" + Settings.Folder + "\": " + Message(errno);
            return false;
        }
        bound = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize / 4;
    }
    if (bytes > bound) {
        why = "the cache would take " + std::to_string(bytes) +
              " bytes, more than the cache folder may hold (" + std::to_string(bound) +
              "; PLOTIX_CACHE_MAX)";
        return false;
    }
    DIR* const folder = ::opendir(Settings.Folder.c_str());
    if (folder == nullptr) {
        why = "cannot read the folder \"" + Settings.Folder + "\": " + Message(errno);
        return false;
    }
    std::vector<TCacheEntry> caches;
    std::uint64_t held = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        const std::string path = Settings.Folder + "/" + std::string(name);
        if (name.starts_with(kTemporaryPrefix)) {
            RemoveIfAbandoned(path);
            continue;
        }
        struct stat status {};
        if (!name.ends_with(kCacheSuffix) || path == replaced ||
            ::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        const auto size = static_cast<std::uint64_t>(status.st_blocks) * 512;
        caches.push_back({path, size, status.st_mtim});
        held += size;
    }
    ::closedir(folder);
    std::sort(caches.begin(), caches.end(), UsedBefore);
    for (const TCacheEntry& cache : caches) {
        if (held + bytes <= bound) {
            break;
        }
        if (::unlink(cache.Path.c_str()) == 0) {
            held -= cache.Bytes;
        }
    }
    return true;
}

int TCacheFolder::CreateTemporary(std::string& path, std::string& why) const {
    std::string pattern = Settings.Folder + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        why = "cannot write in the folder \"" + Settings.Folder + "\": " + Message(errno);
        return -1;
    }
    // Held until the file is renamed or removed: others then know it is no leftover.
    ::flock(descriptor, LOCK_EX);
    path = pattern;
    return descriptor;
}

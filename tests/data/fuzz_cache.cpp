// Fuzzing the cache reader with damaged caches (CacheFuzzCheck.h).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "CacheFuzzCheck.h"

namespace {

// This process's folder for the data file and its cache, removed when it exits. In memory where
// the system has one: every input writes, renames and removes files, which on a disk make the
// run wait for it (the suite runs the same check in a folder on disk).
class TFolder {
  public:
    TFolder() {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path parent = std::filesystem::is_directory(memory, error)
                                                 ? memory
                                                 : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "plotix-fuzz-cache-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        Path = pattern;
    }
    ~TFolder() {
        std::error_code error;
        std::filesystem::remove_all(Path, error);
    }
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    std::filesystem::path Path;
};

const std::filesystem::path& Folder() {
    static const TFolder folder;
    return folder.Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failed =
        CheckCacheInput({reinterpret_cast<const char*>(data), size}, Folder());
    if (!failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        std::abort();
    }
    return 0;
}

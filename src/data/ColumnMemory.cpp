#include "data/ColumnMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this, a block comes from the heap: huge pages would not pay for the mapping.
constexpr std::size_t kMapFrom = 2 * kHugePage;

std::size_t RoundUp(std::size_t n, std::size_t step) {
    return (n + step - 1) / step * step;
}

}  // namespace

std::size_t MemoryPageSize() {
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

void* AllocateColumnMemory(std::size_t bytes) {
    if (bytes < kMapFrom) {
        return ::operator new(bytes);
    }
    if (bytes > std::numeric_limits<std::size_t>::max() - 2 * kHugePage) {
        throw std::bad_alloc();
    }
    // Mapped with a huge page's worth to spare, then trimmed to a 2-MiB aligned start.
    const std::size_t length = RoundUp(bytes, MemoryPageSize());
    const std::size_t reserved = length + kHugePage;
    void* const mapping =
        ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto base = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t start = RoundUp(base, kHugePage);
    if (start > base) {
        ::munmap(mapping, start - base);
    }
    if (base + reserved > start + length) {
        ::munmap(reinterpret_cast<void*>(start + length), base + reserved - (start + length));
    }
#ifdef MADV_HUGEPAGE
    // The whole block, as one mapping, which mremap can grow: a partly used last huge page lies
    // past the mapping's end, where no huge page can be placed, so it costs nothing more.
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(start);
}

void FreeColumnMemory(void* memory, std::size_t bytes) noexcept {
    if (bytes < kMapFrom) {
        ::operator delete(memory);
    } else {
        ::munmap(memory, RoundUp(bytes, MemoryPageSize()));
    }
}

void* GrowColumnMemory(void* memory, std::size_t bytes, std::size_t newBytes, std::size_t used) {
    if (bytes < kMapFrom) {
        void* const grown = AllocateColumnMemory(newBytes);
        if (used > 0) {
            std::memcpy(grown, memory, used);
        }
        FreeColumnMemory(memory, bytes);
        return grown;
    }
    // The pages move into a block laid out as a new one is, 2-MiB aligned and advised.
    void* const target = AllocateColumnMemory(newBytes);
    void* const grown =
        ::mremap(memory, RoundUp(bytes, MemoryPageSize()), RoundUp(newBytes, MemoryPageSize()),
                 MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (grown == MAP_FAILED) {
        FreeColumnMemory(target, newBytes);
        throw std::bad_alloc();
    }
    return grown;
}

void* MovePagesToNewBlock(void* from, std::size_t kept, std::size_t bytes) {
    // The block is reserved without memory, then its rest given memory of the process: only the
    // rest counts against the system's commitments, never the file pages it will hold.
    void* const block =
        ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    char* const start = static_cast<char*>(block);
    if (bytes > kept && ::mmap(start + kept, bytes - kept, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
        ::munmap(block, bytes);
        throw std::bad_alloc();
    }
    if (kept > 0 &&
        ::mremap(from, kept, kept, MREMAP_MAYMOVE | MREMAP_FIXED, block) == MAP_FAILED) {
        ::munmap(block, bytes);
        throw std::bad_alloc();
    }
    return block;
}

void UnmapPages(void* memory, std::size_t bytes) noexcept {
    if (memory != nullptr && bytes > 0) {
        ::munmap(memory, bytes);
    }
}

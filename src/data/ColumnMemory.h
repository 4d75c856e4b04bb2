// Where a column keeps its values and each level of their summary.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

// Large blocks straight from the kernel, 2-MiB aligned and marked for transparent huge pages:
// a column of hundreds of megabytes then costs a few hundred page faults, not a few hundred
// thousand. Small blocks come from the ordinary heap.
void* AllocateColumnMemory(std::size_t bytes);
void FreeColumnMemory(void* memory, std::size_t bytes) noexcept;
// A block of `bytes` made `newBytes` long, more, keeping its first `used` bytes: a mapped block
// is remapped, its pages moved rather than copied.
void* GrowColumnMemory(void* memory, std::size_t bytes, std::size_t newBytes, std::size_t used);

std::size_t MemoryPageSize();
inline std::size_t RoundUpToPages(std::size_t bytes) {
    return (bytes + MemoryPageSize() - 1) / MemoryPageSize() * MemoryPageSize();
}

// A new block of `bytes` (whole pages) whose first `kept` bytes are the pages at `from`, moved
// there rather than copied (they stay what they were, file pages included), and whose rest is
// fresh memory. The pages at `from` are no longer mapped there. Throws std::bad_alloc when the
// system refuses, leaving them where they were.
void* MovePagesToNewBlock(void* from, std::size_t kept, std::size_t bytes);
void UnmapPages(void* memory, std::size_t bytes) noexcept;

// Whole pages of a file mapped into memory, unmapped when destroyed unless released to their
// next owner.
class TMappedPages {
  public:
    TMappedPages() noexcept = default;
    TMappedPages(void* address, std::size_t bytes) noexcept : Address(address), Bytes(bytes) {}
    TMappedPages(TMappedPages&& other) noexcept
        : Address(std::exchange(other.Address, nullptr)), Bytes(std::exchange(other.Bytes, 0)) {}
    TMappedPages& operator=(TMappedPages&& other) noexcept {
        std::swap(Address, other.Address);
        std::swap(Bytes, other.Bytes);
        return *this;
    }
    ~TMappedPages() { UnmapPages(Address, Bytes); }

    void* Data() const { return Address; }
    std::size_t Size() const { return Bytes; }
    void* Release() noexcept {
        Bytes = 0;
        return std::exchange(Address, nullptr);
    }

  private:
    void* Address = nullptr;
    std::size_t Bytes = 0;
};

// Elements of plain data (no pointers, no destructor), contiguous, growing geometrically at the
// end. Grown or sized without a value, the new elements are left uninitialised, so that a fill
// touches each page once, from the thread that writes it; and a mapped block grows by remapping
// its pages, never by copying them, so that a column of hundreds of megabytes takes one more
// value at the cost of one.
//
// Whoever reads the elements sees only where they start and how many there are: the summary and
// the windows never learn how the memory was obtained. It may be pages of a cache file mapped
// read-only and private (Adopt), which stay the kernel's to keep or drop as clean file pages.
// Writing into such an array (appending, or after Unseal) first moves its file pages to the start
// of a new block and copies the elements after them into its rest, memory of the process: the
// file pages move, they are not copied, and the elements stay one run.
template <class T>
class TColumnArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "elements are copied as bytes and never destroyed");

  public:
    TColumnArray() noexcept = default;
    TColumnArray(const TColumnArray& other) {
        if (other.Size > 0) {
            Items = static_cast<T*>(AllocateColumnMemory(other.Size * sizeof(T)));
            Capacity = other.Size;
            Size = other.Size;
            std::memcpy(static_cast<void*>(Items), other.Items, Size * sizeof(T));
        }
    }
    TColumnArray(TColumnArray&& other) noexcept { Swap(other); }
    TColumnArray& operator=(TColumnArray other) noexcept {
        Swap(other);
        return *this;
    }
    ~TColumnArray() {
        if (Pages) {
            UnmapPages(Items, RoundUpToPages(Capacity * sizeof(T)));
        } else if (Items != nullptr) {
            FreeColumnMemory(Items, Capacity * sizeof(T));
        }
    }

    // The first `count` elements of mapped pages, which the array then owns. Writable pages are
    // written in place (a shared mapping writes its file); read-only ones must be private.
    static TColumnArray Adopt(TMappedPages pages, std::size_t count, bool writable) {
        TColumnArray array;
        array.Capacity = pages.Size() / sizeof(T);
        array.Size = std::min(count, array.Capacity);
        array.Sealed = writable ? 0 : pages.Size();
        array.Items = static_cast<T*>(pages.Release());
        array.Pages = true;
        return array;
    }
    // Whether some elements lie in read-only file pages.
    bool IsMapped() const { return Sealed != 0; }
    // The elements from `first` on may be written from now on; appending needs no call. Costs
    // the copy of the elements from `first`'s page on when they lie in read-only pages.
    void Unseal(std::size_t first) {
        if (first * sizeof(T) < Sealed) {
            Rebase(first * sizeof(T) / MemoryPageSize() * MemoryPageSize(),
                   std::max(Capacity, first + kFirstTail));
        }
    }

    std::size_t size() const { return Size; }
    T* data() { return Items; }
    const T* data() const { return Items; }
    T& operator[](std::size_t i) { return Items[i]; }
    const T& operator[](std::size_t i) const { return Items[i]; }
    T& back() { return Items[Size - 1]; }
    const T& back() const { return Items[Size - 1]; }
    operator std::span<T>() { return {Items, Size}; }
    operator std::span<const T>() const { return {Items, Size}; }

    void push_back(T item) {
        if (Size == Capacity) {
            Grow(Size + 1);
        }
        Unseal(Size);
        Items[Size++] = item;
    }
    void pop_back() { --Size; }
    // Sizes to count elements; those past the old size are uninitialised.
    void resize(std::size_t count) {
        if (count > Capacity) {
            Grow(count);
        }
        if (count > Size) {
            Unseal(Size);
        }
        Size = count;
    }
    // Sizes to count elements, those past the old size set to `item`.
    void resize(std::size_t count, T item) {
        const std::size_t old = Size;
        resize(count);
        std::fill(Items + std::min(old, count), Items + count, item);
    }

  private:
    void Swap(TColumnArray& other) noexcept {
        std::swap(Items, other.Items);
        std::swap(Size, other.Size);
        std::swap(Capacity, other.Capacity);
        std::swap(Sealed, other.Sealed);
        std::swap(Pages, other.Pages);
    }

    // Elements a first write into a read-only array makes room for past its last one: what a
    // follow step brings, copied once.
    static constexpr std::size_t kFirstTail = (std::size_t{64} << 10) / sizeof(T);

    // Moves to a new block of pages with room for `capacity` elements: the read-only pages before
    // byte `kept` (a page multiple, at most Sealed) move, the elements after them are copied.
    void Rebase(std::size_t kept, std::size_t capacity) {
        T* const block =
            static_cast<T*>(MovePagesToNewBlock(Items, kept, RoundUpToPages(capacity * sizeof(T))));
        const std::size_t used = Size * sizeof(T);
        if (used > kept) {
            std::memcpy(reinterpret_cast<char*>(block) + kept,
                        reinterpret_cast<const char*>(Items) + kept, used - kept);
        }
        UnmapPages(Items, RoundUpToPages(Capacity * sizeof(T)));
        Items = block;
        Capacity = capacity;
        Sealed = kept;
    }

    void Grow(std::size_t atLeast) {
        constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max() / sizeof(T) / 2;
        if (atLeast > kMost) {
            throw std::bad_array_new_length();
        }
        if (Pages) {
            // Room after the file pages grows with what was written after them, not with the
            // whole column, whose pages stay in the file.
            const std::size_t kept = Sealed / sizeof(T);
            Rebase(Sealed, std::max(atLeast, kept + std::max(2 * (Capacity - kept), kFirstTail)));
            return;
        }
        const std::size_t capacity = std::max({atLeast, 2 * Capacity, std::size_t{16}});
        Items = static_cast<T*>(Items == nullptr
                                    ? AllocateColumnMemory(capacity * sizeof(T))
                                    : GrowColumnMemory(Items, Capacity * sizeof(T),
                                                       capacity * sizeof(T), Size * sizeof(T)));
        Capacity = capacity;
    }

    T* Items = nullptr;
    std::size_t Size = 0;
    std::size_t Capacity = 0;
    std::size_t Sealed = 0;  // bytes of read-only file pages at the start of Items
    bool Pages = false;      // Items is a block of pages, mapped by Adopt or Rebase
};

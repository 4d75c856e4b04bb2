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

// Elements of plain data (no pointers, no destructor), contiguous, growing geometrically at the
// end. Grown or sized without a value, the new elements are left uninitialised, so that a fill
// touches each page once, from the thread that writes it; and a mapped block grows by remapping
// its pages, never by copying them, so that a column of hundreds of megabytes takes one more
// value at the cost of one.
//
// Whoever reads the elements sees only where they start and how many there are: the summary and
// the windows never learn how the memory was obtained, so a block mapped from a file could stand
// in for the owned one.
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
        if (Items != nullptr) {
            FreeColumnMemory(Items, Capacity * sizeof(T));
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
        Items[Size++] = item;
    }
    void pop_back() { --Size; }
    // Sizes to count elements; those past the old size are uninitialised.
    void resize(std::size_t count) {
        if (count > Capacity) {
            Grow(count);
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
    }

    void Grow(std::size_t atLeast) {
        constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max() / sizeof(T) / 2;
        if (atLeast > kMost) {
            throw std::bad_array_new_length();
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
};

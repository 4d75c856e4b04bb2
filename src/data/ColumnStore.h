#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Value-initialising a freshly sized column would touch every page on one thread before the
// parallel fill writes it: this allocator default-initialises instead, so doubles stay untouched.
template <class T>
class TDefaultInitAllocator : public std::allocator<T> {
  public:
    template <class U>
    struct rebind {
        using other = TDefaultInitAllocator<U>;
    };

    TDefaultInitAllocator() noexcept = default;
    template <class U>
    TDefaultInitAllocator(const TDefaultInitAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// One column: contiguous doubles growing geometrically at its end.
class TDdoubleColl {
  public:
    void Add(double value) { Items.push_back(value); }
    std::size_t GetItemsInContainer() const { return Items.size(); }
    double operator[](std::size_t i) const { return Items[i]; }
    std::span<const double> Values() const { return Items; }

    // Sizes the column once for the parallel fill; the new values are uninitialised and the
    // caller writes every one of them through the returned span.
    std::span<double> ResizeForFill(std::size_t count) {
        Items.resize(count);
        return Items;
    }

  private:
    std::vector<double, TDefaultInitAllocator<double>> Items;
};

struct TColumnStore {
    std::vector<std::string> Names;  // Names[i] names Columns[i]
    std::vector<TDdoubleColl> Columns;
};

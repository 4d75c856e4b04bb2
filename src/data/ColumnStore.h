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

// The smallest and the largest value of some values; both 0 when there are none.
struct TValueRange {
    double Min = 0.0;
    double Max = 0.0;
    friend bool operator==(const TValueRange&, const TValueRange&) = default;
};

// One column: contiguous doubles growing geometrically at its end, with a summary that the
// windows read instead of walking every value: the column's extremes, whether it never decreases,
// and the extremes of any range of it.
class TDdoubleColl {
  public:
    void Add(double value);
    std::size_t GetItemsInContainer() const { return Items.size(); }
    double operator[](std::size_t i) const { return Items[i]; }
    std::span<const double> Values() const { return Items; }

    // The smallest and largest value of the column.
    TValueRange Extremes() const { return Summary; }
    // Whether every value is at least the one before it; true for fewer than two values.
    bool IsNonDecreasing() const { return NonDecreasing; }
    // The smallest and largest value of the values [first, last); needs first < last <= size.
    TValueRange RangeExtremes(std::size_t first, std::size_t last) const;

    // Sizes the column once for the parallel fill; the new values are uninitialised and the
    // caller writes every one of them through the returned span, then calls FinishFill.
    std::span<double> ResizeForFill(std::size_t count) {
        Items.resize(count);
        return Items;
    }
    // Computes the summary of the values written since ResizeForFill.
    void FinishFill();

  private:
    std::vector<double, TDefaultInitAllocator<double>> Items;
    TValueRange Summary;
    bool NonDecreasing = true;
};

struct TColumnStore {
    std::vector<std::string> Names;  // Names[i] names Columns[i]
    std::vector<TDdoubleColl> Columns;
};

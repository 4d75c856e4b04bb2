#include "ColumnStore.h"

#include <algorithm>

void TDdoubleColl::Add(double value) {
    if (Items.empty()) {
        Summary = {value, value};
    } else {
        Summary.Min = std::min(Summary.Min, value);
        Summary.Max = std::max(Summary.Max, value);
        NonDecreasing = NonDecreasing && value >= Items.back();
    }
    Items.push_back(value);
}

TValueRange TDdoubleColl::RangeExtremes(std::size_t first, std::size_t last) const {
    const auto [min, max] = std::minmax_element(Items.begin() + static_cast<std::ptrdiff_t>(first),
                                                Items.begin() + static_cast<std::ptrdiff_t>(last));
    return {*min, *max};
}

void TDdoubleColl::FinishFill() {
    if (Items.empty()) {
        Summary = {};
        NonDecreasing = true;
        return;
    }
    const auto [min, max] = std::minmax_element(Items.begin(), Items.end());
    Summary = {*min, *max};
    NonDecreasing = std::is_sorted(Items.begin(), Items.end());
}

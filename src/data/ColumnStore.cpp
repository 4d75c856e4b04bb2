#include "data/ColumnStore.h"

#include <algorithm>

void TDdoubleColl::Append(std::span<const double> values) {
    const std::size_t size = Items.size();
    Items.resize(size + values.size());
    std::copy(values.begin(), values.end(), Items.data() + size);
    Summary.Summarise(Items.data(), Items.size());
}

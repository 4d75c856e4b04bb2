#include "graph/Decades.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace {

constexpr std::size_t kDecades = kHighestDecade - kLowestDecade + 1;

const std::array<double, kDecades>& Powers() {
    static const std::array<double, kDecades> powers = [] {
        std::array<double, kDecades> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string text = "1e" + std::to_string(static_cast<int>(i) + kLowestDecade);
            std::from_chars(text.data(), text.data() + text.size(), table[i]);
        }
        return table;
    }();
    return powers;
}

}  // namespace

double PowerOfTen(int k) {
    return Powers()[static_cast<std::size_t>(k - kLowestDecade)];
}

int DecadeAtOrBelow(double v) {
    const auto& powers = Powers();
    const auto above = std::upper_bound(powers.begin(), powers.end(), v);
    return above == powers.begin() ? kLowestDecade
                                   : static_cast<int>(above - powers.begin()) - 1 + kLowestDecade;
}

int DecadeAtOrAbove(double v) {
    const auto& powers = Powers();
    const auto atOrAbove = std::lower_bound(powers.begin(), powers.end(), v);
    return atOrAbove == powers.end() ? kHighestDecade
                                     : static_cast<int>(atOrAbove - powers.begin()) + kLowestDecade;
}

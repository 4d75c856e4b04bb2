// The small containers the windows and dialogs share.
#pragma once

#include <cstddef>
#include <vector>

struct TInt {
    int Value;
};

// A fixed array of column indices: room for Upper + 1 entries, never growing.
class TIntArray {
  public:
    TIntArray(int upper, int /*lower*/)
        : Room(upper >= 0 ? static_cast<std::size_t>(upper) + 1 : 0) {
        Items.reserve(Room);
    }

    // Returns false, changing nothing, when the array is full.
    bool Add(TInt item) {
        if (Items.size() >= Room) {
            return false;
        }
        Items.push_back(item);
        return true;
    }
    // Later entries move up by one.
    void Detach(int i) { Items.erase(Items.begin() + i); }
    const TInt& operator[](int i) const { return Items[static_cast<std::size_t>(i)]; }
    int GetItemsInContainer() const { return static_cast<int>(Items.size()); }

  private:
    std::size_t Room;
    std::vector<TInt> Items;
};

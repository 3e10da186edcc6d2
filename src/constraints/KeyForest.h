#pragma once

#include <cstdint>
#include <map>
#include <vector>

// KeyForest: the options each key offers, in the order they were inserted.
// An option inserted twice is held twice.
class KeyForest {
public:
    using OptionArray = std::vector<int32_t>;

    KeyForest() = default;
    virtual ~KeyForest() = default;

    // Appends option to the key's options, creating them on first use.
    void insert(int32_t key, int32_t option);

    // The key's options (not a copy), or null when the key has none.
    const OptionArray* GetItems(int32_t key) const;

private:
    std::map<int32_t, OptionArray> mItems;
};

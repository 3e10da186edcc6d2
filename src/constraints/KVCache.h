#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

// A selection or a constraint end: (key id, option id) as interned in the
// facade's string table. Option -1 in a query stands for every option of the key.
struct KVPair {
    int32_t key = -1;
    int32_t option = -1;

    bool operator==(const KVPair&) const = default;
};

// KVCache: an ordered list of (key, option) pairs in insertion order. As the
// table of current selections it holds one pair per key (filled with Insert);
// as a general list (conflicts, alternatives, a proposed change) it may hold
// any pairs (filled with add).
//
// Once the list grows past a few pairs, an index from key to the position of
// its first pair keeps Insert and Lookup constant-time, so the selections of a
// large PPD can be queried per menu item. Keys are interned ids, small and
// dense, so the index is an array by key; any other key goes to a hash map.
class KVCache {
public:
    KVCache() = default;
    virtual ~KVCache() = default;
    KVCache(const KVCache&) = default;
    KVCache& operator=(const KVCache&) = default;
    KVCache(KVCache&&) = default;
    KVCache& operator=(KVCache&&) = default;

    // A key below 0 changes nothing; a key already held gets the new option in
    // its first pair (position unchanged); any other pair is appended.
    void Insert(int32_t key, int32_t option);

    // Appends the pair whatever the list already holds.
    void add(KVPair pair);

    // Position (from 0) of the first pair equal in key and option, or -1.
    int32_t Lookup(KVPair pair) const;

    // The pair at position index (0 <= index < size()).
    const KVPair& GetKV(int32_t index) const { return mPairs[static_cast<std::size_t>(index)]; }

    int32_t size() const { return static_cast<int32_t>(mPairs.size()); }

    // Position of the first pair with the key, or -1.
    int32_t FindKey(int32_t key) const;

    // True when some key is held by more than one pair (only add makes that).
    bool HasRepeatedKeys() const { return mRepeatedKeys; }

    std::span<const KVPair> Pairs() const { return mPairs; }

private:
    // Below this many pairs a linear search beats building the index.
    static constexpr std::size_t kIndexFrom = 16;

    // Keys from 0 below this are indexed in the array, others in the map.
    static constexpr int32_t kDenseKeys = 1 << 20;

    void Append(KVPair pair);
    void Index(int32_t key, int32_t at);

    std::vector<KVPair> mPairs;
    // Both filled once kIndexFrom pairs are held; -1 in the array is no pair.
    std::vector<int32_t> mFirstOfKey;
    std::unordered_map<int32_t, int32_t> mFirstOfOtherKey;
    bool mRepeatedKeys = false;
};

// What a proposed change breaks: the selected pairs it forbids, then other
// options of the conflicting keys that it does not forbid.
struct _KVErrorSet {
    KVCache mConflicts;
    KVCache mAlternatives;
};

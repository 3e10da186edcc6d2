/*
 * Keeps pairs in insertion order and finds a key's first pair by scanning a short list or through
 * an index once it is longer. Insert and add both store new pairs through Append, which keeps list
 * and index in step. Pairs are not removed or reordered here, so indexed positions stay right.
 */
#include "constraints/KVCache.h"

#include <algorithm>

void KVCache::Insert(int32_t key, int32_t option) {
    if (key < 0)
        return;
    if (int32_t at = FindKey(key); at >= 0) {
        mPairs[static_cast<std::size_t>(at)].option = option;
        return;
    }
    Append({key, option});
}

void KVCache::add(KVPair pair) {
    // Must come before Append, or the search would find the new pair itself.
    if (FindKey(pair.key) >= 0)
        mRepeatedKeys = true;
    Append(pair);
}

int32_t KVCache::Lookup(KVPair pair) const {
    const int32_t first = FindKey(pair.key);
    if (first < 0)
        return -1;
    if (mPairs[static_cast<std::size_t>(first)].option == pair.option)
        return first;
    // Without repeated keys, the first pair is the key's only one, so a different option settles
    // it.
    if (!mRepeatedKeys)
        return -1;
    for (std::size_t at = static_cast<std::size_t>(first) + 1; at < mPairs.size(); ++at) {
        if (mPairs[at] == pair)
            return static_cast<int32_t>(at);
    }
    return -1;
}

int32_t KVCache::FindKey(int32_t key) const {
    if (mPairs.size() >= kIndexFrom) {
        if (key >= 0 && key < kDenseKeys) {
            const auto slot = static_cast<std::size_t>(key);
            return slot < mFirstOfKey.size() ? mFirstOfKey[slot] : -1;
        }
        auto found = mFirstOfOtherKey.find(key);
        return found == mFirstOfOtherKey.end() ? -1 : found->second;
    }
    for (std::size_t at = 0; at < mPairs.size(); ++at) {
        if (mPairs[at].key == key)
            return static_cast<int32_t>(at);
    }
    return -1;
}

void KVCache::Append(KVPair pair) {
    mPairs.push_back(pair);
    const auto at = static_cast<int32_t>(mPairs.size() - 1);
    // FindKey stops scanning at this same size, so earlier pairs must be indexed now.
    if (mPairs.size() == kIndexFrom) {
        // Build the index over everything held so far; the first pair of a key wins.
        for (int32_t i = 0; i <= at; ++i)
            Index(mPairs[static_cast<std::size_t>(i)].key, i);
    } else if (mPairs.size() > kIndexFrom) {
        Index(pair.key, at);
    }
}

void KVCache::Index(int32_t key, int32_t at) {
    if (key >= 0 && key < kDenseKeys) {
        const auto slot = static_cast<std::size_t>(key);
        // Key 40 in an empty array makes 41 entries; key 41 then doubles it to 82.
        if (slot >= mFirstOfKey.size())
            mFirstOfKey.resize(std::max(slot + 1, mFirstOfKey.size() * 2), -1);
        if (mFirstOfKey[slot] < 0)
            mFirstOfKey[slot] = at;
    } else {
        // Leaves an existing entry alone, so the first pair wins here too.
        mFirstOfOtherKey.try_emplace(key, at);
    }
}

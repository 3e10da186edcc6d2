#pragma once

// The places of a list's elements by keyword (an element without a keyword
// under ""), so that an exact search does not walk the list. The places live
// in one open-addressed table rather than a node per element, and the places
// of one keyword are met in the order they were added.

#include "core/PointerList.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

template <class T> class KeywordPlaces {
public:
    using Itr = PointerListItr<T>;

    // Adds the place of *at (which must stay listed while it is indexed), after
    // any earlier place of the same keyword.
    void Add(Itr at) {
        // At most three quarters full, so that probes stay short.
        if ((mCount + 1) * 4 > mSlots.size() * 3)
            Grow();
        Insert(at, Hash(KeyOf(at)));
        ++mCount;
    }

    // The first place of keyword, in the order added, for which accept(at)
    // answers true; a null iterator when there is none.
    template <class Accept> Itr Find(std::string_view keyword, Accept accept) const {
        if (mSlots.empty())
            return Itr();
        const std::size_t hash = Hash(keyword);
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = hash & mask; mSlots[i].at != Itr(); i = (i + 1) & mask) {
            const Slot& slot = mSlots[i];
            if (slot.hash == hash && KeyOf(slot.at) == keyword && accept(slot.at))
                return slot.at;
        }
        return Itr();
    }

    std::size_t Count() const { return mCount; }

private:
    static constexpr std::size_t kFirstSlots = 16;

    struct Slot {
        Itr at;
        std::size_t hash = 0;
    };

    static std::string_view KeyOf(Itr at) {
        const char* keyword = (*at)->Keyword();
        return keyword != nullptr ? keyword : "";
    }
    static std::size_t Hash(std::string_view keyword) {
        return std::hash<std::string_view>{}(keyword);
    }

    // Linear probing without removals: a later place of a keyword always lies
    // further along that keyword's probe sequence than an earlier one.
    void Insert(Itr at, std::size_t hash) {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t i = hash & mask;
        while (mSlots[i].at != Itr())
            i = (i + 1) & mask;
        mSlots[i] = Slot{at, hash};
    }

    // Doubles the table. The old slots are moved starting just after an empty
    // one and going round, so each run of filled slots is moved in probe order
    // and equal keywords keep their order.
    void Grow() {
        std::vector<Slot> old(mSlots.empty() ? kFirstSlots : mSlots.size() * 2);
        std::swap(old, mSlots);
        if (old.empty())
            return;
        std::size_t start = 0;
        while (old[start].at != Itr())
            ++start;
        for (std::size_t n = 1; n <= old.size(); ++n) {
            const Slot& slot = old[(start + n) % old.size()];
            if (slot.at != Itr())
                Insert(slot.at, slot.hash);
        }
    }

    std::vector<Slot> mSlots;
    std::size_t mCount = 0;
};

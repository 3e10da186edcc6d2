/*
 * Stores positions by id, in a plain array below the dense limit and otherwise in a probed table
 * that doubles as it fills.
 */
#include "constraints/IdIndex.h"

void IdIndex::Set(int32_t id, int32_t position) {
    if (id >= 0 && id < mDenseLimit) {
        const auto at = static_cast<std::size_t>(id);
        if (at >= mDense.size())
            mDense.resize(std::max({at + 1, 2 * mDense.size(), std::size_t(64)}), -1);
        mDense[at] = position;
        return;
    }
    // Growing first keeps a free place, without which the probe for a new id would never end; with
    // 16 places, a ninth id doubles them.
    if (2 * (mUsed + 1) > mSlots.size())
        Grow();
    for (std::size_t place = PlaceOf(id);; place = (place + 1) & (mSlots.size() - 1)) {
        Slot& slot = mSlots[place];
        if (slot.position < 0) {
            slot = {id, position};
            ++mUsed;
            return;
        }
        if (slot.id == id) {
            slot.position = position;
            return;
        }
    }
}

void IdIndex::Grow() {
    std::vector<Slot> old = std::move(mSlots);
    const std::size_t places = old.empty() ? 16 : 2 * old.size();
    mSlots.assign(places, Slot{0, -1});
    mShift = 64;
    // Leaves log2(places) hash bits: 16 places give a shift of 60.
    for (std::size_t n = places; n > 1; n >>= 1)
        --mShift;
    mUsed = 0;
    for (const Slot& slot : old)
        if (slot.position >= 0)
            Set(slot.id, slot.position);
}

#include "constraints/IdIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace {

// Ids inside and outside the dense range, negative ones and enough of them
// that the hashed part has to grow; a later Set replaces the position.
TEST(IdIndexTest, HoldsEveryIdWhetherDenseOrHashedAndALaterSetReplaces) {
    for (int32_t denseLimit : {0, 100, IdIndex::kInternedKeys}) {
        IdIndex index(denseLimit);
        std::map<int32_t, int32_t> expected;
        for (int32_t n = 0; n < 3000; ++n) {
            const int32_t id = n % 3 == 0 ? n : n % 3 == 1 ? -n - 1 : INT32_MAX - n;
            index.Set(id, n);
            expected[id] = n;
        }
        index.Set(6, 77);
        expected[6] = 77;
        index.Set(-2, 78);
        expected[-2] = 78;
        for (const auto& [id, position] : expected)
            ASSERT_EQ(index.Find(id), position) << "id " << id << ", dense limit " << denseLimit;
        EXPECT_EQ(index.Find(1), -1);
        EXPECT_EQ(index.Find(-3001), -1);
        EXPECT_EQ(index.Find(INT32_MIN), -1);
    }
}

} // namespace

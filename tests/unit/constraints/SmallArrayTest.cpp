/*
 * Exercises an array that holds a few elements in place and moves to the heap when it outgrows
 * them, using strings so that wrong copying or destruction has something to damage. Each size is
 * filled, copied, assigned and moved in turn, with the same expected vector as the yardstick.
 */
#include "constraints/SmallArray.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The array's elements as a vector, to compare with what was appended.
template <std::size_t N> std::vector<std::string> held(const SmallArray<std::string, N>& array) {
    return {array.begin(), array.end()};
}

} // namespace

TEST(SmallArray, KeepsEveryElementInOrderThroughGrowthCopyAndMove) {
    // Sizes in place, at the move to the heap, and across several heap blocks.
    for (std::size_t count : {0u, 1u, 2u, 3u, 4u, 7u, 13u, 40u}) {
        SCOPED_TRACE(count);
        SmallArray<std::string, 3> array;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < count; ++i) {
            expected.push_back("value " + std::to_string(i));
            EXPECT_EQ(array.push_back(expected.back()), expected.back());
        }
        EXPECT_EQ(array.size(), count);
        EXPECT_EQ(held(array), expected);

        SmallArray<std::string, 3> copy(array);
        EXPECT_EQ(held(copy), expected);
        copy.push_back("after the copy");
        EXPECT_EQ(held(array), expected);

        // Targets start empty, within the in-place capacity of 3, and beyond it, so assignment
        // meets both kinds of storage on either side.
        for (std::size_t other : {0u, 2u, 9u}) {
            SmallArray<std::string, 3> target;
            for (std::size_t i = 0; i < other; ++i)
                target.push_back("old");
            target = array;
            EXPECT_EQ(held(target), expected);
            target.push_back("appended");
            EXPECT_EQ(target.size(), count + 1);
            EXPECT_EQ(target.back(), "appended");
        }

        SmallArray<std::string, 3> moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        // The target already holds count + 1 strings taken from the copy, so matching expected
        // below shows they were replaced.
        moved = std::move(array);
        EXPECT_TRUE(array.empty());
        EXPECT_EQ(held(moved), expected);
        array.push_back("reused");
        EXPECT_EQ(held(array), std::vector<std::string>{"reused"});
    }
}

/*
 * Compares ByteString with std::string over a shared table of byte strings. One test takes each
 * text through construction, copy, move and both assignments, with each text of the table in turn
 * as the old content, so that short and long storage replace one another. The other test assigns a
 * string from views of its own bytes.
 */
#include "core/ByteString.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// Lengths on both sides of what fits inside the object, with NUL and 0xFF
// bytes, which code may hold.
const std::string kCases[] = {
    "",
    std::string("a\0b", 3),
    std::string(15, 'x'),
    std::string(16, 'y'),
    "<</Duplex true /Tumble false>>setpagedevice\n\xFF",
};

} // namespace

TEST(ByteString, KeepsTheBytesThroughCopyMoveAndAssignment) {
    for (const std::string& bytes : kCases) {
        SCOPED_TRACE(bytes.size());
        ByteString original(bytes);
        EXPECT_EQ(original.view(), bytes);
        EXPECT_EQ(original.size(), bytes.size());
        EXPECT_EQ(original.empty(), bytes.empty());

        ByteString copy(original);
        EXPECT_EQ(copy, bytes);
        ByteString moved(std::move(copy));
        EXPECT_EQ(moved, bytes);
        EXPECT_TRUE(copy.empty());

        for (const std::string& other : kCases) {
            ByteString target(other);
            target = original;
            EXPECT_EQ(target, bytes);
            ByteString source(other);
            target = std::move(source);
            EXPECT_EQ(target, other);
            EXPECT_TRUE(source.empty());
        }
        EXPECT_EQ(original, bytes);
    }
}

TEST(ByteString, AssigningItsOwnBytesOrTailKeepsThem) {
    for (const std::string& bytes : kCases) {
        SCOPED_TRACE(bytes.size());
        ByteString s(bytes);
        // The view points into s itself, so the bytes have to be read before they are released or
        // overwritten.
        s = s.view();
        EXPECT_EQ(s, bytes);
        ByteString& same = s;
        s = same;
        EXPECT_EQ(s, bytes);
        s = std::move(same);
        EXPECT_EQ(s, bytes);
        if (!bytes.empty()) {
            // Source and destination overlap, shifted by one byte: "a\0b" has to become "\0b".
            s = s.view().substr(1);
            EXPECT_EQ(s, bytes.substr(1));
        }
    }
}

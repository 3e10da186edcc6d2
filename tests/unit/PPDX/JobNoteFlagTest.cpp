/*
 * Checks that flag names and bit numbers map onto each other and that bits set by number can be
 * read back.
 */
#include "PPDX/PPDObjects/Controls/JobNoteFlag.h"

#include <gtest/gtest.h>

TEST(JobNoteFlag, NamesMapToTheirBitsExactly) {
    EXPECT_EQ(JobNoteFlag::BitOfName("Alpha"), 0);
    EXPECT_EQ(JobNoteFlag::BitOfName("Resume"), 7);
    EXPECT_EQ(JobNoteFlag::BitOfName("Member"), 8);
    EXPECT_EQ(JobNoteFlag::BitOfName("Encrypt"), 15);
    EXPECT_EQ(JobNoteFlag::BitOfName("MinLength"), 22);
    EXPECT_EQ(JobNoteFlag::BitOfName("encrypt"), -1);
    EXPECT_EQ(JobNoteFlag::BitOfName("Encrypt "), -1);
    // The first 22 names leave MinLength out.
    EXPECT_EQ(JobNoteFlag::BitOfName("MinLength", 22), -1);
    // Ties the order of kNames to the bit numbers: moving a name changes its bit.
    for (int bit = 0; bit < JobNoteFlag::kBitCount; ++bit)
        EXPECT_EQ(JobNoteFlag::BitOfName(JobNoteFlag::kNames[size_t(bit)]), bit);
}

TEST(JobNoteFlag, SetBitsAreReadBack) {
    JobNoteFlag flags;
    flags.Set(JobNoteFlag::kEncrypt);
    flags.Set(JobNoteFlag::kResume);
    // Bits are combined, not replaced: 0x8000 and 0x80 give 0x8080.
    EXPECT_EQ(flags.mFlags, (1u << 15) | (1u << 7));
    EXPECT_TRUE(flags.IsSet(JobNoteFlag::kEncrypt));
    EXPECT_FALSE(flags.IsSet(JobNoteFlag::kMember));
    flags.Set(40); // out of range: ignored
    // Reading outside the range answers false.
    EXPECT_FALSE(flags.IsSet(40));
}

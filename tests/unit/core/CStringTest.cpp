#include "core/CString.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(CString, NullTextGivesNoBufferThatReadsAsEmpty) {
    CString none(nullptr);
    EXPECT_EQ(static_cast<const char*>(none), nullptr);
    EXPECT_EQ(none.Size(), 0);
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(none == "");
    EXPECT_TRUE(none == CString(""));
    EXPECT_TRUE(CString("").Empty());
    EXPECT_NE(static_cast<const char*>(CString("")), nullptr);
}

TEST(CString, AppendingEmptyTextToNoBufferLeavesNoBuffer) {
    CString s;
    s + "";
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
    s + nullptr;
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
}

TEST(CString, AppendingToNoBufferGivesTheText) {
    CString s;
    CString& result = s + "ab";
    EXPECT_EQ(&result, &s);
    EXPECT_STREQ(s, "ab");
    EXPECT_EQ(s.Size(), 2);
}

TEST(CString, AppendChainsInPlace) {
    CString s("*KZ");
    s + "Duplex" + ": " + "On";
    EXPECT_STREQ(s, "*KZDuplex: On");
    EXPECT_EQ(s.Size(), 13);
}

TEST(CString, AppendingItsOwnTextDoublesIt) {
    CString s("abc");
    s + static_cast<const char*>(s);
    EXPECT_STREQ(s, "abcabc");
    EXPECT_EQ(s.Size(), 6);
}

TEST(CString, AssigningItsOwnBufferLeavesItUnchanged) {
    CString s("Letter");
    const char* before = s;
    s = static_cast<const char*>(s);
    s.SetBuffer(s);
    s = s;
    EXPECT_EQ(static_cast<const char*>(s), before);
    EXPECT_STREQ(s, "Letter");
    EXPECT_EQ(s.Size(), 6);
}

TEST(CString, AssigningATailOfItsOwnBufferKeepsTheTail) {
    CString s("*PageSize");
    s = static_cast<const char*>(s) + 1;
    EXPECT_STREQ(s, "PageSize");
    EXPECT_EQ(s.Size(), 8);
}

TEST(CString, CopiesOwnTheirText) {
    CString a("A4");
    CString b(a);
    CString c;
    c = a;
    a = "Letter";
    EXPECT_STREQ(b, "A4");
    EXPECT_STREQ(c, "A4");
    EXPECT_NE(static_cast<const char*>(b), static_cast<const char*>(c));
}

TEST(CString, NullAssignmentAndClearDropTheBuffer) {
    CString s("x");
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
    s = "y";
    s.ClearBuffer();
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
    EXPECT_EQ(s.Size(), 0);
}

TEST(CString, EqualityComparesBytes) {
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_FALSE(CString("abc") == "abd");
    EXPECT_FALSE(CString("abc") == "ab");
    EXPECT_FALSE(CString("\xE9") == "e");
    EXPECT_TRUE(CString("\xE9") == CString("\xE9"));
}

TEST(CString, MoveLeavesTheSourceWithoutBuffer) {
    CString a("Tray1");
    CString b(std::move(a));
    EXPECT_STREQ(b, "Tray1");
    EXPECT_EQ(a.Size(), 0);
    EXPECT_TRUE(a.Empty());
}

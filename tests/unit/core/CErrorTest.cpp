/*
 * Checks that CError hands back its code, description and fatal flag, with a description that
 * reads as null when it is absent or empty.
 */
#include "core/CError.h"

#include <gtest/gtest.h>

TEST(CError, DefaultHasNoCodeNoDescriptionAndIsNotFatal) {
    CError e;
    EXPECT_EQ(e.Code(), 0);
    EXPECT_EQ(e.Description(), nullptr);
    EXPECT_FALSE(e.IsFatal());
}

TEST(CError, KeepsCodeDescriptionAndFatal) {
    CError e(28, "bad header", true);
    EXPECT_EQ(e.Code(), 28);
    EXPECT_STREQ(e.Description(), "bad header");
    EXPECT_TRUE(e.IsFatal());
}

TEST(CError, EmptyDescriptionReadsAsNull) {
    CError e(3, "", false);
    EXPECT_EQ(e.Description(), nullptr);
    e.Description("now described");
    EXPECT_STREQ(e.Description(), "now described");
    // Null takes the earlier text away again.
    e.Description(nullptr);
    EXPECT_EQ(e.Description(), nullptr);
}

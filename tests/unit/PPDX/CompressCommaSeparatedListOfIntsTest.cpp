#include "PPDX/PPDObjects/Controls/CompressCommaSeparatedListOfInts.h"

#include <gtest/gtest.h>

TEST(CompressCommaSeparatedListOfInts, ShortensRunsOfConsecutiveNumbers) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"1,2,3,5,7,8", "1-3,5,7-8"},
        {"3,2,1", "3,2,1"},
        {"4,5", "4-5"},         // a run of two is a range
        {"1,2,2,3", "1-2,2-3"}, // a repeat ends the run
        {"01,02", "1-2"},       // numbers are read, not copied
        {"7", "7"},
        {",,1,,2,", "1-2"}, // empty pieces are skipped
        {"a,b", "0,0"},     // a piece without digits reads as 0
        {"-2,-1,0,1", "-2-1"},
        {" 5,6x,9", "5-6,9"}, // as atoi: leading blanks skipped, trailing text ignored
        {"", ""},
        {",,,", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        CompressCommaSeparatedListOfInts(text);
        EXPECT_EQ(text, c.out) << "'" << c.in << "'";
        EXPECT_LE(text.size(), c.in.size());
    }
}

TEST(CompressCommaSeparatedListOfInts, KeepsAtMostOneHundredThreeNumbers) {
    std::string text;
    for (int i = 0; i < 110; ++i)
        text += std::to_string(2 * i) + ","; // no runs
    CompressCommaSeparatedListOfInts(text);
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 102);
    EXPECT_EQ(text.substr(text.rfind(',') + 1), "204");
}

TEST(CompressCommaSeparatedListOfInts, NumbersBeyondIntAreClampedNotWrapped) {
    std::string text = "99999999999,2147483647";
    CompressCommaSeparatedListOfInts(text);
    EXPECT_EQ(text, "2147483647,2147483647");
}

TEST(CompressCommaSeparatedListOfInts, RewritesACStringInPlace) {
    char text[] = "10,11,12,13,20";
    CompressCommaSeparatedListOfInts(text);
    EXPECT_STREQ(text, "10-13,20");
    CompressCommaSeparatedListOfInts(static_cast<char*>(nullptr));
}

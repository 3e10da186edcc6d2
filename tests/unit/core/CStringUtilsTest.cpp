/*
 * Checks free functions that test and convert text: a limit on digit runs, numbers written into
 * the caller's buffer, wide text read as an integer, and Pascal strings, whose first byte holds
 * the length. The caller supplies the output buffers, so each test has to make them large enough
 * for its longest result.
 */
#include "core/CStringUtils.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(CStringUtils, ValidateRangeValuesMeasuresEachDigitRun) {
    // Each run of digits is measured by itself: "12,3456" has runs of 2 and 4 and passes with a
    // limit of 4, "1-100000" fails on its run of 6, and the byte 0xE9 parts 12 from 34. Text
    // without digits passes even with a limit of 0.
    struct Case {
        const char* text;
        int maxDigits;
        bool valid;
    } cases[] = {
        {"12,3456", 4, true},
        {"123456", 4, false},
        {"1-100000", 4, false},
        {"", 4, true},
        {"abc", 0, true},
        {"1", 0, false},
        {"12\xE9"
         "34",
         2, true},
        {"1234", 4, true},
        {"99999 1", 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validateRangeValues(c.text, c.maxDigits), c.valid)
            << '"' << c.text << "\" max " << c.maxDigits;
    }
    EXPECT_TRUE(validateRangeValues(nullptr, 4));
}

TEST(CStringUtils, Float2StringWritesNineWideWithFourDecimals) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {2.5f, "   2.5000"},
        {-2.5f, "  -2.5000"},
        {0.0f, "   0.0000"},
        {12345.5f, "12345.5000"},
    };
    char buffer[48];
    for (const Case& c : cases) {
        EXPECT_EQ(float2String(c.value, buffer), buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(CStringUtils, Float2StringOfTheLargestFloatFitsTheBuffer) {
    // A sign, 39 digits, the point and 4 decimals make 45 characters, 46 bytes with the
    // terminator.
    char buffer[48];
    float2String(-3.4028235e38f, buffer);
    EXPECT_LT(std::strlen(buffer), sizeof buffer);
}

TEST(CStringUtils, Num2StringWritesDecimal) {
    // INT_MIN takes 11 characters and a terminator, which fills the buffer exactly.
    char buffer[12];
    EXPECT_STREQ(num2String(0, buffer), "0");
    EXPECT_STREQ(num2String(-42, buffer), "-42");
    EXPECT_STREQ(num2String(INT_MIN, buffer), "-2147483648");
}

TEST(CStringUtils, WtoiReadsLikeAtoi) {
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"42", 42},
        {L"  \t-17abc", -17},
        {L"+8", 8},
        {L"", 0},
        {L"abc", 0},
        {L"12\u00e934", 12},
        {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wtoi(c.text), c.value);
    }
    EXPECT_EQ(wtoi(nullptr), 0);
}

TEST(CStringUtils, WtoiLooksAtNoMoreThan135Bytes) {
    // 134 blanks and then "7": the digit is the 135th byte.
    std::wstring inside(134, L' ');
    inside += L"7";
    EXPECT_EQ(wtoi(inside.c_str()), 7);
    // One blank more pushes the digit beyond what is converted.
    std::wstring beyond(135, L' ');
    beyond += L"7";
    EXPECT_EQ(wtoi(beyond.c_str()), 0);
}

TEST(CStringUtils, PascalStringsRoundTrip) {
    unsigned char pascal[256];
    char text[256];
    EXPECT_EQ(ctoPStr("Letter", pascal), pascal);
    EXPECT_EQ(pascal[0], 6);
    EXPECT_EQ(std::memcmp(pascal + 1, "Letter", 6), 0);
    EXPECT_EQ(ptoCStr(pascal, text), text);
    EXPECT_STREQ(text, "Letter");

    ctoPStr("", pascal);
    EXPECT_EQ(pascal[0], 0);
    EXPECT_STREQ(ptoCStr(pascal, text), "");
}

TEST(CStringUtils, CtoPStrCutsTextBeyond255Bytes) {
    // The length has to fit into the single byte in front, so 255 of the 300 characters remain.
    std::string longText(300, 'x');
    unsigned char pascal[256];
    char text[256];
    ctoPStr(longText.c_str(), pascal);
    EXPECT_EQ(pascal[0], 255);
    EXPECT_EQ(std::string(ptoCStr(pascal, text)), std::string(255, 'x'));
}

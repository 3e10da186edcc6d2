// The test page: a DSC document of one page whose text shows the printer, the date
// and the options, in Latin-1 and as plain ASCII.

#include "host/testpage/TestPage.h"

#include "host/place/DscDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(TestPageTest, IsAOnePageDSCDocumentInASCII) {
    const std::string page = TestPageDocument({"Office",
                                               "KZO ColorServer 900",
                                               "2026-12-25 14:05",
                                               {{"Two-Sided Printing", "Short Edge"}}});
    std::string error;
    ASSERT_TRUE(DscDocument::Scan(page, error)) << error;
    EXPECT_NE(page.find("%%Pages: 1\n"), std::string::npos);
    EXPECT_NE(page.find("%%Page: 1 1\n"), std::string::npos);
    EXPECT_TRUE(std::all_of(page.begin(), page.end(),
                            [](char c) { return c == '\n' || (c >= ' ' && c < 0x7F); }));
    for (const char* shown : {"(Printer: Office)", "(Make and model: KZO ColorServer 900)",
                              "(Date: 2026-12-25 14:05)", "(Two-Sided Printing: Short Edge)"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
}

TEST(TestPageTest, TextIsEscapedAndShownInLatinOne) {
    const std::string page = TestPageDocument({"Caf\xC3\xA9 (2nd) \\ floor",
                                               "",
                                               "today",
                                               {{"Price", "5 \xE2\x82\xAC"}, {"Bad", "\xFF"}}});
    // "é" is its Latin-1 byte, the euro sign (not in Latin-1) and bytes that are
    // not UTF-8 are "?", and parentheses and backslashes are escaped.
    EXPECT_NE(page.find("(Printer: Caf\\351 \\(2nd\\) \\\\ floor)"), std::string::npos);
    EXPECT_NE(page.find("(Price: 5 ?)"), std::string::npos);
    EXPECT_NE(page.find("(Bad: ?)"), std::string::npos);
    EXPECT_EQ(page.find("Make and model"), std::string::npos);
}

TEST(TestPageTest, OptionsBeyondThePageAreCountedAndLongLinesCut) {
    std::vector<std::pair<std::string, std::string>> options;
    for (std::size_t i = 0; i < kTestPageOptionLines + 5; ++i)
        options.emplace_back("Option " + std::to_string(i), std::string(200, 'v'));
    const std::string page = TestPageDocument({"P", "", "d", options});
    EXPECT_NE(page.find("(Option " + std::to_string(kTestPageOptionLines - 2) + ": "),
              std::string::npos);
    EXPECT_EQ(page.find("(Option " + std::to_string(kTestPageOptionLines - 1) + ": "),
              std::string::npos);
    EXPECT_NE(page.find("(... and 6 more)"), std::string::npos);
    const std::string cut = "(Option 0: " + std::string(kTestPageLineLimit - 13, 'v') + "...)";
    EXPECT_NE(page.find(cut), std::string::npos);
}

} // namespace

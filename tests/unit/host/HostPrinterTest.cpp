// pdehost's reading of a PPD's page sizes.

#include "HostPrinter.h"

#include <gtest/gtest.h>

namespace {

// The paper rectangle is measured from the imageable area's top-left corner, so
// its edges add up to the paper's size.
TEST(HostPrinterTest, PaperSizesCarryTheirRectangleAroundTheImageableArea) {
    std::string defaultPaper;
    const auto papers =
        ReadPaperSizes("*DefaultPageSize: A4\n"
                       "*PageSize A4/A4 paper: \"<</PageSize[595 842]>>setpagedevice\"\n"
                       "*PageSize Odd: \"\"\n"
                       "*ImageableArea A4/A4: \"12 12 583 830\"\n"
                       "*PaperDimension A4/A4: \"595 842\"\n",
                       defaultPaper);
    EXPECT_EQ(defaultPaper, "A4");
    ASSERT_EQ(papers.size(), 2u);
    EXPECT_EQ(papers[0].translation, "A4 paper");
    ASSERT_TRUE(papers[0].rect);
    EXPECT_EQ(papers[0].rect->top, -12);
    EXPECT_EQ(papers[0].rect->left, -12);
    EXPECT_EQ(papers[0].rect->bottom, 830);
    EXPECT_EQ(papers[0].rect->right, 583);
    EXPECT_EQ(papers[1].translation, "Odd");
    EXPECT_FALSE(papers[1].rect) << "no dimension, no rectangle";
}

} // namespace

// The test page printed for real: placed like any document and rendered with
// Ghostscript, its text sits at the top left of whatever paper the job sets.

#include "host/place/JobDataPlacement.h"
#include "host/testpage/TestPage.h"

#include "RenderedPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The box of the dark pixels of a page, in pixels from the top left corner.
struct Box {
    long count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box darkBox(const Image& page) {
    Box box;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const uint8_t* p = page.At(x, y);
            if (p[0] < 100 && p[1] < 100 && p[2] < 100) {
                ++box.count;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

TEST(TestPageRenderingTest, TextStartsAtTheTopLeftOfThePaperTheJobSets) {
    const std::string page =
        TestPageDocument({"KZOCS900",
                          "KZO ColorServer 900 v2.1",
                          "2026-12-25 14:05",
                          {{"Two-Sided Printing", "Short Edge"}, {"Paper Source", "Tray 2"}}});
    struct Case {
        const char* paper;
        int widthPoints, heightPoints;
    };
    for (const Case c : {Case{"A4", 595, 842}, Case{"Envelope", 297, 684}}) {
        SCOPED_TRACE(c.paper);
        const std::string size =
            std::to_string(c.widthPoints) + " " + std::to_string(c.heightPoints);
        std::string error;
        std::optional<JobDataPlacement> placement = JobDataPlacement::FromBlocks(
            {{kPSSiteFeatureCode, "%%BeginFeature: *PageSize " + std::string(c.paper) +
                                      "\n<</PageSize[" + size +
                                      "]>>setpagedevice\n%%EndFeature\n"}},
            error);
        ASSERT_TRUE(placement) << error;
        const std::optional<std::string> job = placement->Place(page, error);
        ASSERT_TRUE(job) << error;

        const std::vector<Image> pages = renderWithGhostscript(*job, {"-r36"});
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].height, (c.heightPoints * 36 + 71) / 72);
        const Box text = darkBox(pages[0]);
        EXPECT_GT(text.count, 300);
        // 36 points in from the left, 24 down from the top: 18 and 12 pixels.
        EXPECT_NEAR(text.left, 18, 3);
        EXPECT_NEAR(text.top, 12 + 4, 4);
        EXPECT_LT(text.bottom, pages[0].height / 2);
        EXPECT_LT(text.right, pages[0].width - 1);
    }
}

} // namespace

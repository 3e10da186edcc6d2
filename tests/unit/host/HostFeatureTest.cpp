// The host's own feature code: the page size's code read from a PPD.

#include "host/place/HostFeature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The build has to define KZO_SOURCE_DIR as the folder that holds samples.
const std::string kSample = std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";

TEST(HostFeatureTest, PageSizeCodeOfTheNamedPaperOrTheDefault) {
    // The paper is found regardless of case and answered in the PPD's own spelling, so "a3" gives
    // "A3". An empty name takes the default, A4 in this sample.
    struct Case {
        const char* paper;
        const char* option;
        const char* code;
    };
    const Case cases[] = {
        {"Letter", "Letter", "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"},
        {"a3", "A3", "<</PageSize[842 1191]/ImagingBBox null>>setpagedevice"},
        {"", "A4", "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        std::string error;
        const std::optional<HostFeature> feature = ReadPageSizeFeature(kSample, c.paper, error);
        // The lines below dereference the optional, so the test has to stop here when it is empty.
        ASSERT_TRUE(feature) << error;
        EXPECT_EQ(feature->keyword, "*PageSize");
        EXPECT_EQ(feature->option, c.option);
        EXPECT_EQ(feature->code, c.code);
        // The block puts the code on lines of its own between the two feature comments and ends
        // with a newline.
        EXPECT_EQ(feature->BlockText(), "%%BeginFeature: *PageSize " + std::string(c.option) +
                                            "\n" + c.code + "\n%%EndFeature\n");
    }
}

TEST(HostFeatureTest, UnknownPaperOrUnreadablePPDIsRefused) {
    std::string error;
    EXPECT_FALSE(ReadPageSizeFeature(kSample, "B5", error));
    EXPECT_NE(error.find("has no page size 'B5'"), std::string::npos) << error;

    EXPECT_FALSE(ReadPageSizeFeature(std::string(KZO_FIXTURES_DIR) + "/missing.ppd", "", error));
    EXPECT_NE(error.find("cannot read the PPD"), std::string::npos) << error;
}

} // namespace

#pragma once

// What the end-to-end printing tests share: the sample printer and document, the
// user's saved watermark in the printer's address list, and the checks of a
// printed job (its feature blocks, the text it must not hold, the colour of its
// rendered pages).

#include "pde/KZOWatermarkList.h"
#include "storage/KZOCalvexPrinterPList.h"

#include "RenderedPages.h"
#include "ScopedEnvironment.h"

#include "platform/foundation/String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace printed_job {

inline const std::string kQueue = "KZOCS900";
inline const std::string kSamplePPD = std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";
inline const std::string kSampleDocument =
    std::string(KZO_SOURCE_DIR) + "/samples/documents/three-pages.ps";
// What the job note and the password hold; neither may reach the printer as text.
inline const std::string kNote = "Meet at noon";
inline const std::string kPassword = "S3cretPw";
// A pure red watermark in 96-point Helvetica at the page centre, first page only.
inline const std::string kFirstPageWatermark = "0,0,255,0,0,0,1,0,0,0,0,96,Helvetica,DRAFT";

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each keyword of the job's %%BeginFeature lines with the number of its blocks.
inline std::map<std::string, int> featureBlocks(const std::string& job) {
    static const std::regex kBegin("(^|\n)%%BeginFeature: *(\\S+)");
    std::map<std::string, int> blocks;
    for (std::sregex_iterator it(job.begin(), job.end(), kBegin), end; it != end; ++it)
        ++blocks[(*it)[2]];
    return blocks;
}

inline long pixels(const Image& page, bool (*wanted)(const uint8_t*)) {
    long count = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            count += wanted(page.At(x, y)) ? 1 : 0;
    return count;
}
inline bool red(const uint8_t* p) {
    return p[0] > 200 && p[1] < 80 && p[2] < 80;
}
inline bool dark(const uint8_t* p) {
    return p[0] < 80 && p[1] < 80 && p[2] < 80;
}

// HOME for the commit: the printer's address list with the watermark in its
// blob 1, written through the address list itself, with HOME set while it runs.
inline void storeWatermark(const std::string& home, const std::string& printer) {
    const ScopedEnvironment homeScope("HOME", home);
    KZOCalvexPrinterPList addressList;
    const auto name = platform::String::fromUtf8(printer);
    ASSERT_TRUE(addressList.Add(name, platform::String::fromUtf8("10.0.0.7"), false));
    std::vector<char> item(KZOCalvexPrinterPList::kBlobItemStride, '\0');
    kFirstPageWatermark.copy(item.data(), item.size() - 1);
    ASSERT_TRUE(addressList.AddDataBlob(name, 1, KZOWatermarkList::kPreferencesBlob, item.data()));
    ASSERT_TRUE(addressList.Save());
}

// The checks of a printed three-page job with the duplex and tray options, the
// protected note and password, and the first-page watermark: our blocks in the
// setup, each once, the page size's code once, the document's own duplex block
// gone, neither the note nor the password as text, and three rendered pages with
// the watermark's red on the first only.
inline void expectPrintedSampleJob(const std::string& printed) {
    const std::size_t endComments = printed.find("%%EndComments");
    ASSERT_NE(endComments, std::string::npos);
    const std::string header = printed.substr(0, endComments);
    EXPECT_NE(header.find("%%Orientation: Portrait\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(header, std::regex("\n%%KZOCustom1: [0-9A-F]{32}\n"))) << header;
    EXPECT_EQ(printed.find(kNote), std::string::npos);
    EXPECT_EQ(printed.find(kPassword), std::string::npos);
    const std::size_t beginSetup = printed.find("%%BeginSetup");
    ASSERT_NE(beginSetup, std::string::npos);
    const std::string setup =
        printed.substr(beginSetup, printed.find("%%EndSetup", beginSetup) - beginSetup);
    for (const char* block :
         {"%%BeginFeature: *KZDuplex DuplexTumble\n", "%%BeginFeature: *InputSlot Tray2\n",
          "%%KZO Begin Watermark resource\n"})
        EXPECT_EQ(occurrences(setup, block), 1u) << block;

    EXPECT_EQ(occurrences(printed, "/PageSize["), 1u);
    EXPECT_EQ(printed.find("*KZDuplex None"), std::string::npos);
    const std::map<std::string, int> blocks = featureBlocks(printed);
    EXPECT_GT(blocks.size(), 10u);
    for (const auto& [keyword, count] : blocks)
        EXPECT_EQ(count, 1) << keyword;

    const std::vector<Image> pages = renderWithGhostscript(printed, {"-r36"});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].width, 298) << "A4 at 36 dots per inch";
    EXPECT_GT(pixels(pages[0], red), 500);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_GT(pixels(pages[i], dark), 500) << "the document's own marks";
        if (i > 0) {
            EXPECT_EQ(pixels(pages[i], red), 0);
        }
    }
}

} // namespace printed_job

// Prints watermark resources for real: each test puts the resource in front of a
// small two-page PostScript document, renders it with Ghostscript (found on PATH)
// to PNG at 36 dots per inch and looks for the watermark's colour in the pixels.

#include "pde/KZOWatermark.h"
#include "pde/KZOWatermarkList.h"
#include "pde/KZOWatermarkResource.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The page: 300 by 400 points, rendered at half a pixel per point.
constexpr int kPageWidthPoints = 300;
constexpr int kPageHeightPoints = 400;
constexpr int kDotsPerInch = 36;
constexpr double kPixelsPerPoint = kDotsPerInch / 72.0;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // row by row from the top, three bytes a pixel
};

// Where the watermark's red lies on a page, in pixels from the top left corner.
struct Ink {
    long count = 0;
    int left = 0, right = -1, top = 0, bottom = -1;
    double centreX = 0, centreY = 0; // centroid of the inked pixels

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    double BoxCentreX() const { return (left + right) / 2.0; }
    double BoxCentreY() const { return (top + bottom) / 2.0; }
};

Image readPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        throw std::runtime_error("cannot read " + path + ": " + png.message);
    }
    png.format = PNG_FORMAT_RGB;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        throw std::runtime_error("cannot decode " + path + ": " + png.message);
    }
    return image;
}

// The pixels that are clearly red (the watermarks here are pure red; the
// documents draw in black only).
Ink redInk(const Image& image) {
    Ink ink;
    ink.left = image.width;
    ink.top = image.height;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            if (p[0] > 200 && p[1] < 80 && p[2] < 80) {
                ++ink.count;
                sumX += x;
                sumY += y;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    if (ink.count > 0) {
        ink.centreX = sumX / ink.count;
        ink.centreY = sumY / ink.count;
    }
    return ink;
}

// Counts the black pixels: the document's own marks, which show that the page
// was printed at all.
long blackPixels(const Image& image) {
    long count = 0;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        if (image.rgb[i] < 60 && image.rgb[i + 1] < 60 && image.rgb[i + 2] < 60) {
            ++count;
        }
    }
    return count;
}

// Two pages, each with a short black bar near the bottom left corner, preceded
// by resource. With savePerPage each page is wrapped in save and restore, as
// applications write their pages.
std::string twoPageDocument(const std::string& resource, bool savePerPage = false) {
    const std::string page = "10 10 moveto 40 10 lineto stroke showpage";
    const std::string wrapped = savePerPage ? "save " + page + " restore\n" : page + "\n";
    return "%!PS-Adobe-3.0\n" + resource + "0 setgray 4 setlinewidth\n" + wrapped + wrapped;
}

// Renders postscript with Ghostscript and answers its pages in order.
std::vector<Image> render(const std::string& postscript) {
    TemporaryFolder dir("kzo-watermark");
    const std::string input = dir.Path() + "/job.ps";
    {
        std::ofstream out(input, std::ios::binary);
        out << postscript;
    }
    std::vector<std::string> args = {"gs",
                                     "-q",
                                     "-dSAFER",
                                     "-dBATCH",
                                     "-dNOPAUSE",
                                     "-sDEVICE=png16m",
                                     "-r" + std::to_string(kDotsPerInch),
                                     "-dDEVICEWIDTHPOINTS=" + std::to_string(kPageWidthPoints),
                                     "-dDEVICEHEIGHTPOINTS=" + std::to_string(kPageHeightPoints),
                                     "-dFIXEDMEDIA",
                                     "-sOutputFile=" + dir.Path() + "/page-%d.png",
                                     input};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "gs", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        throw std::runtime_error(std::string("cannot start gs from PATH (scripts/bootstrap "
                                             "installs ghostscript): ") +
                                 std::strerror(spawned));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("gs failed on the document:\n" + postscript);
    }
    std::vector<Image> pages;
    for (int n = 1;; ++n) {
        const std::string page = dir.Path() + "/page-" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(page)) {
            break;
        }
        pages.push_back(readPng(page));
    }
    return pages;
}

// A pure red watermark of text in 60-point Helvetica, turned by angle tenths of a
// degree and moved by (x, y) points from the centre, on the first page only or
// on every page.
std::string redWatermark(int x, int y, int angle, bool firstPageOnly, const std::string& text,
                         int fontSize = 60) {
    return std::to_string(x) + "," + std::to_string(y) + ",255,0,0,0," +
           (firstPageOnly ? "1" : "0") + ",0," + std::to_string(angle) + ",0,0," +
           std::to_string(fontSize) + ",Helvetica," + text;
}

// The pixel position of a point given in points from the page's lower left corner.
double pixelX(double points) {
    return points * kPixelsPerPoint;
}
double pixelY(double points) {
    return (kPageHeightPoints - points) * kPixelsPerPoint;
}

} // namespace

TEST(WatermarkRenderingTest, PrintsOnEveryPageAtTheCentrePlusTheOffset) {
    for (const char* language : {"en", "ja"}) {
        KZOWatermark watermark(redWatermark(60, -80, 0, false, "HOH"));
        std::vector<Image> pages =
            render(twoPageDocument(watermarkResourceText(watermark, 1, language)));
        ASSERT_EQ(pages.size(), 2u) << language;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            ASSERT_EQ(pages[i].width, kPageWidthPoints * kDotsPerInch / 72);
            Ink ink = redInk(pages[i]);
            ASSERT_GT(ink.count, 100) << language << ", page " << i + 1;
            // The text is centred on the page centre (150, 200) plus (60, -80).
            EXPECT_NEAR(ink.BoxCentreX(), pixelX(150 + 60), 3) << language << ", page " << i + 1;
            EXPECT_NEAR(ink.BoxCentreY(), pixelY(200 - 80), 4) << language << ", page " << i + 1;
            EXPECT_GT(ink.Width(), ink.Height());
            EXPECT_GT(blackPixels(pages[i]), 0) << "the document's own mark is printed too";
        }
    }
}

TEST(WatermarkRenderingTest, FirstPageOnlyLeavesPageTwoClean) {
    // The page count lives outside the pages' save and restore, so it still
    // counts when every page restores what it changed.
    KZOWatermark watermark(redWatermark(0, 0, 0, true, "HOH"));
    for (bool savePerPage : {false, true}) {
        std::vector<Image> pages =
            render(twoPageDocument(watermarkResourceText(watermark, 1, "en"), savePerPage));
        ASSERT_EQ(pages.size(), 2u);
        Ink first = redInk(pages[0]);
        EXPECT_GT(first.count, 100) << "save per page " << savePerPage;
        EXPECT_NEAR(first.BoxCentreX(), pixelX(150), 3);
        EXPECT_NEAR(first.BoxCentreY(), pixelY(200), 4);
        EXPECT_EQ(redInk(pages[1]).count, 0) << "save per page " << savePerPage;
        EXPECT_GT(blackPixels(pages[1]), 0);
    }
}

TEST(WatermarkRenderingTest, NoSelectedWatermarkPrintsNothing) {
    KZOWatermarkList list;
    list.Add(redWatermark(0, 0, 0, false, "HOH"));
    ASSERT_EQ(list.GetSelectedIndex(), KZOWatermarkList::kNoSelection);
    std::vector<Image> pages = render(twoPageDocument(list.SelectedResourceText(1, "en")));
    ASSERT_EQ(pages.size(), 2u);
    for (const Image& page : pages) {
        EXPECT_EQ(redInk(page).count, 0);
        EXPECT_GT(blackPixels(page), 0);
    }

    list.SetSelectedIndex(0);
    pages = render(twoPageDocument(list.SelectedResourceText(1, "en")));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_GT(redInk(pages[0]).count, 100);
}

TEST(WatermarkRenderingTest, LandscapeTurnsTheText) {
    // "MMM..." carries its ink at its start, so the centroid shows which way the
    // text reads: left to right upright, bottom to top turned by 90 degrees
    // (landscape), top to bottom turned by -90 degrees (reverse landscape).
    struct Case {
        int32_t orientation;
        int angle;
        bool upright;
        int inkTowards; // -1: centroid left of / above the box centre, +1: below
    };
    const Case cases[] = {
        {1, 0, true, -1},
        {2, 0, false, +1},
        {4, 0, false, -1},
        {1, 900, false, +1}, // the watermark's own angle turns the same way
    };
    for (const Case& c : cases) {
        KZOWatermark watermark(redWatermark(0, 0, c.angle, false, "MMM....", 40));
        std::vector<Image> pages =
            render(twoPageDocument(watermarkResourceText(watermark, c.orientation, "en")));
        ASSERT_EQ(pages.size(), 2u);
        Ink ink = redInk(pages[0]);
        ASSERT_GT(ink.count, 100) << "orientation " << c.orientation;
        EXPECT_NEAR(ink.BoxCentreX(), pixelX(150), 4) << "orientation " << c.orientation;
        EXPECT_NEAR(ink.BoxCentreY(), pixelY(200), 4) << "orientation " << c.orientation;
        if (c.upright) {
            EXPECT_GT(ink.Width(), 2 * ink.Height()) << "orientation " << c.orientation;
            EXPECT_LT(ink.centreX, ink.BoxCentreX() - 3) << "orientation " << c.orientation;
        } else {
            EXPECT_GT(ink.Height(), 2 * ink.Width()) << "orientation " << c.orientation;
            if (c.inkTowards > 0) {
                EXPECT_GT(ink.centreY, ink.BoxCentreY() + 3) << "orientation " << c.orientation;
            } else {
                EXPECT_LT(ink.centreY, ink.BoxCentreY() - 3) << "orientation " << c.orientation;
            }
        }
    }
}

TEST(WatermarkRenderingTest, LatinOneTextPrintsItsAccentedLetter) {
    // "é" sent as the Latin-1 byte E9 through the re-encoded font prints an e
    // with an accent: as wide as a plain "e" and taller. Sent as its two UTF-8
    // bytes it would print two glyphs, and through the font's standard encoding
    // E9 is a wide capital O with a stroke.
    auto inkOf = [](const std::string& text) {
        KZOWatermark watermark(redWatermark(0, 0, 0, false, text, 120));
        std::vector<Image> pages =
            render(twoPageDocument(watermarkResourceText(watermark, 1, "fr")));
        if (pages.empty()) {
            throw std::runtime_error("no page rendered");
        }
        return redInk(pages[0]);
    };
    Ink plain = inkOf("e");
    Ink accented = inkOf("\xC3\xA9");
    ASSERT_GT(plain.count, 100);
    ASSERT_GT(accented.count, plain.count);
    EXPECT_NEAR(accented.Width(), plain.Width(), 2);
    EXPECT_EQ(accented.bottom, plain.bottom);
    EXPECT_LT(accented.top, plain.top - 5);
}

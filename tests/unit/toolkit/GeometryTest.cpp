/*
 * Checks rectangle arithmetic and the text form of control ids against worked values.
 */
#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/ControlId.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Geometry, RectangleHelpersWorkOnTheEdges) {
    // makeRect takes left, top, width, height, but Rect lists top, left, bottom, right: bottom is
    // 20 + 50 = 70, right is 10 + 100 = 110.
    Rect r = makeRect(10, 20, 100, 50); // left 10, top 20
    EXPECT_EQ(r, (Rect{20, 10, 70, 110}));
    // The horizontal step comes first: left 10 + 5 = 15, top 20 - 20 = 0.
    EXPECT_EQ(offsetRect(r, 5, -20), (Rect{0, 15, 50, 115}));
    EXPECT_EQ(insetRect(r, 2, 2), (Rect{22, 12, 68, 108}));
    EXPECT_EQ(unionRect(r, Rect{0, 200, 10, 210}), (Rect{0, 10, 70, 210}));
    EXPECT_EQ(intersectRect(r, Rect{60, 100, 80, 200}), (Rect{60, 100, 70, 110}));
    EXPECT_TRUE(intersectRect(r, Rect{80, 0, 90, 5}).empty());
    EXPECT_TRUE(pointInRect({10, 20}, r));
    EXPECT_FALSE(pointInRect({110, 20}, r)); // right and bottom edges are outside
    EXPECT_FALSE(pointInRect({10, 70}, r));
    EXPECT_TRUE(Rect{}.empty());
}

TEST(ControlIds, AreWrittenSignColonNumber) {
    struct Case {
        const char* text;
        bool valid;
        ControlId id;
    };
    // Short signatures are padded with spaces to four characters; an empty or longer one, a
    // missing colon or number, or trailing text fails.
    for (const Case& c :
         {Case{"Cntl:2000", true, makeControlId("Cntl", 2000)},
          Case{"ok:0", true, makeControlId("ok  ", 0)},
          Case{"not!:-1", true, makeControlId("not!", -1)},
          Case{"KZO :7", true, makeControlId("KZO ", 7)}, Case{"Cntl2000", false, {}},
          Case{":5", false, {}}, Case{"Cntl:", false, {}}, Case{"Cntl:12x", false, {}},
          Case{"toolong:1", false, {}}}) {
        auto parsed = parseControlId(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*parsed, c.id) << c.text;
        }
    }
    EXPECT_EQ(controlIdText(makeControlId("ok", 0)), "ok  :0");
    EXPECT_EQ(fourCharCode("ok"), 0x6F6B2020u);
    EXPECT_EQ(fourCharCodeText(fourCharCode("cUpd")), "cUpd");
    // The length of four is right; the control character is what gets refused.
    EXPECT_FALSE(parseFourCharCode("t\x01st"));
}

} // namespace

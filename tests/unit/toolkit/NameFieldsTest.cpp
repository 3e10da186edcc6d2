/*
 * Feeds name strings to parseNameFields and checks the NameFields record it fills. The bool
 * argument selects the kind of name: false for a control's, which starts with a signature and
 * number, true for a window's, which carries a class. A failed parse returns false and, when an
 * error string is supplied, describes the part it could not read.
 */
#include "platform/toolkit/gtk/NameFields.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(NameFields, AControlsNameHoldsItsIdAndFields) {
    NameFields fields;
    std::string error;
    ASSERT_TRUE(parseNameFields("Scrl:5135 min=0 max=-4 value=2 hidden", false, fields, &error))
        << error;
    EXPECT_EQ(*fields.id, makeControlId("Scrl", 5135));
    EXPECT_EQ(*fields.minimum, 0);
    EXPECT_EQ(*fields.maximum, -4);
    EXPECT_EQ(*fields.value, 2);
    EXPECT_TRUE(fields.hidden);
    ASSERT_TRUE(parseNameFields("ok:0 command=ok default size=11 style=bold justify=right", false,
                                fields, &error));
    // A code shorter than four characters is padded on the right with spaces, so "ok" equals "ok
    // ".
    EXPECT_EQ(*fields.command, fourCharCode("ok  "));
    EXPECT_TRUE(fields.isDefault);
    FontRecord font = fontRecordOf(fields);
    // The font record flags just the settings the name gave, here size, style and justification.
    EXPECT_EQ(font.flags, kFontFlagSize | kFontFlagStyle | kFontFlagJustification);
    EXPECT_EQ(font.size, 11);
    EXPECT_EQ(font.justification, kJustifyRight);
    // An empty name is valid, and parsing it into the same record clears the id left by "ok:0".
    ASSERT_TRUE(parseNameFields("", false, fields, &error));
    EXPECT_FALSE(fields.id);
}

TEST(NameFields, AnythingNotUnderstoodIsAnErrorThatNamesIt) {
    for (const char* name : {"Cntl:2000 colour=red", "Cntl:x", "Cntl:1 value=two", "Cntl:1 size=0",
                             "Cntl:1 style=wavy", "Cntl:1 command=toolong", "Cntl:1 command"}) {
        NameFields fields;
        std::string error;
        EXPECT_FALSE(parseNameFields(name, false, fields, &error)) << name;
        EXPECT_NE(error.find("not understood"), std::string::npos) << name;
    }
}

TEST(NameFields, AWindowsNameHoldsItsClass) {
    struct Case {
        const char* name;
        WindowClass windowClass;
    };
    for (const Case& c : {Case{"class=document", WindowClass::Document},
                          Case{"class=movable-modal", WindowClass::MovableModal},
                          Case{"class=application-modal", WindowClass::ApplicationModal},
                          Case{"class=sheet", WindowClass::Sheet},
                          Case{"class=sheet-alert", WindowClass::SheetAlert}}) {
        NameFields fields;
        ASSERT_TRUE(parseNameFields(c.name, true, fields, nullptr)) << c.name;
        EXPECT_EQ(*fields.windowClass, c.windowClass) << c.name;
    }
    NameFields fields;
    // Both a class outside the known set and a control's id are refused in a window's name.
    EXPECT_FALSE(parseNameFields("class=floating", true, fields, nullptr));
    EXPECT_FALSE(parseNameFields("Cntl:1", true, fields, nullptr));
}

} // namespace

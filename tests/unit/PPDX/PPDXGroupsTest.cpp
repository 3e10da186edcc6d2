/*
 * Checks the lists of groups and property pages and the search for a page's scroll pane. A group
 * list filters its walks by the display options in force, while its searches, its counts and Empty
 * ignore them; a page list does not filter at all. First and Next move a cursor held in the list,
 * but Shown, All and Lookup work without it, so they can be nested in a walk. The lists take plain
 * pointers to elements on the test's stack, which are declared before the list and outlive it.
 */
#include "PPDX/PPDObjects/PPDXGroups.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "PPDX/PPDObjects/PPDXScrollPane.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace modeltest;

namespace {

// Collects the keywords the cursor walk yields under the display options in force at the time. It
// restarts the list's cursor and runs it to the end, so don't call it in the middle of another
// walk over the same list.
std::vector<std::string> walk(PPDXGroups& groups) {
    std::vector<std::string> names;
    for (PPDXGroup* g = groups.First(); g != nullptr; g = groups.Next())
        names.emplace_back(g->Keyword());
    return names;
}

TEST(PPDXGroups, OneHiddenOrphanGroupMakesItNonEmptyUnderEveryOption) {
    PPDXGroups groups;
    EXPECT_TRUE(groups.Empty());
    PPDXGroup hidden("Hidden", U("Hidden"), false);
    groups.Add(&hidden);
    // The group is both hidden and without a parent, so a walk would leave it out under options 0,
    // 1 and 2; Empty must still answer false.
    for (int options : {0, 1, 2, 3}) {
        ScopedDisplayOptions scope(static_cast<_DISPLAY_OPTIONS_>(options));
        EXPECT_FALSE(groups.Empty()) << "options " << options;
    }
    EXPECT_EQ(groups.Total(), 1);
    EXPECT_EQ(groups.Orphans(), 1);
    EXPECT_EQ(groups.Hidden(), 1);
}

TEST(PPDXGroups, WalkFiltersButFindDoesNot) {
    PPDXScrollPane pane("Pane", U("Pane"), true);
    PPDXRollDown shown("Finishing", U("F"), true);
    PPDXRollDown hidden("Quality", U("Q"), false);
    PPDXGroup orphan("Loose", U("L"), true);
    // The parent link is what keeps these two from being orphans. Loose gets none on purpose.
    shown.SetParent(&pane);
    hidden.SetParent(&pane);
    PPDXGroups groups;
    groups.Add(&shown);
    groups.Add(&hidden);
    groups.Add(&orphan);

    ScopedDisplayOptions scope(kDisplayDefault);
    EXPECT_EQ(walk(groups), std::vector<std::string>{"Finishing"});
    EXPECT_EQ(groups.Find("Quality", true), &hidden);
    // False as the second argument accepts the start of a keyword, so Loo finds Loose, even though
    // the default options hide that orphan.
    EXPECT_EQ(groups.Find("Loo", false), &orphan);
    EXPECT_EQ(groups.Find("Loo", true), nullptr);
    EXPECT_EQ(groups.Find(nullptr, true), nullptr);
    const ScopedDisplayOptions orphans(kDisplayIncludeOrphans);
    // Including orphans adds Loose, which is visible, but not Quality, which is hidden and has a
    // parent.
    EXPECT_EQ(walk(groups), (std::vector<std::string>{"Finishing", "Loose"}));
}

TEST(PPDXGroups, ShownWalkAndLookupAnswerAsTheCursorWalkAndFindWithoutTheCursor) {
    PPDXScrollPane pane("Pane", U("Pane"), true);
    PPDXRollDown shown("Finishing", U("F"), true);
    PPDXRollDown hidden("Quality", U("Q"), false);
    PPDXGroup orphan("Loose", U("L"), true);
    shown.SetParent(&pane);
    hidden.SetParent(&pane);
    PPDXGroups groups;
    for (PPDXGroup* group :
         {static_cast<PPDXGroup*>(&shown), static_cast<PPDXGroup*>(&hidden), &orphan})
        groups.Add(group);

    // Counting up from the first option to the last relies on the option values being consecutive.
    for (int options = kDisplayDefault; options <= kDisplayEverything; ++options) {
        const ScopedDisplayOptions scope(static_cast<_DISPLAY_OPTIONS_>(options));
        std::vector<std::string> shownNames;
        for (PPDXGroup* group : groups.Shown()) {
            shownNames.emplace_back(group->Keyword());
            // A lookup and a search inside the walk leave it alone.
            EXPECT_EQ(groups.Lookup("Quality"), &hidden);
            EXPECT_EQ(groups.Find("Loose"), &orphan);
        }
        // walk has to run inside the same option scope as the loop over Shown, or the two would be
        // filtered differently.
        EXPECT_EQ(shownNames, walk(groups)) << options;
    }
    const ScopedDisplayOptions everything(kDisplayEverything);
    ASSERT_EQ(groups.First(), &shown);
    EXPECT_EQ(groups.Lookup("Loo", false), &orphan);
    EXPECT_EQ(groups.Lookup("Loo", true), nullptr);
    EXPECT_EQ(groups.Lookup(nullptr), nullptr);
    // With everything displayed the list runs Finishing, Quality, Loose. First stood on Finishing,
    // so Next must give Quality, whatever was looked up in between.
    EXPECT_EQ(groups.Next(), &hidden); // the lookups moved no cursor
    EXPECT_EQ(groups.All().Size(), 3);
}

TEST(PPDXProperties, WalkAndFindSeeEveryPage) {
    PPDXProperties pages;
    EXPECT_TRUE(pages.Empty());
    PPDXProperty hidden("Setup", U("Setup"), false, true, false);
    PPDXProperty shown("Paper", U("Paper"), true, false, true);
    pages.Add(&hidden);
    pages.Add(&shown);
    ScopedDisplayOptions scope(kDisplayDefault);
    EXPECT_FALSE(pages.Empty());
    // The page built as not visible still comes first under the default options, where a group
    // list would skip it.
    EXPECT_EQ(pages.First(), &hidden);
    EXPECT_EQ(pages.Next(), &shown);
    EXPECT_EQ(pages.Next(), nullptr);
    EXPECT_EQ(pages.Find("Pap", false), &shown);
    EXPECT_TRUE(hidden.ShowInPrintProperties());
    EXPECT_FALSE(hidden.ShowInApplication());

    // The walk and lookup without the cursor.
    ASSERT_EQ(pages.First(), &hidden);
    std::vector<PPDXProperty*> walked;
    for (PPDXProperty* page : pages.All()) {
        walked.push_back(page);
        EXPECT_EQ(pages.Lookup("Setup"), &hidden);
    }
    EXPECT_EQ(walked, (std::vector<PPDXProperty*>{&hidden, &shown}));
    EXPECT_EQ(pages.Lookup("Pap", false), &shown);
    EXPECT_EQ(pages.Lookup("Pap"), nullptr);
    EXPECT_EQ(pages.Lookup(nullptr), nullptr);
    // The cursor still stands on Setup after the loop over All and the lookups, so the next page
    // is Paper.
    EXPECT_EQ(pages.Next(), &shown);
}

TEST(GetScrollPane, AnswersThePaneOfThePageNamedExactly) {
    KZOPPD model;
    // The model takes ownership of what it is given and hands back a plain pointer, valid as long
    // as the model lives.
    auto* pane = model.AddGroup(std::make_unique<PPDXScrollPane>("PaperPane", U("P"), true));
    auto* page =
        model.AddProperty(std::make_unique<PPDXProperty>("Paper", U("P"), true, true, true));
    model.AddProperty(std::make_unique<PPDXProperty>("Empty", U("E"), true, true, true));
    // The page points to its pane and the pane to its page; the two links are set separately.
    page->SetScrollDown(pane);
    pane->SetParent(page);

    PPDXScrollPane* found = nullptr;
    EXPECT_TRUE(GetScrollPane(&model, "Paper", &found));
    EXPECT_EQ(found, pane);
    // Found still holds the pane from the call before, so the null check below proves that a
    // failed search clears it. The name must match in full, unlike in a Find with false.
    EXPECT_FALSE(GetScrollPane(&model, "Pap", &found));
    EXPECT_EQ(found, nullptr);
    // A page that exists but has no pane fails in the same way as an unknown page.
    EXPECT_FALSE(GetScrollPane(&model, "Empty", &found));
    EXPECT_EQ(found, nullptr);
}

} // namespace

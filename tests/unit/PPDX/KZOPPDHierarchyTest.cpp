// The display hierarchy a PPD declares: pages, scroll panes, roll-downs and the
// plain groups that declared names become.

#include "KZOPPDTestSupport.h"
#include "TemporaryFolder.h"

#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "PPDX/PPDObjects/PPDXScrollPane.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

using KZOPPDHierarchyTest = ParsedModelTest;

// A page, a pane, a roll-down and a control are followed from the outside in, and each link is
// checked from both of its ends.
TEST_F(KZOPPDHierarchyTest, PageShowsPaneThatHoldsRollDownThatHoldsControl) {
    auto model = Parse("hierarchy-page-pane-rolldown.ppd");
    EXPECT_TRUE(ErrorsOf(*model).empty());

    PPDXProperty* page = model->GetProperties()->Find("P");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CFStringUserName()->utf8(), "Page P");
    // The cast gives null both when no group S is found and when S is another kind of group, so
    // the assertion below covers both.
    auto* pane = dynamic_cast<PPDXScrollPane*>(model->GetGroups()->Find("S"));
    ASSERT_NE(pane, nullptr);
    // The way down and the way up are separate pointers, so one could be right while the other is
    // not; both have to be compared.
    EXPECT_EQ(page->GetScrollDown(), pane);
    EXPECT_EQ(pane->GetParent(), page);

    auto* rollDown = dynamic_cast<PPDXRollDown*>(model->GetGroups()->Find("R"));
    ASSERT_NE(rollDown, nullptr);
    EXPECT_EQ(rollDown->GetParent(), pane);
    // The pane's own list has to hold the very object in the model's group list, not a second
    // roll-down with the same keyword.
    EXPECT_EQ(pane->RollDowns()->Find("R"), rollDown);
    EXPECT_EQ(rollDown->CFStringUserName()->utf8(), "Roll-down R");

    PPDXControl* control = model->GetControls()->Find("*KZDuplex");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetParent(), rollDown);
    EXPECT_EQ(rollDown->Controls()->Find("*KZDuplex"), control);
}

// The same PPD is parsed twice with different parse options. The missing parent Q is reported both
// times, but only kParseEverything turns the name S into a group.
TEST_F(KZOPPDHierarchyTest, MissingScrollPaneParentLeavesAPendingNameForOrphanParsing) {
    auto withOrphans = Parse("parent-scroll-pane-missing.ppd", kParseEverything);
    EXPECT_EQ(ErrorsOf(*withOrphans), (std::vector<ErrorEntry>{{kPPDXErrParentMissing, "Q", false},
                                                               {kPPDXErrNoControl, "", false}}));
    // Parse puts its own display options in place and restores the old ones, so this switch
    // affects only the lookups. It lasts to the end of the test, so the null expected from the
    // second model cannot come from a group that is merely hidden.
    const ScopedDisplayOptions everything(kDisplayEverything);
    PPDXGroup* group = withOrphans->GetGroups()->Find("S");
    ASSERT_NE(group, nullptr);
    // Both casts must fail: S becomes a plain group, even though its user name reads "Pane S".
    EXPECT_EQ(dynamic_cast<PPDXScrollPane*>(group), nullptr);
    EXPECT_EQ(dynamic_cast<PPDXRollDown*>(group), nullptr);
    EXPECT_EQ(group->GetParent(), nullptr);
    EXPECT_EQ(group->CFStringUserName()->utf8(), "Pane S");

    auto withoutOrphans = Parse("parent-scroll-pane-missing.ppd", kParseHidden);
    // Here kPPDXErrNoGroup joins the list, because the pending name S was dropped and nothing else
    // made a group.
    EXPECT_EQ(ErrorsOf(*withoutOrphans),
              (std::vector<ErrorEntry>{{kPPDXErrParentMissing, "Q", false},
                                       {kPPDXErrNoGroup, "", false},
                                       {kPPDXErrNoControl, "", false}}));
    EXPECT_EQ(withoutOrphans->GetGroups()->Find("S"), nullptr);
}

TEST_F(KZOPPDHierarchyTest, GroupLineNamingADeclaredOnlyGroupMakesAPlainGroupAtOnce) {
    auto model = Parse("group-line-declared-only.ppd");
    // There is no kPPDXErrNoGroup in this list, so G already counted as a group when the summary
    // errors were made. The control is reported as outside a roll-down because a plain group
    // cannot take it, and its parent stays null below.
    EXPECT_EQ(ErrorsOf(*model),
              (std::vector<ErrorEntry>{{kPPDXErrOutsideRollDown, "*KZDuplex", false},
                                       {kPPDXErrNoControl, "", false}}));
    const ScopedDisplayOptions everything(kDisplayEverything);
    PPDXGroup* group = model->GetGroups()->Find("G");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(dynamic_cast<PPDXRollDown*>(group), nullptr);
    PPDXControl* control = model->GetControls()->Find("*KZDuplex");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetParent(), nullptr);
}

// Lines of the hierarchy that go wrong, each in a PPD of its own (written by
// the test: the cases differ in one line).
struct HierarchyCase {
    // Serves as the file name of the PPD and, with hyphens turned into underscores, as the test
    // name, so it must be unique in the table.
    const char* name;
    // Raw PPD text put right after the header lines. Nothing is added to it, so each line has to
    // bring its own line end.
    const char* lines;
    _PARSE_OPTIONS_ options;
    // Compared as a whole, so the order and the number of the errors matter. The three summary
    // codes that the test removes must not be listed here.
    std::vector<ErrorEntry> errors;
    std::vector<std::string> pages;
    std::vector<std::string> groups; // in model order, every group
};

// WithParamInterface adds only the parameter, since the test base already comes from
// ParsedModelTest; TestWithParam would bring in a second one.
class HierarchyLinesTest : public ParsedModelTest,
                           public ::testing::WithParamInterface<HierarchyCase> {};

TEST_P(HierarchyLinesTest, ReportsAndBuildsAsDeclared) {
    const HierarchyCase& c = GetParam();
    TemporaryFolder folder("hierarchy");
    const std::string path = folder.Write(
        std::string(c.name) + ".ppd",
        std::string(
            "*PPD-Adobe: \"4.3\"\n*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n") +
            c.lines);
    // Built directly because Parse looks names up among the fixtures, while this file lies in the
    // temporary folder. The display options are still kDisplayDefault, set by the fixture's
    // member.
    KZOPPD model(path, c.options);
    std::vector<ErrorEntry> errors = ErrorsOf(model);
    // The summary errors of an empty model say nothing about these lines.
    std::erase_if(errors, [](const ErrorEntry& e) {
        // These are dropped by code alone, so a case without pages, groups or controls does not
        // have to repeat them.
        return e.code == kPPDXErrNoPropertyPage || e.code == kPPDXErrNoGroup ||
               e.code == kPPDXErrNoControl;
    });
    EXPECT_EQ(errors, c.errors);

    std::vector<std::string> pages, groups;
    for (PPDXProperty* p : model.GetProperties()->All())
        pages.emplace_back(p->Keyword());
    for (PPDXGroup* g : model.GetGroups()->All())
        groups.emplace_back(g->Keyword());
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(groups, c.groups);
}

// Some cases explain each other. The same hidden page line gives no page under kParseOrphans and
// page P under kParseHidden, without an error either way. In "rolldown-parent-not-a-pane" the page
// P exists, yet it is reported as a missing parent because a roll-down needs a pane, and R is
// still kept as a group. In "group-name-taken" S is already in use, so the second name line is a
// duplicate and one S remains. A parent line for a child that was never declared is passed over
// without an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, HierarchyLinesTest,
    ::testing::Values(
        HierarchyCase{"second-page",
                      "*%KZOPropPage P/First: \"True\"\n*%KZOPropPage P/Second: \"True\"\n",
                      kParseEverything,
                      {{kPPDXErrDuplicate, "", false}},
                      {"P"},
                      {}},
        HierarchyCase{"page-without-name",
                      "*%KZOPropPage /Nameless: \"True\"\n",
                      kParseEverything,
                      {{kPPDXErrPropPageName, "", false}},
                      {},
                      {}},
        HierarchyCase{
            "hidden-page", "*%KZOPropPage P/Hidden: \"Prop\"\n", kParseOrphans, {}, {}, {}},
        HierarchyCase{"hidden-page-parsed",
                      "*%KZOPropPage P/Hidden: \"Prop\"\n",
                      kParseHidden,
                      {},
                      {"P"},
                      {}},
        HierarchyCase{"group-name-without-name",
                      "*%KZOGroupName /X: \"True\"\n",
                      kParseEverything,
                      {{kPPDXErrGroupName, "", false}},
                      {},
                      {}},
        HierarchyCase{"group-name-taken",
                      "*%KZOPropPage P/P: \"True\"\n*%KZOGroupName S/S: \"True\"\n"
                      "*%KZOParent S/P: \"Scrollpane|True\"\n*%KZOGroupName S/Again: \"True\"\n",
                      kParseEverything,
                      {{kPPDXErrDuplicate, "S", false}},
                      {"P"},
                      {"S"}},
        HierarchyCase{"parent-without-names",
                      "*%KZOParent\n*%KZOParent S\n",
                      kParseEverything,
                      {{kPPDXErrParentLine, "", false}, {kPPDXErrParentLine, "S", false}},
                      {},
                      {}},
        HierarchyCase{"rolldown-parent-not-a-pane",
                      "*%KZOPropPage P/P: \"True\"\n*%KZOGroupName R/R: \"True\"\n"
                      "*%KZOParent R/P: \"Rolldown|True\"\n",
                      kParseEverything,
                      {{kPPDXErrParentMissing, "P", false}},
                      {"P"},
                      {"R"}},
        HierarchyCase{"parent-of-undeclared-child",
                      "*%KZOPropPage P/P: \"True\"\n"
                      "*%KZOParent S/P: \"Scrollpane|True\"\n",
                      kParseEverything,
                      {},
                      {"P"},
                      {}},
        HierarchyCase{"hidden-parent-line-not-parsed",
                      "*%KZOPropPage P/P: \"True\"\n*%KZOGroupName S/S: \"True\"\n"
                      "*%KZOParent S/P: \"Scrollpane\"\n",
                      kParseOrphans,
                      {},
                      {"P"},
                      {"S"}}),
    [](const ::testing::TestParamInfo<HierarchyCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "hidden-page"
        // becomes "hidden_page". Two names that differ only in that character would collide.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace

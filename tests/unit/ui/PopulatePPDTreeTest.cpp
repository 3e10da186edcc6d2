// The shortcut tree built from a model and the printer's saved list, without a
// window.

#include "ui/PopulatePPDTree.h"

#include "PanelHost.h"
#include "ShortcutKeywords.h"
#include "TemporaryFolder.h"

#include "ui/PPDTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PopulatePPDTreeTest : public ::testing::Test, public PanelJobData {
protected:
    void Populate(const std::string& ppd = SamplePPDPath()) {
        PanelHostSetup setup;
        setup.ppd = ppd;
        MakeJobData(setup);
        PopulatePPDTree(mTree, Model(), JobData(), platform::String::fromUtf8("Other"));
    }

    // "name: keyword keyword ..." for each group, in order.
    std::vector<std::string> Groups() const {
        std::vector<std::string> groups;
        for (const PPDTreeGroup& group : mTree.Groups()) {
            std::string line = group.mDisplayName ? group.mDisplayName->utf8() : "<null>";
            line += ":";
            for (const PPDTreeItem& item : group.mItems)
                line += " " + item.mKeyword;
            groups.push_back(line);
        }
        return groups;
    }

    // Every shortcut's id names the tree item of its own control.
    void ExpectIdsNameTheirOwnItems() const {
        for (const PPDTreeShortcut& shortcut : mTree.Shortcuts()) {
            EXPECT_NE(shortcut.mTreeItemId, 0) << shortcut.mKeyword;
            EXPECT_EQ(mTree.KeywordOfId(shortcut.mTreeItemId), shortcut.mKeyword)
                << "id " << shortcut.mTreeItemId;
        }
    }

    PPDTree mTree;
};

// The sample printer's scroll panes and its expert-colour group hold nothing the
// panel may show; the ids are given once they are gone.
TEST_F(PopulatePPDTreeTest, SamplePrinterGroupsHoldTheirShowableChoicesAndSwitches) {
    Populate();
    EXPECT_EQ(Groups(), (std::vector<std::string>{
                            "Paper: *PageSize *KZPrintSize *InputSlot *MediaType",
                            "Finishing: *KZDuplex *KZSort *Collate *KZStaple *KZCoverSheets",
                            "Layout: *KZOrientation",
                            "Job Notes: *KZDestination",
                            "Colour Mode: *KZColorMode",
                        }));
    // The model's shortcut list offers its choices only.
    EXPECT_EQ(ShortcutKeywords(mTree),
              (std::vector<std::string>{"*KZDuplex", "*KZSort", "*KZStaple", "*MediaType",
                                        "*KZColorMode"}));
    ExpectIdsNameTheirOwnItems();
    EXPECT_EQ(mTree.Shortcuts()[0].mTreeItemId, 200);
    EXPECT_EQ(mTree.DisplayNameOfId(200)->utf8(), "Two-Sided Printing");
}

// The first group shown and the first control shown are offered like the rest.
TEST_F(PopulatePPDTreeTest, FirstGroupAndFirstControlAreOffered) {
    Populate(FixturePath("shortcut-tree.ppd"));
    ASSERT_FALSE(Groups().empty());
    EXPECT_EQ(Groups().front(), "First Group: *KZFirst *KZFirstSwitch");
}

// Two-way twins, colour-expert options, options the driver's interface does
// not show, installed options, booklets, pages per sheet and ranges are never
// offered; the two groups left without a control are both gone.
TEST_F(PopulatePPDTreeTest, OptionsThePanelNeverShowsAreNotInTheTree) {
    Populate(FixturePath("shortcut-tree.ppd"));
    EXPECT_EQ(Groups(), (std::vector<std::string>{
                            "First Group: *KZFirst *KZFirstSwitch",
                            "Finishing: *KZDuplex *KZSort",
                            "More Options: *KZOpt1 *KZOpt2 *KZOpt3 *KZOpt4 *KZOpt5 *KZOpt6 "
                            "*KZOpt7 *KZOpt8",
                        }));
    EXPECT_EQ(mTree.ShortcutCount(), 10);
    ExpectIdsNameTheirOwnItems();
}

struct ValidCase {
    const char* keyword;
    bool valid;
};

class BasicPanelControlTest : public PopulatePPDTreeTest,
                              public ::testing::WithParamInterface<ValidCase> {};

TEST_P(BasicPanelControlTest, OnlyOptionsThePanelMayShowAreValid) {
    MakeJobData(PanelHostSetup{FixturePath("shortcut-tree.ppd")});
    const PPDXControl* control = Control(GetParam().keyword);
    ASSERT_NE(control, nullptr) << GetParam().keyword;
    EXPECT_EQ(PDEData::IsValidBasicPanelControl(control), GetParam().valid) << GetParam().keyword;
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, BasicPanelControlTest,
    ::testing::Values(ValidCase{"*KZDuplex", true}, ValidCase{"*KZFirstSwitch", true},
                      ValidCase{"*KZScale", true}, // any kind: CreateBasicPanel leaves it a row
                      ValidCase{"*KZOutProfileBidi", false}, ValidCase{"*KZSimulation", false},
                      ValidCase{"*KZPureBlack", false}, ValidCase{"*KZServerTray", false},
                      ValidCase{"*KZFinisherUnit", false}, ValidCase{"*KZRIPBooklet", false},
                      ValidCase{"*KZNUpOption", false}));

TEST(BasicPanelControlNullTest, NoControlIsNotValid) {
    EXPECT_FALSE(PDEData::IsValidBasicPanelControl(nullptr));
}

// The printer's saved list replaces the model's shortcuts; what the model lacks,
// what the panel may not show, and what is no ASCII keyword of 63 characters are
// dropped. A range of the list has no node of its own and goes into the last
// group, so the customize dialog shows it and OK keeps it.
TEST_F(PopulatePPDTreeTest, SavedListReplacesTheModelsShortcutsAndKeepsWhatHasNoNode) {
    StoreAddressRecord("Sample");
    StoreShortcuts("Sample", {"*KZSort", "*KZMissing", "*KZOutProfileBidi", "*KZScale",
                              "*KZ\xC3\xA9", std::string(64, 'K'), "*KZDuplex"});
    Populate();
    EXPECT_EQ(ShortcutKeywords(mTree),
              (std::vector<std::string>{"*KZSort", "*KZScale", "*KZDuplex"}));
    ExpectIdsNameTheirOwnItems();
    ASSERT_FALSE(Groups().empty());
    EXPECT_EQ(Groups().back(), "Other: *KZScale");
}

TEST_F(PopulatePPDTreeTest, EmptySavedListKeepsTheModelsShortcuts) {
    StoreAddressRecord("Sample");
    StoreShortcuts("Sample", {});
    Populate();
    EXPECT_EQ(mTree.ShortcutCount(), 5);
}

TEST_F(PopulatePPDTreeTest, SavedListOfAnotherPrinterIsNotRead) {
    StoreAddressRecord("Other");
    StoreShortcuts("Other", {"*KZSort"});
    Populate();
    EXPECT_EQ(mTree.ShortcutCount(), 5);
}

// A group may hold more controls than thirty; beyond the hundred the ids can
// tell apart, the rest are left out.
TEST_F(PopulatePPDTreeTest, LargeGroupsKeepTheirControlsUpToAHundred) {
    std::string ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageVersion: English\n"
                      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"KZOBIG.PPD\"\n"
                      "*ModelName: \"KZO Big\"\n*NickName: \"KZO Big\"\n"
                      "*%KZOPropPage FPMain/Main: \"True\"\n"
                      "*%KZOGroupName FPPane/Pane: \"True\"\n"
                      "*%KZOGroupName FPForty/Forty: \"True\"\n"
                      "*%KZOGroupName FPMany/Many: \"True\"\n"
                      "*%KZOParent FPPane/FPMain: \"Scrollpane|True\"\n"
                      "*%KZOParent FPForty/FPPane: \"Rolldown|True\"\n"
                      "*%KZOParent FPMany/FPPane: \"Rolldown|True\"\n";
    auto option = [&ppd](int n, const char* group) {
        const std::string key = "*KZOpt" + std::to_string(n);
        ppd += "*%KZOFlags " + key + "\n*%KZOGroup " + key + " " + group + "\n*OpenUI " + key +
               "/Option " + std::to_string(n) + ": PickOne\n*Default" + key.substr(1) + ": A\n" +
               key + " A/A: \"\"\n" + key + " B/B: \"\"\n*CloseUI: " + key + "\n";
    };
    for (int n = 0; n < 40; ++n)
        option(n, "FPForty");
    for (int n = 40; n < 160; ++n)
        option(n, "FPMany");
    TemporaryFolder folder("kzo-big-ppd");
    Populate(folder.Write("big.ppd", ppd));
    ASSERT_EQ(mTree.GroupCount(), 2);
    EXPECT_EQ(mTree.Groups()[0].ChildCount(), 40);
    EXPECT_EQ(mTree.Groups()[1].ChildCount(), PPDTree::kMaxItemsPerGroup);
    EXPECT_EQ(mTree.Groups()[1].mItems.back().mKeyword, "*KZOpt139");
}

} // namespace

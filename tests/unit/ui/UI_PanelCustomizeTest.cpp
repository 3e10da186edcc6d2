// The customize dialog driven through the toolkit's input: the tree of groups,
// the shortcut list, and what OK and Cancel leave in the panel and in the user's
// printer address list (read back from the file).

#include "PanelTestSupport.h"
#include "ShortcutKeywords.h"

#include <filesystem>

namespace panel_test {
namespace {

namespace fs = std::filesystem;

using Ids = std::vector<platform::ItemId>;

class CustomizeTest : public PanelTest {
protected:
    // The customize dialog opened by the Customize button.
    platform::Window& Open() {
        EXPECT_EQ(platform::clickControl(Window(), UI_Panel::kCustomizeButtonId), 0);
        EXPECT_TRUE(Panel().CustomizeWindow());
        return *Panel().CustomizeWindow();
    }

    platform::ListView& List(platform::ControlId id) {
        return *Panel().CustomizeWindow()->findControl(id)->listView();
    }
    platform::ListView& TreeList() { return List(UI_Panel::kTreeListId); }
    platform::ListView& Shortcuts() { return List(UI_Panel::kShortcutListId); }

    // The rows of a list, top to bottom.
    static Ids Order(platform::ListView& list) { return list.displayOrder(); }

    // A row's text, as the list asks the panel for it.
    static std::string Text(platform::ListView& list, platform::ItemId id) {
        platform::ItemData data;
        const platform::PropertyId column = list.control().id() == UI_Panel::kTreeListId
                                                ? UI_Panel::kTreeColumn
                                                : UI_Panel::kShortcutColumn;
        EXPECT_EQ(list.callbacks().itemData(list.control(), id, column, data, false), 0);
        return Utf8(data.text());
    }
    std::vector<std::string> Texts(platform::ListView& list) {
        std::vector<std::string> texts;
        for (platform::ItemId id : Order(list))
            texts.push_back(Text(list, id));
        return texts;
    }

    bool Enabled(platform::ControlId id) {
        return Panel().CustomizeWindow()->findControl(id)->isEnabled();
    }
    int Click(platform::ControlId id) {
        return platform::clickControl(*Panel().CustomizeWindow(), id);
    }
    int Select(platform::ControlId list, platform::ItemId item) {
        return platform::selectListRow(*Panel().CustomizeWindow(), list, item);
    }
};

const std::vector<std::string> kSampleShortcuts = {"*KZDuplex", "*KZSort", "*KZStaple",
                                                   "*MediaType", "*KZColorMode"};

TEST_F(CustomizeTest, ListsAreEditedByTheButtonsAndCancelKeepsTheShortcuts) {
    PanelHost::StoreAddressRecord("Sample");
    Shown();
    platform::Window& dialog = Open();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Utf8(dialog.title()), "Customize Shortcuts");
    EXPECT_EQ(Texts(TreeList()), (std::vector<std::string>{"Paper", "Finishing", "Layout",
                                                           "Job Notes", "Colour Mode"}));
    EXPECT_EQ(Order(Shortcuts()), (Ids{200, 201, 203, 103, 500}));
    EXPECT_EQ(Texts(Shortcuts()),
              (std::vector<std::string>{"Two-Sided Printing", "Output Order", "Staple",
                                        "Media Type", "Colour Mode"}));
    EXPECT_FALSE(Enabled(UI_Panel::kAddButtonId));
    EXPECT_FALSE(Enabled(UI_Panel::kRemoveButtonId));

    // Selecting in one list clears the other's selection and sets the buttons.
    ASSERT_EQ(Select(UI_Panel::kTreeListId, 3), 0);
    EXPECT_TRUE(Enabled(UI_Panel::kAddButtonId));
    EXPECT_FALSE(Enabled(UI_Panel::kRemoveButtonId));
    ASSERT_EQ(Select(UI_Panel::kShortcutListId, 201), 0);
    EXPECT_FALSE(Enabled(UI_Panel::kAddButtonId));
    EXPECT_TRUE(Enabled(UI_Panel::kRemoveButtonId));
    EXPECT_TRUE(TreeList().selectedItems().empty());
    ASSERT_EQ(Select(UI_Panel::kTreeListId, 2), 0);
    EXPECT_TRUE(Shortcuts().selectedItems().empty());

    // A group adds each of its controls not listed yet; an opened group's
    // control adds itself.
    ASSERT_EQ(Click(UI_Panel::kAddButtonId), 0);
    EXPECT_EQ(Order(Shortcuts()), (Ids{200, 201, 203, 103, 500, 202, 204}));
    ASSERT_EQ(platform::openListContainer(dialog, UI_Panel::kTreeListId, 3), 0);
    EXPECT_EQ(Text(TreeList(), 300), "Rotate 180°");
    ASSERT_EQ(Select(UI_Panel::kTreeListId, 300), 0);
    Click(UI_Panel::kAddButtonId);
    EXPECT_EQ(Order(Shortcuts()).back(), 300u);

    Select(UI_Panel::kShortcutListId, 103);
    ASSERT_EQ(Click(UI_Panel::kRemoveButtonId), 0);
    EXPECT_EQ(Order(Shortcuts()), (Ids{200, 201, 203, 500, 202, 204, 300}));

    // Moving stops at the ends.
    Select(UI_Panel::kShortcutListId, 200);
    Click(UI_Panel::kMoveUpButtonId);
    EXPECT_EQ(Order(Shortcuts()).front(), 200u);
    Select(UI_Panel::kShortcutListId, 300);
    Click(UI_Panel::kMoveDownButtonId);
    EXPECT_EQ(Order(Shortcuts()).back(), 300u);
    Click(UI_Panel::kMoveUpButtonId);
    EXPECT_EQ(Order(Shortcuts()), (Ids{200, 201, 203, 500, 202, 300, 204}));
    EXPECT_EQ(Shortcuts().selectedItems(), (Ids{300})) << "the moved shortcut stays selected";
    Snapshot(dialog, "customize-dialog");

    // The lists refuse edits of their rows.
    platform::ItemData data;
    EXPECT_EQ(UI_Panel::MyDataBrowserItemDataCallback(TreeList().control(), 1,
                                                      UI_Panel::kTreeColumn, data, true),
              UI_Panel::kListValueNotSettable);

    ASSERT_EQ(Click(platform::makeControlId("canc", 0)), 0);
    EXPECT_FALSE(Panel().CustomizeWindow());
    EXPECT_EQ(platform::findWindow(UI_Panel::kCustomizeWindowName), nullptr);
    EXPECT_EQ(ShortcutKeywords(Tree), kSampleShortcuts);
    EXPECT_EQ(PanelHost::SavedShortcuts("Sample"), std::nullopt) << "nothing saved";
    EXPECT_EQ(Titles().front(), "Two-Sided Printing: ");
}

// OK saves the new order for the printer and the rows show it from the first.
TEST_F(CustomizeTest, OkSavesTheNewOrderAndTheRowsShowItFromTheFirst) {
    PanelHost::StoreAddressRecord("Sample");
    Shown(PanelHostSetup{FixturePath("shortcut-tree.ppd")});
    platform::clickControl(Window(), UI_Panel::kScrollBarId, platform::kControlPartPageDown);
    ASSERT_EQ(Panel().ControlOffset(), 2);

    platform::Window& dialog = Open();
    EXPECT_EQ(Texts(TreeList()).front(), "First Group");
    Select(UI_Panel::kShortcutListId, 201); // Output Order
    Click(UI_Panel::kMoveUpButtonId);
    platform::openListContainer(dialog, UI_Panel::kTreeListId, 1);
    Select(UI_Panel::kTreeListId, 101); // First Switch
    Click(UI_Panel::kAddButtonId);
    for (platform::ItemId option = 302; option <= 307; ++option) {
        Select(UI_Panel::kShortcutListId, option);
        Click(UI_Panel::kRemoveButtonId);
    }
    ASSERT_EQ(Click(platform::makeControlId("ok", 0)), 0);

    EXPECT_FALSE(Panel().CustomizeWindow());
    const std::vector<std::string> chosen = {"*KZSort", "*KZDuplex", "*KZOpt1", "*KZOpt2",
                                             "*KZFirstSwitch"};
    EXPECT_EQ(ShortcutKeywords(Tree), chosen);
    EXPECT_EQ(PanelHost::SavedShortcuts("Sample"), chosen);
    EXPECT_EQ(Panel().ControlOffset(), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "popup Output Order: ", "popup Two-Sided Printing: ", "popup Option 1: ",
                          "popup Option 2: ", "check First Switch"}));
    EXPECT_FALSE(Panel().ScrollBar()->isVisible());

    // The next dialog on the printer reads the list back.
    Host().Build(PanelHostSetup{FixturePath("shortcut-tree.ppd")});
    Host().Show();
    EXPECT_EQ(Titles().front(), "Output Order: ");
}

// A shortcut no group shows (a range of the saved list) is listed in a group of
// its own and kept by OK; a list that cannot be saved is told to the user.
TEST_F(CustomizeTest, ShortcutWithoutAGroupIsKeptAndAFailedSaveIsTold) {
    PanelHost::StoreAddressRecord("Sample");
    PanelHost::StoreShortcuts("Sample", {"*KZSort", "*KZScale"});
    Shown();
    Open();
    EXPECT_EQ(Texts(TreeList()).back(), "Other Shortcuts");
    EXPECT_EQ(Texts(Shortcuts()), (std::vector<std::string>{"Output Order", "Scale (%)"}));
    Click(platform::makeControlId("ok", 0));
    EXPECT_EQ(PanelHost::SavedShortcuts("Sample"),
              (std::vector<std::string>{"*KZSort", "*KZScale"}));

    Open();
    Select(UI_Panel::kShortcutListId, 201);
    Click(UI_Panel::kMoveDownButtonId);
    // The file's place is taken by a folder: the list cannot be written.
    fs::remove(Host().AddressListPath());
    fs::create_directory(Host().AddressListPath());
    std::string told;
    platform::whenWindowShown("Two Line Sheet", [&told](platform::Window& alert) {
        told = Utf8(alert.findControl(platform::makeControlId("alrt", 1))->text());
        platform::clickControl(alert, platform::makeControlId("ok", 0));
    });
    Click(platform::makeControlId("ok", 0));
    EXPECT_EQ(told, "The shortcuts could not be saved for this printer.");
    EXPECT_FALSE(Panel().CustomizeWindow());
    EXPECT_EQ(ShortcutKeywords(Tree), (std::vector<std::string>{"*KZScale", "*KZSort"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"empty", "popup Output Order: "}));
}

} // namespace
} // namespace panel_test

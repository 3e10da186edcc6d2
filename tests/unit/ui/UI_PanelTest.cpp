// The basic panel in a host's pane of 525 x 200 on real windows, driven through
// the toolkit's input calls: its layout, rows, scroll bar, defaults, the paper of
// the dialog and the end of the panel.

#include "PanelTestSupport.h"

#include "pde/KZOWatermarkList.h"

#include "platform/toolkit/EventQueue.h"

#include <filesystem>
#include <sys/stat.h>

namespace panel_test {
namespace {

namespace fs = std::filesystem;

const platform::ControlId kJobProperties = UI_Panel::kJobPropertiesButtonId;
const platform::ControlId kCustomize = UI_Panel::kCustomizeButtonId;
const platform::ControlId kDefaults = UI_Panel::kDefaultsButtonId;
const platform::ControlId kScrollBar = UI_Panel::kScrollBarId;

// The sample printer's PPD without its shortcut lines, in folder.
std::string SampleWithoutShortcuts(const TemporaryFolder& folder) {
    std::string text = FileBytes(SamplePPDPath());
    for (std::size_t at; (at = text.find("*%KZShortcut")) != std::string::npos;)
        text.erase(at, text.find('\n', at) + 1 - at);
    return folder.Write("no-shortcuts.ppd", text);
}

TEST_F(PanelTest, SamplePrinterShowsItsShortcutChoicesInTheHostsPane) {
    UI_Panel& panel = Shown();
    ASSERT_TRUE(panel.IsBuilt());
    EXPECT_TRUE(panel.IsNibBuilt());
    ASSERT_TRUE(panel.Body());
    EXPECT_EQ(panel.Body()->embedder().get(), &Host().Pane());
    const platform::Rect body = panel.Body()->bounds();
    const platform::Rect pane = Host().Pane().bounds();
    EXPECT_EQ(body.top, pane.top) << "at the pane's origin";
    EXPECT_EQ(body.left, pane.left) << "at the pane's origin";
    EXPECT_EQ(body.width(), pane.width());
    // The pane grew to hold the address strip below the body.
    ASSERT_NE(panel.AddressPanel(), nullptr);
    EXPECT_EQ(pane.bottom, panel.AddressPlaceholder().bottom);
    EXPECT_GT(panel.AddressPlaceholder().top, body.top + body.height() - 1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Two-Sided Printing: ", "Output Order: ",
                                                  "Staple: ", "Media Type: ", "Colour Mode: "}));
    EXPECT_EQ(PopupText(0), "Off");
    EXPECT_FALSE(panel.ScrollBar()->isVisible()) << "five shortcuts fit";
    EXPECT_EQ(Utf8(Window().findControl(kJobProperties)->title()), "Job Properties…");
    EXPECT_EQ(Utf8(Window().findControl(kCustomize)->title()), "Customize…");
    EXPECT_EQ(Utf8(Window().findControl(kDefaults)->title()), "Defaults");
    // Every control of the body lies within the pane of 525 x 200.
    for (const platform::ControlRef& control : panel.Body()->embeddedControls()) {
        const platform::Rect inside =
            platform::intersectRect(control->bounds(), Host().Pane().bounds());
        EXPECT_EQ(inside, control->bounds()) << platform::controlIdText(control->id());
    }
    Snapshot(Window(), "panel-sample-printer");

    Panel().Hide();
    EXPECT_FALSE(panel.Body()->isVisible());
    Host().Show();
    EXPECT_TRUE(panel.Body()->isVisible());
    Host().DestroyPanel();
    EXPECT_TRUE(Host().Pane().embeddedControls().empty()) << "the body goes with the panel";
}

// The job data's defaults: the copies of the print dialog, none from the
// application yet, the watermarks (a printer without saved ones gets the five
// defaults).
TEST_F(PanelTest, ConstructionSetsTheJobDatasCopiesAndWatermarks) {
    PanelHostSetup setup;
    setup.copies = 3;
    UI_Panel& panel = Host().Build(setup);
    ASSERT_TRUE(panel.IsBuilt());
    EXPECT_EQ(Host().JobData().GetCopies(), 3);
    EXPECT_EQ(Host().JobData().GetJPCopies(), -1);
    EXPECT_EQ(Host().JobData().GetWatermarkList().GetCount(), 5); // the five slots, filled
    EXPECT_EQ(UI_Panel::EventPanel(), &panel);
    EXPECT_EQ(gUiPanel, &panel);
    Host().DestroyPanel();
    EXPECT_EQ(UI_Panel::EventPanel(), nullptr);
    EXPECT_EQ(gUiPanel, nullptr);
}

TEST_F(PanelTest, ModelWithoutShortcutsShowsTheFixedRowsInOrder) {
    TemporaryFolder folder("kzo-panel-ppd");
    PanelHostSetup setup;
    setup.ppd = SampleWithoutShortcuts(folder);
    UI_Panel& panel = Shown(setup);
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{"Two-Sided Printing: ", "Booklet: ", "Output Order: "}));
    EXPECT_FALSE(panel.ScrollBar()->isVisible());
    // Without a model the fixed rows have no picture and grey nothing.
    EXPECT_EQ(panel.PopupRow(0)->Icon(), nullptr);
    EXPECT_FALSE(Window().findControl(Id("Bitm", 2000))->isVisible());

    // A saved list of the printer is shown alone, from the first row.
    PanelHost::StoreAddressRecord("Sample");
    PanelHost::StoreShortcuts("Sample", {"*MediaType"});
    Host().Build(setup);
    Host().Show();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Media Type: "}));
}

// Ten shortcuts on a large screen: eight rows, and a scroll bar whose page down
// shows shortcuts 2 to 9.
TEST_F(PanelTest, TenShortcutsScrollTwoRowsFurther) {
    UI_Panel& panel = Shown(PanelHostSetup{FixturePath("shortcut-tree.ppd")});
    const std::vector<std::string> first = Titles();
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first.front(), "Two-Sided Printing: ");
    EXPECT_EQ(first.back(), "Option 6: ");
    const platform::ControlRef scroll = panel.ScrollBar();
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(scroll->maximum(), 2);

    ASSERT_EQ(platform::clickControl(Window(), kScrollBar, platform::kControlPartPageDown), 0);
    EXPECT_EQ(scroll->value(), 2);
    EXPECT_EQ(panel.ControlOffset(), 2);
    EXPECT_EQ(Titles().front(), "Option 1: ");
    EXPECT_EQ(Titles().back(), "Option 8: ");

    // At the end the down arrow does nothing; one up arrow goes back one row,
    // however often the pane was shown and hidden before.
    platform::clickControl(Window(), kScrollBar, platform::kControlPartDownArrow);
    EXPECT_EQ(scroll->value(), 2);
    Panel().Hide();
    Host().Show();
    Panel().Hide();
    Host().Show();
    platform::clickControl(Window(), kScrollBar, platform::kControlPartUpArrow);
    EXPECT_EQ(scroll->value(), 1);
    EXPECT_EQ(Titles().front(), "Output Order: ");
    ASSERT_EQ(platform::dragScrollThumb(Window(), kScrollBar, 0), 0);
    EXPECT_EQ(panel.ControlOffset(), 0);
    EXPECT_EQ(Titles().front(), "Two-Sided Printing: ");
}

// A panel made after one that was scrolled starts at its first row, also when
// the new list is shorter than the old offset.
TEST_F(PanelTest, NewPanelStartsAtTheFirstRowWhateverTheLastOneShowed) {
    PanelHost::StoreAddressRecord("Sample");
    std::vector<std::string> many;
    for (int i = 1; i <= 8; ++i)
        many.push_back("*KZOpt" + std::to_string(i));
    for (const char* more : {"*KZDuplex", "*KZSort", "*KZFirst", "*KZFirstSwitch"})
        many.push_back(more);
    PanelHost::StoreShortcuts("Sample", many);
    UI_Panel& panel = Shown(PanelHostSetup{FixturePath("shortcut-tree.ppd")});
    ASSERT_EQ(panel.ScrollBar()->maximum(), 4);
    platform::clickControl(Window(), kScrollBar, platform::kControlPartPageDown);
    ASSERT_EQ(panel.ControlOffset(), 4);

    // The next dialog's list is shorter than the old offset.
    PanelHost::StoreShortcuts("Sample", {"*KZSort", "*KZDuplex"});
    Host().JobData().ResetCalvexPrinterList();
    UI_Panel& next = Host().Rebuild();
    Host().Show();
    EXPECT_EQ(next.ControlOffset(), 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Output Order: ", "Two-Sided Printing: "}));
    EXPECT_EQ(next.ScrollBar()->value(), 0);
}

// Five shortcuts on a small screen: four rows and page steps of two; at offset
// 2 the fourth row stays empty. The buttons move up once for the body.
TEST_F(PanelTest, FiveShortcutsOnASmallScreenShowFourRows) {
    const platform::ScopedScreenBounds small(platform::makeRect(0, 0, 1280, 800));
    PanelHost::StoreAddressRecord("Sample");
    PanelHost::StoreShortcuts("Sample",
                              {"*KZDuplex", "*KZSort", "*KZStaple", "*MediaType", "*KZColorMode"});
    UI_Panel& panel = Host().Build();
    const platform::Rect button = Window().findControl(kJobProperties)->bounds();
    const platform::Rect frame = Window().findControl(UI_Panel::kRowsFrameId)->bounds();
    Host().Show();
    EXPECT_TRUE(panel.IsSmallScreen());
    EXPECT_EQ(panel.PageStep(), 2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{
                            "Two-Sided Printing: ", "Output Order: ", "Staple: ", "Media Type: "}));
    EXPECT_EQ(panel.ScrollBar()->maximum(), 2);
    EXPECT_EQ(Window().findControl(kJobProperties)->bounds(),
              platform::offsetRect(button, 0, -UI_Panel::kSmallScreenShift));
    EXPECT_EQ(Window().findControl(UI_Panel::kRowsFrameId)->bounds().bottom,
              frame.bottom - UI_Panel::kSmallScreenShift);
    EXPECT_EQ(panel.AddressPlaceholder().top,
              Host().Pane().bounds().top + 202 - UI_Panel::kSmallScreenShift);

    platform::clickControl(Window(), kScrollBar, platform::kControlPartPageDown);
    EXPECT_EQ(panel.ControlOffset(), 2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Staple: ", "Media Type: ", "Colour Mode: "}));

    // Shown again, and rebuilt as a re-initialising sync does: the layout change
    // is made once for each body.
    Panel().Hide();
    Host().Show();
    EXPECT_EQ(Window().findControl(kJobProperties)->bounds(),
              platform::offsetRect(button, 0, -UI_Panel::kSmallScreenShift));
    Host().JobData().mReinitialized = true;
    Host().Rebuild();
    Host().Show();
    EXPECT_EQ(Window().findControl(kJobProperties)->bounds(),
              platform::offsetRect(button, 0, -UI_Panel::kSmallScreenShift));
}

// The page size is shown disabled; a range or a job note leaves its row empty
// and the next shortcut takes the row after it.
TEST_F(PanelTest, PageSizeRowIsDisabledAndOtherKindsLeaveTheirRowEmpty) {
    PanelHost::StoreAddressRecord("Sample");
    PanelHost::StoreShortcuts("Sample", {"*PageSize", "*KZScale", "*Notes1", "*KZSort"});
    UI_Panel& panel = Shown();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"popup Page Size: ", "empty", "empty",
                                                "popup Output Order: "}));
    EXPECT_FALSE(panel.PopupRow(0)->Popup()->isEnabled());
    EXPECT_FALSE(panel.PopupRow(0)->Title()->isEnabled());
    EXPECT_TRUE(panel.PopupRow(3)->Popup()->isEnabled());
    EXPECT_EQ(platform::pickPopupItem(Window(), Id("Cntl", 2000), 2), platform::kInputRefused);
}

// The dialog's paper against the model's page sizes.
TEST_F(PanelTest, DialogPaperSelectsThePageSizeOrBecomesTheCustomPrintSize) {
    struct PaperCase {
        const char* paper;
        std::optional<platform::PaperRect> rect;
        const char* pageSize;
        bool notInPPD;
        const char* customSize; // null: no custom size
    };
    const PaperCase cases[] = {
        {"A3", platform::PaperRect{0, 0, 1191, 842}, "A3", false, nullptr},
        {"US Letter", platform::PaperRect{0, 0, 792, 612}, "Letter", false, nullptr},
        {"us legal", platform::PaperRect{0, 0, 1008, 612}, "Legal", false, nullptr},
        {"Postcard", platform::PaperRect{-18, -18, 402, 265}, "Letter", true,
         "283.000000 420.000000"},
        // The size is the rectangle's extent, wherever its origin lies.
        {"Postcard", platform::PaperRect{10, 10, 430, 293}, "Letter", true,
         "283.000000 420.000000"},
        // No rectangle to take a size from: the page size stays the PPD's.
        {"Postcard", std::nullopt, "A4", false, nullptr},
    };
    for (const PaperCase& c : cases) {
        SCOPED_TRACE(c.paper);
        PanelHostSetup setup;
        setup.paperName = c.paper;
        setup.paperRect = c.rect;
        UI_Panel& panel = Host().Build(setup);
        EXPECT_EQ(Host().Value("*PageSize"), c.pageSize);
        EXPECT_EQ(Host().JobData().mPaperNotInPPD, c.notInPPD);
        if (c.customSize == nullptr) {
            EXPECT_FALSE(panel.PaperName());
            EXPECT_EQ(Host().Value("*KZPrintSize"), "SameAsPageSize");
            continue;
        }
        EXPECT_EQ(Utf8(panel.PaperName()), c.paper);
        EXPECT_EQ(Utf8(panel.CustomPageSizeValue()), c.customSize);
        EXPECT_EQ(Host().Value("*CustomPrintSize"), c.customSize);
        EXPECT_EQ(Host().Value("*KZPrintSize"), "CustomPrintSize");
        // The first page size shows the paper's name and is the one selected.
        const auto* pageSize = Host().Model().GetControls()->LookupPopup("*PageSize");
        EXPECT_EQ(pageSize->GetValue(), 1);
        EXPECT_EQ(Utf8(pageSize->Items()[0].mTranslation), c.paper);
    }

    // Values restored from the ticket (or a rebuilt dialog) keep their page size.
    PanelHostSetup restored;
    restored.paperName = "US Letter";
    restored.valuesRestored = true;
    Host().Build(restored);
    EXPECT_EQ(Host().Value("*PageSize"), "A4");

    // A print size other than the page size follows the page size.
    Host().SetValue("*KZPrintSize", "A3");
    Host().Panel().SetKZPrintSizeToDocumentSize();
    EXPECT_EQ(Host().Value("*KZPrintSize"), "A4");
    Host().SetValue("*KZPrintSize", "SameAsPageSize");
    Host().Panel().SetKZPrintSizeToDocumentSize();
    EXPECT_EQ(Host().Value("*KZPrintSize"), "SameAsPageSize");
}

// A paper the user chooses in the host's dialog after the panel was built goes
// into the model at the commit, also over restored values; without a change the
// commit leaves the page size as it is (another program may have set it).
TEST_F(PanelTest, PaperChangedInTheDialogIsMatchedAtTheCommit) {
    PanelHostSetup setup;
    setup.valuesRestored = true;
    UI_Panel& panel = Host().Build(setup);
    const auto* pageSize = Host().Model().GetControls()->LookupPopup("*PageSize");
    const std::string firstName = Utf8(pageSize->Items()[0].mTranslation);
    auto dialogPaper = [this](const char* name, platform::PaperRect rect) {
        platform::HostPrintSetup host;
        host.paperName = name;
        host.paperRect = rect;
        platform::fillHostItems(
            Host().Session(), "com.kzo.test-host", host,
            platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind)));
    };

    Host().SetValue("*PageSize", "A3");
    panel.CommitUserChanges();
    EXPECT_EQ(Host().Value("*PageSize"), "A3") << "the paper did not change";

    dialogPaper("Postcard", {-18, -18, 402, 265});
    panel.CommitUserChanges();
    EXPECT_EQ(pageSize->GetValue(), 1);
    EXPECT_EQ(Utf8(pageSize->Items()[0].mTranslation), "Postcard");
    EXPECT_EQ(Host().Value("*KZPrintSize"), "CustomPrintSize");
    EXPECT_TRUE(Host().JobData().mPaperNotInPPD);

    // Back to a paper the model has: the first page size gets its own name again
    // and the custom print size goes.
    dialogPaper("US Letter", {0, 0, 792, 612});
    panel.CommitUserChanges();
    EXPECT_EQ(Host().Value("*PageSize"), "Letter");
    EXPECT_EQ(Utf8(pageSize->Items()[0].mTranslation), firstName);
    EXPECT_EQ(Host().Value("*KZPrintSize"), "SameAsPageSize");
    EXPECT_FALSE(Host().JobData().mPaperNotInPPD);
}

// The defaults button resets the options the user sees; installed options and
// options without a parent keep their values.
TEST_F(PanelTest, DefaultsButtonLeavesInstalledAndParentlessOptionsAlone) {
    Shown();
    Host().SetValue("*KZDuplex", "DuplexTumble");
    Host().SetValue("*MediaType", "Heavy");
    Host().SetValue("*KZFinisherUnit", "FS12");
    Host().SetValue("*KZStaple", "DualLeft");
    Host().Control("*KZStaple")->SetParent(nullptr);
    {
        // Walks that show every control still skip the parentless ones.
        const ScopedDisplayOptions everything(kDisplayEverything);
        ASSERT_EQ(platform::clickControl(Window(), kDefaults), 0);
    }
    EXPECT_EQ(Host().Value("*KZDuplex"), "None");
    EXPECT_EQ(Host().Value("*MediaType"), "Plain");
    EXPECT_EQ(Host().Value("*KZFinisherUnit"), "FS12");
    EXPECT_EQ(Host().Value("*KZStaple"), "DualLeft");
    EXPECT_EQ(PopupText(0), "Off") << "rows rebuilt";
}

// The Job Properties button and command open the application once; while it is
// open both are swallowed.
TEST_F(PanelTest, JobPropertiesRequestsAreSwallowedWhileTheApplicationIsOpen) {
    UI_Panel& panel = Shown();
    std::vector<JP_ACTIONS> opened;
    panel.SetJobPropertiesOpener([&opened](JP_ACTIONS mode) { opened.push_back(mode); });

    ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
    EXPECT_EQ(opened, (std::vector<JP_ACTIONS>{kJPMainUI}));

    gIgnoreButtonEvents = true;
    platform::clickControl(Window(), kJobProperties);
    platform::Event command = platform::Event::command(UI_Panel::kCommandJobProperties);
    EXPECT_EQ(platform::sendEvent(Window(), command), platform::kEventNotHandled);
    EXPECT_EQ(opened.size(), 1u);

    gIgnoreButtonEvents = false;
    platform::sendEvent(Window(), command);
    EXPECT_EQ(opened.size(), 2u);
}

// Only the panel's own controls act: a host control with the same id does not.
TEST_F(PanelTest, HostControlsWithThePanelsIdsDoNothing) {
    Shown();
    for (const platform::ControlId id : {kDefaults, kCustomize, kJobProperties}) {
        platform::ControlRef twin = platform::Control::createPushButton(
            Window(), platform::makeRect(2, 2 + 30 * static_cast<int>(id.id % 10), 16, 16),
            *platform::String::fromUtf8("x"));
        twin->setId(platform::ControlId{platform::fourCharCode("host"), id.id});
    }
    int opened = 0;
    Panel().SetJobPropertiesOpener([&opened](JP_ACTIONS) { ++opened; });
    Host().SetValue("*KZDuplex", "DuplexTumble");
    for (const platform::ControlRef& control : Window().controls())
        if (control->id().signature == platform::fourCharCode("host"))
            platform::clickControl(Window(), control->id());
    EXPECT_EQ(Host().Value("*KZDuplex"), "DuplexTumble");
    EXPECT_FALSE(Panel().CustomizeWindow());
    EXPECT_EQ(opened, 0);
}

// In a window that delivers only clicks the panel tracks them itself: a row's
// check box reaches its widget and the model, the buttons act once.
TEST_F(PanelTest, ClicksOnlyWindowStillSetsARowsCheckBoxAndTheModel) {
    PanelHost::StoreAddressRecord("Sample");
    PanelHost::StoreShortcuts("Sample", {"*KZOrientation", "*KZDuplex"});
    UI_Panel& panel = Shown();
    Window().setClicksOnly(true);
    ASSERT_NE(panel.CheckBoxRow(0), nullptr);
    ASSERT_EQ(Host().Value("*KZOrientation"), "False");

    platform::clickControl(Window(), Id("Cntl", 3000));
    EXPECT_EQ(Window().findControl(Id("Cntl", 3000))->value(), 1);
    EXPECT_EQ(Host().Value("*KZOrientation"), "True");
    platform::clickControl(Window(), Id("Cntl", 3000));
    EXPECT_EQ(Host().Value("*KZOrientation"), "False");

    int opened = 0;
    panel.SetJobPropertiesOpener([&opened](JP_ACTIONS) { ++opened; });
    platform::clickControl(Window(), kJobProperties);
    EXPECT_EQ(opened, 1);
    Host().SetValue("*KZDuplex", "DuplexTumble");
    platform::clickControl(Window(), kDefaults);
    EXPECT_EQ(Host().Value("*KZDuplex"), "None");
    EXPECT_EQ(Host().Value("*KZOrientation"), "False");
}

// The end-to-end request: a choice in the two-sided row changes the model;
// the media row greys the transparency it forbids, saying why, when its menu
// is refreshed; the choice survives ResetUI.
TEST_F(PanelTest, TwoSidedChoiceGreysTheConflictingMediaAndSurvivesResetUI) {
    UI_Panel& panel = Shown();
    ASSERT_EQ(Titles()[0], "Two-Sided Printing: ");
    ASSERT_EQ(Titles()[3], "Media Type: ");
    ASSERT_EQ(platform::pickPopupItem(Window(), Id("Cntl", 2000), 3), 0);
    EXPECT_EQ(Host().Value("*KZDuplex"), "DuplexTumble");
    EXPECT_EQ(PopupText(0), "Short Edge");

    platform::Menu* media = Window().findControl(Id("Cntl", 2003))->menu();
    EXPECT_TRUE(media->isItemEnabled(4)) << "not refreshed yet";
    ASSERT_EQ(platform::clickControl(Window(), Id("Cntl", 2003)), 0);
    EXPECT_EQ(Utf8(media->itemText(4)), "Transparency");
    EXPECT_FALSE(media->isItemEnabled(4));
    EXPECT_EQ(Utf8(media->itemTooltip(4)), "Not available with Two-Sided Printing: Short Edge. "
                                           "Choose Two-Sided Printing: Off to allow it.");
    EXPECT_TRUE(media->isItemEnabled(2));
    EXPECT_EQ(media->itemTooltip(2), nullptr);
    EXPECT_EQ(platform::pickPopupItem(Window(), Id("Cntl", 2003), 4), platform::kMenuItemDisabled);
    EXPECT_EQ(Host().Value("*MediaType"), "Plain");

    EXPECT_EQ(panel.ResetUI(&Host().JobData()), 0);
    EXPECT_EQ(Host().Value("*KZDuplex"), "DuplexTumble");
    EXPECT_EQ(PopupText(0), "Short Edge");
}

// A check box whose other value conflicts is greyed with the reason as its tooltip.
TEST_F(PanelTest, ConflictingCheckBoxIsGreyedWithTheReason) {
    PanelHost::StoreAddressRecord("Sample");
    PanelHost::StoreShortcuts("Sample", {"*MediaType", "*KZMirror", "*KZStaple"});
    UI_Panel& panel = Shown(PanelHostSetup{FixturePath("conflict-forbidding-selections.ppd")});
    ASSERT_EQ(Rows(),
              (std::vector<std::string>{"popup Media Type: ", "check Mirror", "popup Staple: "}));
    ASSERT_EQ(platform::pickPopupItem(Window(), Id("Cntl", 2000), 3), 0);
    ASSERT_EQ(Host().Value("*MediaType"), "Labels");

    // The box learns of the conflict when it is clicked, and stays as it was.
    const platform::ControlRef mirror = Window().findControl(Id("Cntl", 3001));
    platform::clickControl(Window(), Id("Cntl", 3001));
    EXPECT_FALSE(mirror->isEnabled());
    EXPECT_EQ(mirror->value(), 0);
    EXPECT_EQ(Host().Value("*KZMirror"), "False");
    EXPECT_EQ(Utf8(mirror->tooltip()),
              "Not available with Media Type: Labels. Choose Media Type: Plain or Transparency "
              "to allow it.");
    EXPECT_NE(panel.CheckBoxRow(1), nullptr);
    Snapshot(Window(), "panel-conflict-greyed");
}

TEST_F(PanelTest, PanelWithoutAPrinterNameOrAWindowIsNotBuilt) {
    PanelHostSetup noName;
    noName.printer = "";
    EXPECT_FALSE(Host().Build(noName).IsBuilt());

    Host().MakeJobData();
    platform::WindowRef gone;
    platform::Window::create(platform::WindowClass::Document, platform::makeRect(0, 0, 100, 100),
                             gone);
    platform::ControlRef pane =
        platform::Control::createUserPane(*gone, platform::makeRect(0, 0, 525, 200));
    gone->dispose();
    UI_Panel orphan(const_cast<platform::InterfaceFile*>(Host().Nib().get()), pane.get(),
                    &Host().JobData());
    EXPECT_FALSE(orphan.IsBuilt());
}

// A nib without "PDEMain" gives no body; the panel is built all the same.
TEST_F(PanelTest, NibWithoutTheMainWindowGivesAPanelWithoutABody) {
    Host().MakeWindow();
    Host().MakeJobData();
    platform::InterfaceFileRef other;
    ASSERT_EQ(platform::InterfaceFile::openPath(FixturePath("ui/dialog.ui"), other), 0);
    UI_Panel panel(const_cast<platform::InterfaceFile*>(other.get()), &Host().Pane(),
                   &Host().JobData());
    EXPECT_TRUE(panel.IsBuilt());
    EXPECT_FALSE(panel.IsNibBuilt());
    EXPECT_FALSE(panel.Body());
    panel.Show();
    panel.Hide();
}

// The job-properties application reads a copy of the PPD: it lies in the
// dialog's own folder, never beside the PPD, and goes with the panel.
TEST_F(PanelTest, PPDCopyLiesInTheDialogsOwnFolderAndGoesWithThePanel) {
    UI_Panel& panel = Host().Build();
    const std::string copy = panel.PPDCopyPath();
    ASSERT_FALSE(copy.empty()) << panel.PPDCopyError();
    EXPECT_EQ(fs::path(copy).filename(), "KZOCS900.ppd.ppd");
    EXPECT_EQ(fs::path(copy).parent_path().parent_path(), fs::path(Host().Runtime()) / "kzopde");
    EXPECT_EQ(FileBytes(copy), FileBytes(SamplePPDPath()));
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(SamplePPDPath() + ".ppd")) << "nothing is written beside the PPD";
    Host().DestroyPanel();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(fs::path(copy).parent_path()));
}

// Before its model goes the panel drops it: no rows, no tree, and its buttons,
// scroll bar and pictures reach nothing; a new model brings everything back.
TEST_F(PanelTest, ForgottenModelLeavesNoRowsAndButtonsThatDoNothing) {
    UI_Panel& panel = Shown(PanelHostSetup{FixturePath("shortcut-tree.ppd")});
    platform::clickControl(Window(), kCustomize);
    ASSERT_TRUE(panel.CustomizeWindow());
    panel.ForgetModel();
    Host().DestroyModel();
    EXPECT_FALSE(panel.CustomizeWindow());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Tree.ShortcutCount(), 0);
    EXPECT_EQ(Tree.GroupCount(), 0);
    EXPECT_FALSE(Window().findControl(kCustomize)->isEnabled());
    EXPECT_FALSE(panel.Body()->isVisible());
    Host().Show();
    EXPECT_FALSE(panel.Body()->isVisible()) << "nothing to show";
    // Events still reaching the handler (a script, a posted command) and a
    // redraw of the whole window do nothing.
    for (const platform::FourCharCode command : {kDialogOK, UI_Panel::kCommandJobProperties}) {
        platform::Event event = platform::Event::command(command);
        platform::sendEvent(Window(), event);
    }
    platform::Event hit(platform::kEventClassControl, platform::kEventControlHit);
    hit.setParameter(platform::kEventParamDirectObject,
                     std::weak_ptr<platform::Control>(Window().findControl(kDefaults)));
    platform::sendEvent(*Window().findControl(kDefaults), hit);
    Snapshot(Window(), "panel-without-model");
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(panel.CustomizeWindow());

    std::unique_ptr<KZOPPD> model =
        std::make_unique<KZOPPD>(FixturePath("shortcut-tree.ppd"), kParseEverything);
    Host().JobData().SetModel(model.get());
    EXPECT_EQ(panel.ResetUI(&Host().JobData()), 0);
    Host().Show();
    EXPECT_EQ(Rows().size(), 8u);
    EXPECT_TRUE(Window().findControl(kCustomize)->isEnabled());
    panel.ForgetModel();
    Host().JobData().SetModel(nullptr);
}

} // namespace
} // namespace panel_test

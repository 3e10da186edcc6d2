// The panel with its job-properties hand-off and its address strip, against the
// real stand-in application (peers/jobprops) and the real poll timer: the Job
// Properties button opens the application, the dialog is blocked until it
// answers, the answer is applied to the model and the rows; the strip's reports
// reach the address list and the segment; the panel's end unloads the
// application and removes the segments.

#include "JobPropertiesStandIn.h"
#include "PanelTestSupport.h"
#include "SystemVSegments.h"

#include "ui/SharedMemoryList.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/Feedback.h"

#include <chrono>

using namespace std::chrono_literals;

namespace panel_test {
namespace {

const platform::ControlId kJobProperties = UI_Panel::kJobPropertiesButtonId;
const platform::ControlId kTwoWay = UI_IPAddressPanel::kTwoWayCheckBoxId;
const platform::ControlId kConfigure = UI_IPAddressPanel::kConfigureButtonId;
const platform::ControlId kOK = platform::makeControlId("ok", 0);
const platform::ControlId kAddressField = platform::makeControlId("paed", 0);

class PanelJobPropertiesTest : public PanelTest {
protected:
    void TearDown() override {
        const std::vector<pid_t> standIns = mStandIn.Pids();
        mHost.reset();
        mStandIn.KillAll();
        std::vector<pid_t> creators = standIns;
        creators.push_back(::getpid());
        EXPECT_TRUE(SegmentsMadeBy(creators).empty()) << "a segment was left behind";
        PanelTest::TearDown();
    }

    // The panel shown, its application started and listening.
    UI_Panel& Opened() {
        UI_Panel& panel = Shown();
        EXPECT_NE(panel.HandOff(), nullptr);
        EXPECT_TRUE(mStandIn.WaitFor("port"));
        return panel;
    }

    // Runs the loop until the application has answered and the blocker is gone.
    bool WaitForReturn() {
        return platform::RunLoop::runUntil(
            [this] { return !Panel().JobPropertiesBlocker() && !gIgnoreButtonEvents; }, 5s);
    }

    std::string AddressChanged() {
        return std::string(
            Panel().HandOff()->Segment().ReadText(SharedMemoryList::kAddressChanged));
    }

    JobPropertiesStandIn mStandIn;
};

// The application changes two-sided printing (its key without the '*') and the
// copies and answers 0 after 100 ms; meanwhile the dialog takes no input and a
// second request (button or command) opens nothing; then both are applied and
// the two-sided row shows the new value. The panel's end unloads it.
TEST_F(PanelJobPropertiesTest, TheApplicationsAnswerIsAppliedAndTheRowsRebuilt) {
    mStandIn.Script("set KZDuplex=DuplexTumble\nset KZ_COPIES=3\n" + mStandIn.AnswerWhenAllowed() +
                    "delay 100\nstatus 0\n");
    UI_Panel& panel = Opened();
    ASSERT_EQ(Titles().at(0), "Two-Sided Printing: ");
    ASSERT_EQ(PopupText(0), "Off");

    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
    ASSERT_TRUE(panel.JobPropertiesBlocker());
    EXPECT_TRUE(panel.JobPropertiesBlocker()->isVisible());
    platform::WindowRef parent;
    EXPECT_EQ(panel.JobPropertiesBlocker()->sheetParent(parent), 0) << "a sheet on the dialog";
    EXPECT_EQ(parent.get(), &Window());
    EXPECT_EQ(Utf8(platform::accessibleName(*panel.JobPropertiesBlocker())), "Job Properties…");
    EXPECT_EQ(platform::accessibleRole(*panel.JobPropertiesBlocker()),
              platform::AccessibleRole::Dialog);
    EXPECT_TRUE(gIgnoreButtonEvents);
    EXPECT_EQ(platform::currentCursor(), platform::Cursor::Watch);
    EXPECT_FALSE(platform::windowTakesInput(Window())) << "the dialog is blocked";
    EXPECT_EQ(platform::clickControl(Window(), kJobProperties), platform::kInputBlocked);
    platform::Event command = platform::Event::command(UI_Panel::kCommandJobProperties);
    platform::sendEvent(Window(), command);

    mStandIn.AllowAnswer();
    ASSERT_TRUE(WaitForReturn());
    EXPECT_GE(std::chrono::steady_clock::now() - clicked, 100ms);
    EXPECT_EQ(platform::currentCursor(), platform::Cursor::Arrow);
    EXPECT_TRUE(platform::windowTakesInput(Window()));
    EXPECT_EQ(mStandIn.Events("open").size(), 1u) << "opened once";
    EXPECT_EQ(Host().Value("*KZDuplex"), "DuplexTumble");
    EXPECT_EQ(PopupText(0), "Short Edge") << "rows rebuilt";
    EXPECT_EQ(Host().JobData().GetJPCopies(), 3);

    // Open again: the segment shows what was applied.
    mStandIn.Script("status 1\n");
    ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
    ASSERT_TRUE(WaitForReturn());
    ASSERT_EQ(mStandIn.Events("open").size(), 2u);
    std::string sent;
    const nlohmann::json second = mStandIn.Events("open").at(1);
    for (const auto& pair : second.at("segment").at("pairs"))
        if (pair.at(0).get<std::string>() == "KZDuplex")
            sent = pair.at(1).get<std::string>();
    EXPECT_EQ(sent, "DuplexTumble");

    const pid_t application = mStandIn.Pids().at(0);
    Host().DestroyPanel();
    EXPECT_EQ(mStandIn.Events("unload").size(), 1u);
    EXPECT_FALSE(JobPropertiesStandIn::Alive(application));
}

// Where the host has no sheets the blocker is a movable-modal window, which
// blocks the dialog just as well.
TEST_F(PanelJobPropertiesTest, WithoutSheetsTheBlockerIsAModalWindow) {
    const platform::ScopedSystemMinorVersion noSheets(4);
    mStandIn.Script(mStandIn.AnswerWhenAllowed() + "status 1\n");
    UI_Panel& panel = Opened();
    ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
    ASSERT_TRUE(panel.JobPropertiesBlocker());
    EXPECT_EQ(panel.JobPropertiesBlocker()->windowClass(), platform::WindowClass::MovableModal);
    EXPECT_EQ(Utf8(platform::accessibleName(*panel.JobPropertiesBlocker())), "Job Properties…");
    EXPECT_FALSE(platform::windowTakesInput(Window()));
    mStandIn.AllowAnswer();
    ASSERT_TRUE(WaitForReturn());
    EXPECT_TRUE(platform::windowTakesInput(Window()));
}

// Any status but 0 applies nothing; 4096 also tells the user that the printer
// address cannot be used.
TEST_F(PanelJobPropertiesTest, AnAnswerOtherThanZeroAppliesNothing) {
    struct Case {
        const char* status;
        bool alert;
    };
    for (const Case& c : {Case{"4096", true}, Case{"1", false}, Case{"-2", false}}) {
        SCOPED_TRACE(c.status);
        mStandIn.KillAll();
        mStandIn.Script(std::string("set KZDuplex=DuplexTumble\nset KZ_COPIES=7\nstatus ") +
                        c.status + "\n");
        UI_Panel& panel = Opened();
        std::vector<std::string> alerts;
        platform::whenWindowShown("Two Line", [&alerts](platform::Window& alert) {
            for (const platform::ControlRef& control : alert.controls())
                if (control->kind() == platform::ControlKind::StaticText)
                    alerts.push_back(Utf8(control->text()));
            platform::clickControl(alert, kOK);
        });

        ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
        ASSERT_TRUE(WaitForReturn());
        EXPECT_EQ(!alerts.empty(), c.alert);
        platform::clearWindowActions();
        EXPECT_EQ(Host().Value("*KZDuplex"), "None");
        EXPECT_EQ(PopupText(0), "Off");
        EXPECT_EQ(Host().JobData().GetJPCopies(), -1);
        EXPECT_FALSE(panel.HandOff()->IsOpen());
    }
}

// An application that has ended is started again when Job Properties is asked
// for, and its port is found on the second look.
TEST_F(PanelJobPropertiesTest, AnApplicationThatEndedIsStartedAgain) {
    mStandIn.Script("set KZDuplex=DuplexTumble\nstatus 0\n");
    Opened();
    mStandIn.KillAll();
    ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
    ASSERT_TRUE(WaitForReturn());
    EXPECT_EQ(mStandIn.Events("start").size(), 2u);
    EXPECT_EQ(mStandIn.Events("open").size(), 1u);
    EXPECT_EQ(Host().Value("*KZDuplex"), "DuplexTumble");
}

// The panel goes while the application is open: the poll stops before the
// unload, the blocker goes, the buttons are no longer ignored, and a late
// answer reaches nobody.
TEST_F(PanelJobPropertiesTest, APanelDestroyedWhileTheApplicationIsOpenStopsPollingFirst) {
    mStandIn.Script("set KZDuplex=DuplexTumble\n" + mStandIn.AnswerWhenAllowed() + "status 0\n");
    UI_Panel& panel = Opened();
    ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
    const platform::TimerRef timer = panel.JobPropertiesTimer();
    const platform::WindowRef blocker = panel.JobPropertiesBlocker();
    ASSERT_TRUE(timer && blocker);

    Host().DestroyPanel();
    EXPECT_FALSE(timer->installed());
    EXPECT_TRUE(blocker->isDisposed());
    EXPECT_FALSE(gIgnoreButtonEvents);
    EXPECT_TRUE(platform::windowTakesInput(Window()));
    EXPECT_EQ(mStandIn.Events("unload").size(), 1u);
    mStandIn.AllowAnswer();
    platform::RunLoop::runFor(50ms);
    EXPECT_EQ(Host().Value("*KZDuplex"), "None");
}

// The model goes while the application is open (a failed commit discards it):
// the answer is dropped, the dialog is unblocked, and the next launch works
// once a model is back.
TEST_F(PanelJobPropertiesTest, AnAnswerForAModelThatIsGoneIsDropped) {
    mStandIn.Script("set KZDuplex=DuplexTumble\n" + mStandIn.AnswerWhenAllowed() + "status 0\n");
    UI_Panel& panel = Opened();
    ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
    panel.ForgetModel();
    Host().DestroyModel();
    mStandIn.AllowAnswer();
    ASSERT_TRUE(WaitForReturn());
    EXPECT_FALSE(panel.HandOff()->IsOpen());
    EXPECT_EQ(panel.HandOff()->Segment().ReadStatus(), kJPStatusAccepted);
}

// The strip's two-way switch and an address accepted in its dialog are stored
// in the printer's entry and mark the segment's address-changed field.
TEST_F(PanelJobPropertiesTest, TheStripsChangesReachTheAddressListAndTheSegment) {
    PanelHost::StoreAddressRecord("Sample", "192.0.2.7", false);
    UI_Panel& panel = Opened();
    ASSERT_NE(panel.AddressPanel(), nullptr);
    EXPECT_EQ(panel.AddressPanel()->GetIPAddress(), "192.0.2.7");
    EXPECT_EQ(AddressChanged(), "0");

    ASSERT_EQ(platform::setCheckBox(Window(), kTwoWay, true), 0);
    platform::runUntilIdle();
    EXPECT_TRUE(Host().JobData().GetIPAddressEnabled());
    KZOCalvexPrinterPList file;
    EXPECT_TRUE(file.getIPEnabled(platform::String::fromUtf8("Sample")));
    EXPECT_EQ(AddressChanged(), "1") << "'IPcb'";

    panel.HandOff()->Segment().WriteText(SharedMemoryList::kAddressChanged, "0");
    platform::whenWindowShown(UI_PrinterListDialog::kWindowName, [](platform::Window& dialog) {
        platform::typeText(dialog, kAddressField, "192.0.2.99");
        platform::clickControl(dialog, kOK);
    });
    ASSERT_EQ(platform::clickControl(Window(), kConfigure), 0);
    platform::runUntilIdle();
    KZOCalvexPrinterPList reread;
    EXPECT_EQ(Utf8(reread.Find(platform::String::fromUtf8("Sample"))), "192.0.2.99");
    EXPECT_TRUE(reread.getIPEnabled(platform::String::fromUtf8("Sample")));
    EXPECT_EQ(AddressChanged(), "1") << "'IPcm'";

    // The next launch tells the application the address and that it changed.
    mStandIn.Script("status 1\n");
    ASSERT_EQ(platform::clickControl(Window(), kJobProperties), 0);
    ASSERT_TRUE(WaitForReturn());
    const auto segment = mStandIn.Events("open").at(0).at("segment");
    EXPECT_EQ(segment.at("addressEnabled"), "1");
    EXPECT_EQ(segment.at("address"), "192.0.2.99");
    EXPECT_EQ(segment.at("addressChanged"), "1");
}

// A printer whose entry has two-way on keeps it through Show, before the
// check box's report is dispatched (the strip is built with the box off); the
// check box then shows it, and nothing counts as an address change.
TEST_F(PanelJobPropertiesTest, ShowKeepsTheStoredTwoWaySwitch) {
    PanelHost::StoreAddressRecord("Sample", "192.0.2.7", true);
    UI_Panel& panel = Host().Build();
    panel.Show(); // no loop turn: the strip's 'IPcb' is still queued
    KZOCalvexPrinterPList file;
    EXPECT_TRUE(file.getIPEnabled(platform::String::fromUtf8("Sample")));
    platform::runUntilIdle();
    EXPECT_EQ(Window().findControl(kTwoWay)->value(), 1);
    EXPECT_TRUE(panel.AddressPanel()->GetBidiMode());
    EXPECT_EQ(AddressChanged(), "0");
}

} // namespace
} // namespace panel_test

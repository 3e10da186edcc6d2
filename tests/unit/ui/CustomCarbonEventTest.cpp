/*
 * Drives CustomCarbonEvent against a toolkit window whose handler notes the id of each command
 * event that reaches it. The cases post events with send() and then turn the event loop
 * themselves, so delivery shows up as queued and not immediate. A missing, refused or disposed
 * window must come back as an error code at the call that meets it.
 */
#include "ui/CustomCarbonEvent.h"

#include "WidgetTestSupport.h"

#include "platform/toolkit/ModalLoop.h"
#include "ui/EventHack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using widget_test::WidgetTest;

constexpr platform::FourCharCode kAddressChanged = platform::fourCharCode("IPcm");

class CustomCarbonEventTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        mWindow = MakeWindow("dialog", "Confirm");
        ASSERT_TRUE(mWindow);
        mWindow->installEventHandler(
            [this](platform::EventHandlerCall&, platform::Event& event, void*) {
                // An event without a command record is still reported as handled but adds nothing
                // here, so the size of mCommands counts commands.
                if (auto record = event.commandRecord())
                    mCommands.push_back(record->commandId);
                return platform::kEventHandled;
            },
            {{platform::kEventClassCommand, platform::kEventCommandProcess}});
    }

    CustomCarbonEvent Command(platform::WindowRef window) {
        return CustomCarbonEvent(platform::CommandRecord{0, kAddressChanged}, std::move(window),
                                 platform::kEventClassCommand, platform::kEventCommandProcess);
    }

    platform::WindowRef mWindow;
    std::vector<platform::FourCharCode> mCommands;
};

TEST_F(CustomCarbonEventTest, APostedCommandReachesTheWindowOnALaterTurn) {
    CustomCarbonEvent event = Command(mWindow);
    ASSERT_TRUE(event.IsValid());
    EXPECT_EQ(event.send(platform::EventPriority::High), platform::kToolkitOk);
    // Still empty straight after send(): the handler may run only once the loop turns, not inside
    // the call.
    EXPECT_TRUE(mCommands.empty());
    platform::runUntilIdle();
    EXPECT_EQ(mCommands, (std::vector<platform::FourCharCode>{kAddressChanged}));
}

TEST_F(CustomCarbonEventTest, APostedCommandIsHandledInsideAModalLoop) {
    platform::WindowRef dialog = MakeWindow("dialog", "Confirm");
    platform::whenWindowShown("Confirm", [this, dialog](platform::Window&) {
        Command(mWindow).send(platform::EventPriority::High);
        Command(mWindow).send(platform::EventPriority::High);
        // The queue is drained before the loop is told to quit, so neither command depends on a
        // turn after the quit.
        platform::runUntilIdle();
        platform::quitModalLoop(*dialog);
    });
    dialog->show();
    ASSERT_EQ(platform::runModalLoop(*dialog), platform::kToolkitOk);
    // The two commands are identical, and both must arrive rather than be folded into one.
    EXPECT_EQ(mCommands.size(), 2u);
}

TEST_F(CustomCarbonEventTest, WithoutAWindowTheEventIsNotValid) {
    CustomCarbonEvent event = Command(nullptr);
    EXPECT_FALSE(event.IsValid());
    EXPECT_EQ(event.addParameter(platform::kEventParamControlPart, std::int32_t{1}),
              platform::kToolkitBadParameter);
    EXPECT_EQ(event.setEventTarget(mWindow), platform::kToolkitBadParameter);
    EXPECT_EQ(event.send(platform::EventPriority::High), platform::kToolkitBadParameter);

    CustomCarbonEvent valid = Command(mWindow);
    EXPECT_EQ(valid.setEventTarget(nullptr), platform::kToolkitBadParameter);
    // The refused null target above leaves the event usable: a parameter can still be added.
    EXPECT_EQ(valid.addParameter(platform::kEventParamControlPart, std::int32_t{1}), 0);
    // The event was valid when built. Disposing the window afterwards must be noticed by send()
    // itself, even though mWindow still refers to it.
    mWindow->dispose();
    EXPECT_EQ(valid.send(platform::EventPriority::High), platform::kToolkitBadParameter);
}

TEST(EventHackTest, IsSetUpOnceWhenThePlugInIsLoaded) {
    EXPECT_EQ(gEventHack.testHack(), -1);
    gEventHack.wakeHack();
}

} // namespace

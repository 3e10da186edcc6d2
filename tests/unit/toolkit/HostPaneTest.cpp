// The host's pane: a document window with a user pane of 525 x 200 into which the
// plug-in embeds the body of a window made from its own interface file, after
// moving it there, and then disposes that window.

#include "ToolkitTestSupport.h"

#include "platform/toolkit/Snapshot.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace platform;
using toolkit_test::ToolkitTest;

namespace {

class HostPane : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ASSERT_EQ(Window::create(WindowClass::Document, makeRect(100, 80, 565, 300), mHost),
                  kToolkitOk);
        mPane = Control::createUserPane(*mHost, makeRect(20, 40, 525, 200));
        ASSERT_TRUE(mPane);
        mPanel = makeWindow("panel", "Main");
        ASSERT_TRUE(mPanel);
    }

    // What the panel does: the body lands at the pane's origin, centred when the
    // pane is larger than the panel window's content.
    void embedBody() {
        Rect windowRect = mPanel->contentBounds();
        Rect paneRect = mPane->bounds();
        int dx = std::max(0, (paneRect.width() - windowRect.width()) / 2);
        int dy = std::max(0, (paneRect.height() - windowRect.height()) / 2);
        mBody = control(mPanel, "UseR", 1000);
        ASSERT_TRUE(mBody);
        mBody->setBounds(offsetRect(mBody->bounds(), paneRect.left + dx, paneRect.top + dy));
        ASSERT_EQ(mBody->embedInto(*mPane), kToolkitOk);
        mPanel->dispose();
    }

    WindowRef mHost;
    ControlRef mPane;
    WindowRef mPanel;
    ControlRef mBody;
};

TEST_F(HostPane, TheBodyMovesIntoTheHostAndSurvivesItsWindow) {
    ControlRef button = control(mPanel, "cUpd", 5100);
    ControlRef check = control(mPanel, "Cntl", 3000);
    ControlRef placeholder = control(mPanel, "User", 101);
    Rect buttonBefore = button->bounds();
    embedBody();
    // 525 x 200 around 500 x 180: 12 and 10 to centre it, from the pane at (20, 40).
    EXPECT_EQ(mBody->bounds(), makeRect(32, 50, 500, 130));
    EXPECT_EQ(button->bounds(), offsetRect(buttonBefore, 32, 50));
    for (const ControlRef& survivor : {mBody, button, check}) {
        EXPECT_FALSE(survivor->isDisposed());
        EXPECT_EQ(survivor->owner(), mHost);
    }
    EXPECT_TRUE(placeholder->isDisposed()); // it stayed in the panel window
    EXPECT_EQ(mHost->findControl(makeControlId("Cntl", 3000)), check);
    EXPECT_EQ(check->embedder(), control(mHost, "QuAc", 5103));
    EXPECT_EQ(mBody->embedder(), mPane);
    runUntilIdle(); // the panel window's GTK side goes on a later turn
    EXPECT_FALSE(check->isDisposed());
}

TEST_F(HostPane, TheEmbeddedButtonsCommandReachesTheHostWindow) {
    embedBody();
    mHost->show();
    std::vector<std::string> seen;
    mHost->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            seen.push_back(fourCharCodeText(event.commandRecord()->commandId));
            return kEventNotHandled; // the host's default handling still runs
        },
        {{kEventClassCommand, kEventCommandProcess}});
    EXPECT_EQ(clickControl(*mHost, makeControlId("cUpd", 5100)), kToolkitOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"cUpd"}));
    EXPECT_EQ(setCheckBox(*mHost, makeControlId("Cntl", 3000), true), kToolkitOk);
    EXPECT_EQ(control(mHost, "Cntl", 3000)->value(), 1);
}

TEST_F(HostPane, HidingThePaneHidesTheBodyAndTheHostDrawsIt) {
    embedBody();
    ControlRef check = control(mHost, "Cntl", 3000);
    check->setValue(1);
    SnapshotImage shown;
    ASSERT_EQ(renderWindow(*mHost, shown), kToolkitOk);
    EXPECT_EQ(shown.width, 565);
    if (const char* folder = std::getenv("KZO_SNAPSHOT_DIR")) { // to look at it
        writePng(shown, std::string(folder) + "/host-pane.png");
    }
    mPane->setVisible(false);
    EXPECT_FALSE(check->isVisible());
    EXPECT_EQ(clickControl(*mHost, makeControlId("Cntl", 3000)),
              kInputBlocked); // the host is hidden
    mHost->show();
    EXPECT_EQ(clickControl(*mHost, makeControlId("Cntl", 3000)), kInputRefused); // the pane is
    SnapshotImage hidden;
    ASSERT_EQ(renderWindow(*mHost, hidden), kToolkitOk);
    Rect box = check->bounds();
    int changed = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            changed += shown.pixel(x, y) != hidden.pixel(x, y);
        }
    }
    EXPECT_GT(changed, 0);
}

} // namespace

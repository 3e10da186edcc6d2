/*
 * Renders toolkit windows into pixel arrays and checks the pixels, the draw events and the PNG
 * files that result. The Snapshots fixture picks a picture folder before each test and stores it
 * in gFolder, which writeTestPng and the tests read through pictureFolder, so neither is usable
 * before SetUp has run. Drawing is watched from two sides: a pane's draw callback, and a kDraw
 * handler whose answer decides whether that callback runs. Rendering happens on demand through
 * renderWindow or writeWindowSnapshot, while the redraw test lets the run loop deliver the event.
 */
#include "ToolkitTestSupport.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/DrawingPort.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Snapshot.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;
using namespace std::chrono_literals;
using toolkit_test::ToolkitTest;

namespace {

constexpr EventType kDraw{kEventClassControl, kEventControlDraw};

// Where a test's pictures go: $KZO_SNAPSHOT_DIR when set (to look at them), else a
// temporary folder of the test, removed after it.
std::string gFolder;

std::string pictureFolder() {
    return gFolder;
}

// A 4 x 4 picture: red on top, blue below.
std::string writeTestPng() {
    SnapshotImage image{4, 4, std::vector<std::uint32_t>(16, 0xFFFF0000)};
    // Pixels are stored row by row, so index 8 is the first pixel of row 2 (2 * 4 + 0) and 8 to 15
    // cover the lower two rows.
    for (int i = 8; i < 16; ++i) {
        image.pixels[i] = 0xFF0000FF;
    }
    std::string path = pictureFolder() + "/red-over-blue.png";
    EXPECT_EQ(writePng(image, path), kToolkitOk);
    return path;
}

class Snapshots : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // With a folder from the environment, mTemporary stays empty, and that is what keeps
        // TearDown from deleting the pictures.
        if (const char* kept = std::getenv("KZO_SNAPSHOT_DIR")) {
            gFolder = kept;
            return;
        }
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a string literal.
        char name[] = "/tmp/kzo-toolkit-snapshots-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        gFolder = mTemporary = name;
    }

    void TearDown() override {
        if (!mTemporary.empty()) {
            std::filesystem::remove_all(mTemporary);
        }
        ToolkitTest::TearDown();
    }

private:
    std::string mTemporary;
};

TEST_F(Snapshots, DisablingACheckBoxChangesPixelsOnlyInsideItsBounds) {
    WindowRef window = makeWindow("controls", "Controls");
    ASSERT_TRUE(window);
    // Both passes must give the same result: rendering does not depend on the window being on
    // screen.
    for (bool shown : {true, false}) {
        if (shown) {
            window->show();
            runUntilIdle();
        } else {
            window->hide();
        }
        ControlRef check = control(window, "cbox", 2);
        check->enable();
        SnapshotImage enabled;
        ASSERT_EQ(renderWindow(*window, enabled), kToolkitOk);
        check->disable();
        SnapshotImage disabled;
        ASSERT_EQ(renderWindow(*window, disabled), kToolkitOk);
        std::string suffix = shown ? "shown" : "hidden";
        writePng(enabled, pictureFolder() + "/check-enabled-" + suffix + ".png");
        writePng(disabled, pictureFolder() + "/check-disabled-" + suffix + ".png");
        ASSERT_EQ(enabled.width, 400);
        ASSERT_EQ(enabled.height, 300);
        Rect box = check->bounds();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < enabled.height; ++y) {
            for (int x = 0; x < enabled.width; ++x) {
                if (enabled.pixel(x, y) != disabled.pixel(x, y)) {
                    (pointInRect(Point{x, y}, box) ? inside : outside) += 1;
                }
            }
        }
        // Without this check two identical pictures would pass, since they have no differing
        // pixels outside the box either.
        EXPECT_GT(inside, 0) << suffix;
        EXPECT_EQ(outside, 0) << suffix;
    }
}

TEST_F(Snapshots, AUserPanesDrawCallbackPaintsAPictureScaledIntoItsBounds) {
    int status = -1;
    ImageRef picture = Image::readPng(writeTestPng(), &status);
    ASSERT_TRUE(picture) << status;
    EXPECT_EQ(picture->width(), 4);
    WindowRef window;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(0, 0, 100, 100), window), kToolkitOk);
    // The pane covers x 20 to 60 and y 10 to 70. Scaled into it, the 4 x 4 picture changes colour
    // at y = 40, which puts the sample at y = 15 in the red half and the one at y = 60 in the blue
    // half.
    ControlRef pane = Control::createUserPane(*window, makeRect(20, 10, 40, 60));
    int calls = 0;
    pane->setDrawCallback([&](Control& drawn, DrawingPort& port) {
        ++calls;
        EXPECT_EQ(DrawingPort::current(), &port);
        port.eraseRect(drawn.bounds());
        port.drawImage(*picture, drawn.bounds());
    });
    SnapshotImage image;
    ASSERT_EQ(renderWindow(*window, image), kToolkitOk);
    writePng(image, pictureFolder() + "/pane-picture.png");
    EXPECT_GE(calls, 1);
    EXPECT_EQ(image.pixel(40, 15), 0xFFFF0000u); // top half of the pane: red
    EXPECT_EQ(image.pixel(40, 60), 0xFF0000FFu); // bottom half: blue
    EXPECT_NE(image.pixel(10, 15), 0xFFFF0000u); // outside the pane: the window
    EXPECT_NE(image.pixel(70, 60), 0xFF0000FFu);
    // The current port exists for the length of a draw and is cleared once rendering ends.
    EXPECT_EQ(DrawingPort::current(), nullptr);
}

TEST_F(Snapshots, AHandlerThatAnswersHandledGetsNoDefaultDrawing) {
    WindowRef window;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(0, 0, 100, 100), window), kToolkitOk);
    ControlRef pane = Control::createUserPane(*window, makeRect(0, 0, 50, 50));
    int callbackCalls = 0;
    pane->setDrawCallback([&](Control&, DrawingPort&) { ++callbackCalls; });
    // The handler captures this variable by reference, so assigning to it later changes the answer
    // of the handler already installed.
    int answer = kEventHandled;
    int handlerCalls = 0;
    pane->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            ++handlerCalls;
            EXPECT_EQ(event.control(), pane);
            EXPECT_NE(DrawingPort::current(), nullptr);
            return answer;
        },
        {kDraw});
    SnapshotImage image;
    renderWindow(*window, image);
    EXPECT_GE(handlerCalls, 1);
    EXPECT_EQ(callbackCalls, 0);
    answer = kEventNotHandled;
    renderWindow(*window, image);
    EXPECT_GE(callbackCalls, 1);
}

TEST_F(Snapshots, RedrawSendsTheDrawEventOnTheNextFrame) {
    WindowRef window;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(0, 0, 100, 100), window), kToolkitOk);
    ControlRef pane = Control::createUserPane(*window, makeRect(0, 0, 50, 50));
    window->show();
    // Lets the drawing caused by show() happen before the counting handler is installed, so that a
    // counted draw can be put down to redraw().
    RunLoop::runFor(50ms);
    int draws = 0;
    pane->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            ++draws;
            return kEventNotHandled;
        },
        {kDraw});
    pane->redraw();
    // The handler runs from the run loop, so the test waits for the count to rise and gives up
    // after two seconds.
    EXPECT_TRUE(RunLoop::runUntil([&] { return draws > 0; }, 2s));
}

TEST_F(Snapshots, ASnapshotGoesToAPngFile) {
    WindowRef window = makeWindow("dialogs", "Dialog");
    ASSERT_TRUE(window);
    std::string path = pictureFolder() + "/dialog.png";
    EXPECT_EQ(writeWindowSnapshot(*window, path), kToolkitOk);
    ImageRef back = Image::readPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 300);
    EXPECT_EQ(back->height(), 120);
    EXPECT_EQ(writeWindowSnapshot(*window, "/no-such-folder/dialog.png"), kSnapshotFailed);
    // The reference still holds the window object after dispose, so the call is valid and reports
    // the disposed state as a status.
    window->dispose();
    EXPECT_EQ(writeWindowSnapshot(*window, path), kWindowDisposed);
}

TEST_F(Snapshots, OnlyReadablePngFilesArePictures) {
    int status = 0;
    EXPECT_FALSE(Image::readPng(pictureFolder() + "/missing.png", &status));
    EXPECT_EQ(status, kToolkitFileNotFound);
    // The fixture exists but is an interface file, which separates "not a picture" from "no such
    // file" in the status.
    EXPECT_FALSE(Image::readPng(toolkit_test::fixturePath("dialogs"), &status));
    EXPECT_EQ(status, kImageUnreadable);
}

} // namespace

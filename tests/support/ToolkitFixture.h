#pragma once

// The base of the tests that make real windows: the toolkit started once per test
// suite (a test fails with the start-up message when there is no display); after
// each test the queued input is dropped and every window disposed. The tests of
// the plug-in's own windows start from PluginBundleFixture.h.
//
// Use:
//   class Rows : public kzotest::ToolkitFixture {
//       void SetUp() override {
//           ToolkitFixture::SetUp();
//           ...                       // windows of the test's own
//       }
//   };
// A derived TearDown that has things to take down before the windows go does so
// first and then calls the base's.

#include "platform/foundation/String.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kzotest {

// The text's UTF-8 bytes; "<null>" for no text.
inline std::string Utf8(const platform::StringRef& text) {
    return text ? text->utf8() : std::string("<null>");
}

class ToolkitFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sStatus = platform::startToolkit(&sMessage); }

    void SetUp() override { ASSERT_EQ(sStatus, platform::kToolkitOk) << sMessage; }

    void TearDown() override {
        platform::clearWindowActions();
        for (const auto& window : platform::allWindows())
            window->dispose();
        platform::runUntilIdle();
    }

    // The picture of the window, written to $KZO_SNAPSHOT_DIR/<name>.png when that
    // is set, to be looked at.
    static platform::SnapshotImage Snapshot(platform::Window& window, const std::string& name) {
        platform::SnapshotImage image;
        EXPECT_EQ(platform::renderWindow(window, image), platform::kToolkitOk);
        if (const char* folder = std::getenv("KZO_SNAPSHOT_DIR")) {
            EXPECT_EQ(platform::writePng(image, std::string(folder) + "/" + name + ".png"),
                      platform::kToolkitOk);
        }
        return image;
    }

private:
    static inline int sStatus = platform::kToolkitNotStarted;
    static inline std::string sMessage;
};

} // namespace kzotest

#pragma once

// What the tests of the dialog's widgets share: the toolkit started once per
// program (a test fails with the start-up message when there is no display), the
// plug-in bundle the build assembles made the default bundle, every window
// disposed and the queued input dropped after each test, and the fixture windows
// and models.

#include "Fixtures.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "pde/PDEBundle.h"
#include "platform/foundation/Bundle.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace widget_test {

// The plug-in bundle the build assembles.
inline platform::BundleRef PluginBundle() {
    return platform::Bundle::open(std::string(KZO_BINARY_DIR) + "/KZOPDE.plugin");
}

inline std::string Utf8(const platform::StringRef& text) {
    return text ? text->utf8() : std::string("<null>");
}

inline platform::StringRef U(const char* utf8) {
    return platform::String::fromUtf8(utf8);
}

class WidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sStatus = platform::startToolkit(&sMessage); }

    void SetUp() override {
        ASSERT_EQ(sStatus, platform::kToolkitOk) << sMessage;
        PDEBundle::InitBundle(PluginBundle());
        ASSERT_TRUE(PDEBundle::IsInitialized());
    }

    void TearDown() override {
        platform::clearWindowActions();
        for (const auto& window : platform::allWindows())
            window->dispose();
        platform::runUntilIdle();
        PDEBundle::InitBundle(nullptr);
    }

    // A new, hidden window of that name from tests/fixtures/ui/<file>.ui.
    static platform::WindowRef MakeWindow(const std::string& file, const std::string& name) {
        platform::InterfaceFileRef opened;
        std::string message;
        EXPECT_EQ(
            platform::InterfaceFile::openPath(FixturePath("ui/" + file + ".ui"), opened, &message),
            platform::kToolkitOk)
            << message;
        platform::WindowRef window;
        if (opened) {
            EXPECT_EQ(opened->makeWindow(name, window), platform::kToolkitOk);
        }
        return window;
    }

    // The fixture rows, shown.
    static platform::WindowRef ShownRows() {
        platform::WindowRef rows = MakeWindow("rows", "Rows");
        if (rows)
            rows->show();
        platform::runUntilIdle();
        return rows;
    }

    // The model of a fixture PPD (or of the sample printer when the name is
    // empty), parsed as the session parses it.
    static std::unique_ptr<KZOPPD> Model(const std::string& fixture) {
        const ScopedDisplayOptions session(kDisplayDefault);
        return std::make_unique<KZOPPD>(fixture.empty() ? SamplePPDPath() : FixturePath(fixture),
                                        kParseEverything);
    }

    // The picture of the window, written to $KZO_SNAPSHOT_DIR/<name>.png when that
    // is set (to look at it).
    static platform::SnapshotImage Snapshot(platform::Window& window, const std::string& name) {
        platform::SnapshotImage image;
        EXPECT_EQ(platform::renderWindow(window, image), platform::kToolkitOk);
        if (const char* folder = std::getenv("KZO_SNAPSHOT_DIR"))
            platform::writePng(image, std::string(folder) + "/" + name + ".png");
        return image;
    }

private:
    static inline int sStatus = platform::kToolkitNotStarted;
    static inline std::string sMessage;
};

} // namespace widget_test

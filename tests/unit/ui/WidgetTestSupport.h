#pragma once

// What the tests of the dialog's widgets share: the plug-in fixture of
// tests/support (the toolkit started once per program, a test fails with the
// start-up message when there is no display; the plug-in bundle the build
// assembles made the default bundle; every window disposed and the queued input
// dropped after each test), and the fixture windows and models.

#include "Fixtures.h"
#include "PluginBundleFixture.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "platform/foundation/String.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace widget_test {

using kzotest::Utf8;

inline platform::StringRef U(const char* utf8) {
    return platform::String::fromUtf8(utf8);
}

class WidgetTest : public kzotest::PluginBundleFixture {
protected:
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
};

} // namespace widget_test

#pragma once

// What the toolkit's tests share: the toolkit fixture of tests/support (the
// toolkit started once per program, a test fails with the start-up message when
// there is no display; every window disposed and the queued input dropped after
// each test), and the fixture interface files.

#include "ToolkitFixture.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace toolkit_test {

inline std::string fixturePath(const std::string& name) {
    return std::string(KZO_FIXTURES_DIR) + "/toolkit/" + name + ".ui";
}

class ToolkitTest : public kzotest::ToolkitFixture {
protected:
    // The fixture interface file of that name (fails the test when it cannot open).
    static platform::InterfaceFileRef openFixture(const std::string& name) {
        platform::InterfaceFileRef file;
        std::string message;
        int status = platform::InterfaceFile::openPath(fixturePath(name), file, &message);
        EXPECT_EQ(status, platform::kToolkitOk) << message;
        return file;
    }

    // A new window of that name from the fixture file.
    static platform::WindowRef makeWindow(const std::string& file, const std::string& window) {
        platform::InterfaceFileRef opened = openFixture(file);
        platform::WindowRef made;
        if (opened) {
            EXPECT_EQ(opened->makeWindow(window, made), platform::kToolkitOk);
        }
        return made;
    }

    static platform::ControlRef control(const platform::WindowRef& window, const char* signature,
                                        int id) {
        return window->findControl(platform::makeControlId(signature, id));
    }
};

} // namespace toolkit_test

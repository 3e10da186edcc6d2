#pragma once

// The base of the tests of the plug-in's own windows: the toolkit fixture
// (ToolkitFixture.h), and for each test the plug-in bundle the build assembles as
// the default bundle, no default bundle after it (once the windows are gone).

#include "Fixtures.h"
#include "ToolkitFixture.h"

#include "pde/PDEBundle.h"

#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

namespace kzotest {

class PluginBundleFixture : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        if (HasFatalFailure())
            return;
        PDEBundle::InitBundle(platform::Bundle::open(PluginBundlePath()));
        ASSERT_TRUE(PDEBundle::IsInitialized());
    }

    void TearDown() override {
        ToolkitFixture::TearDown();
        PDEBundle::InitBundle(nullptr);
    }
};

} // namespace kzotest

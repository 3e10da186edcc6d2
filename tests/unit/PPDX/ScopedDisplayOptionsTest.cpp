/*
 * Checks that a ScopedDisplayOptions replaces the options KZOPPD::Options() reports while it
 * lives, and that its destructor restores the value found at construction, at each level of
 * nesting and when an exception unwinds the scope.
 */
#include "PPDX/ScopedDisplayOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(ScopedDisplayOptions, GuardsNestAndPutBackWhatWasThere) {
    const _DISPLAY_OPTIONS_ before = KZOPPD::Options();
    {
        const ScopedDisplayOptions everything(kDisplayEverything);
        EXPECT_EQ(KZOPPD::Options(), kDisplayEverything);
        EXPECT_EQ(everything.Saved(), before);
        {
            const ScopedDisplayOptions orphans(kDisplayIncludeOrphans);
            EXPECT_EQ(KZOPPD::Options(), kDisplayIncludeOrphans);
        }
        EXPECT_EQ(KZOPPD::Options(), kDisplayEverything);
    }
    EXPECT_EQ(KZOPPD::Options(), before);
}

TEST(ScopedDisplayOptions, LeavingEarlyPutsTheOptionsBack) {
    const _DISPLAY_OPTIONS_ before = KZOPPD::Options();
    const auto leaveEarly = [] {
        const ScopedDisplayOptions hidden(kDisplayIncludeHidden);
        throw 1;
    };
    // The throw leaves the lambda while the guard is alive, so only its destructor can have
    // restored the options checked next.
    EXPECT_THROW(leaveEarly(), int);
    EXPECT_EQ(KZOPPD::Options(), before);
}

} // namespace

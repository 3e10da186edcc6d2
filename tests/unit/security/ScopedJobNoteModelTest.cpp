/*
 * Checks that ScopedJobNoteModel sets the global gJobNoteModel for its scope and on leaving puts
 * back the previous model rather than null, whether the inner guard stands alone or is held by a
 * KZOJobNoteList.
 */
#include "security/ScopedJobNoteModel.h"

#include "PPDX/KZOPPD.h"
#include "security/KZOJobNoteList.h"

#include <gtest/gtest.h>

namespace {

TEST(ScopedJobNoteModel, GuardsNestAndPutBackTheModelThatWasThere) {
    KZOPPD outer;
    KZOPPD inner;
    ASSERT_EQ(gJobNoteModel, nullptr);
    {
        const ScopedJobNoteModel first(&outer);
        EXPECT_EQ(gJobNoteModel, &outer);
        {
            const ScopedJobNoteModel second(&inner);
            EXPECT_EQ(gJobNoteModel, &inner);
        }
        EXPECT_EQ(gJobNoteModel, &outer);
        // A job-note list holds the guard for its life.
        {
            KZOJobNoteList list(&inner, false);
            EXPECT_EQ(gJobNoteModel, &inner);
        }
        EXPECT_EQ(gJobNoteModel, &outer);
    }
    EXPECT_EQ(gJobNoteModel, nullptr);
}

} // namespace

#include "pde/WorkflowClientLibrary.h"

#include "WorkflowStandIn.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(WorkflowClientLibraryTest, LoadsTheLibraryFindsItsEntryPointsAndUnloadsIt) {
    WorkflowStandIn standIn;
    {
        WorkflowClientLibrary library(WorkflowStandIn::LibraryPath());
        ASSERT_TRUE(library.IsLoaded());
        EXPECT_TRUE(library.HasEntryPoints());
        EXPECT_EQ(standIn.CallNames(), Names{"load"});

        // After unloading, the function pointers are null, so no stale address into the removed
        // library is handed out.
        EXPECT_EQ(library.Unload(), 0);
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_EQ(library.OpenSession(), nullptr);
        EXPECT_EQ(standIn.CallNames(), (Names{"load", "unload"}));
    }
    // The destructor does not unload a second time.
    EXPECT_EQ(standIn.CallNames(), (Names{"load", "unload"}));
}

TEST(WorkflowClientLibraryTest, DestructorUnloadsALoadedLibrary) {
    WorkflowStandIn standIn;
    { WorkflowClientLibrary library(WorkflowStandIn::LibraryPath()); }
    EXPECT_EQ(standIn.CallNames(), (Names{"load", "unload"}));
}

TEST(WorkflowClientLibraryTest, EntryPointsTakeTheirArgumentsAsTheLibraryDeclaresThem) {
    WorkflowStandIn standIn;
    standIn.AnswerJobId("J-77");
    WorkflowClientLibrary library(WorkflowStandIn::LibraryPath());
    ASSERT_TRUE(library.HasEntryPoints());

    MVSessionHandle session = 0;
    // The result is the status; the session handle comes back through the pointer and must not be
    // 0.
    EXPECT_EQ(library.OpenSession()("10.0.0.5", "ann", "pw", kMVSessionLanguage, &session, 0), 0);
    ASSERT_NE(session, 0);
    // The caller owns the buffer that receives the job identifier, and it must have
    // kMVJobIdBufferSize bytes.
    char jobId[kMVJobIdBufferSize] = {};
    EXPECT_EQ(library.CreateNewJobEx()(session, "Folder", "Job", "/tmp/Flow.xml", jobId), 0);
    EXPECT_STREQ(jobId, "J-77");
    EXPECT_EQ(library.CloseSession()(session), 0);

    const auto calls = standIn.Calls();
    // Four entries, because loading is recorded as well: index 0 is the load, 1 the open, 2 the
    // create and 3 the close.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1]["server"], "10.0.0.5");
    EXPECT_EQ(calls[1]["language"], "english");
    EXPECT_EQ(calls[2]["descriptionFile"], "/tmp/Flow.xml");
    EXPECT_EQ(calls[2]["jobId"], "J-77");
    EXPECT_EQ(calls[3]["session"], session);
}

TEST(WorkflowClientLibraryTest, NothingLoadsFromAnEmptyOrMissingPath) {
    for (const std::string path : {"", "/nonexistent/libmv2client.dylib"}) {
        SCOPED_TRACE(path);
        WorkflowClientLibrary library(path);
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_FALSE(library.HasEntryPoints());
        // Unloading when nothing was loaded succeeds and does nothing.
        EXPECT_EQ(library.Unload(), 0);
    }
}

TEST(WorkflowClientLibraryTest, ALibraryWithoutTheEntryPointsHasNone) {
    // The maths library loads but has none of the workflow functions, which separates IsLoaded
    // from HasEntryPoints.
    WorkflowClientLibrary library("libm.so.6");
    ASSERT_TRUE(library.IsLoaded());
    EXPECT_FALSE(library.HasEntryPoints());
    EXPECT_EQ(library.Unload(), 0);
}

} // namespace

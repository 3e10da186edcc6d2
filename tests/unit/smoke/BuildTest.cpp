/*
 * Proves that the library defining kzo_system_version links and answers.
 */
#include <gtest/gtest.h>

extern "C" const char* kzo_system_version();

TEST(Build, SystemLibraryLinks) { EXPECT_NE(kzo_system_version(), nullptr); }

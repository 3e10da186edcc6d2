// Service discovery when there is no daemon to talk to: the system bus named by
// DBUS_SYSTEM_BUS_ADDRESS does not exist. Each call fails at once with a status
// the caller can show as an empty list. (The browsing itself is tested against a
// real daemon in tests/discovery, inside a network namespace of its own.)

#include "platform/discovery/ServiceBrowser.h"
#include "platform/discovery/ServiceResolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Points the bus address at a socket path in a new, empty folder and puts the old value back
// afterwards. TearDown also checks the time taken, so the rule that nothing waits applies to each
// test here.
class DiscoveryWithoutDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be writable and holds
        // the real folder name afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kzo-no-bus-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        // Copied because setenv may invalidate the pointer; the optional keeps an unset variable
        // apart from an empty one.
        if (const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) {
            mOldAddress = old;
        }
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + mFolder + "/no_bus_socket").c_str(), 1);
        mBegun = std::chrono::steady_clock::now();
    }

    void TearDown() override {
        // 2 s is less than the 5 s time-out passed to resolveService, so a call that sat out its
        // time-out would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - mBegun, 2s) << "a missing daemon is no wait";
        if (mOldAddress) {
            setenv("DBUS_SYSTEM_BUS_ADDRESS", mOldAddress->c_str(), 1);
        } else {
            unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        }
        std::filesystem::remove_all(mFolder);
    }

    std::string mFolder;
    std::optional<std::string> mOldAddress;
    std::chrono::steady_clock::time_point mBegun;
};

TEST_F(DiscoveryWithoutDaemon, BrowsingCannotStart) {
    // Starts as Ok, so the status checked below must come from the call.
    DiscoveryStatus status = DiscoveryStatus::Ok;
    bool called = false;
    auto browser = ServiceBrowser::start(
        "_printer._tcp.", "", {.added = [&](const ServiceIdentity&) { called = true; }}, status);
    EXPECT_EQ(browser, nullptr);
    EXPECT_EQ(status, DiscoveryStatus::DaemonNotRunning);
    EXPECT_FALSE(called);
    EXPECT_STREQ(discoveryStatusText(status), "the service discovery daemon is not running");
}

TEST_F(DiscoveryWithoutDaemon, ResolvingFailsInsteadOfWaiting) {
    const ServiceIdentity printer{"Office", "_printer._tcp", "local"};
    ResolvedService out;
    // Shows that a failed call leaves the caller's result as it was.
    out.hostName = "unchanged";
    EXPECT_EQ(resolveService(printer, 5s, out), DiscoveryStatus::DaemonNotRunning);
    EXPECT_EQ(out.hostName, "unchanged");

    DiscoveryStatus status = DiscoveryStatus::Ok;
    auto resolver = ServiceResolver::start(printer, nullptr, status);
    EXPECT_EQ(resolver, nullptr);
    EXPECT_EQ(status, DiscoveryStatus::DaemonNotRunning);
}

TEST_F(DiscoveryWithoutDaemon, MalformedRequestsAreRefusedBeforeAnyConnection) {
    DiscoveryStatus status = DiscoveryStatus::Ok;
    // The bus is missing here too, so BadParameter instead of DaemonNotRunning shows that the
    // arguments are checked first.
    EXPECT_EQ(ServiceBrowser::start(".", "", {}, status), nullptr);
    EXPECT_EQ(status, DiscoveryStatus::BadParameter);
    ResolvedService out;
    EXPECT_EQ(resolveService({"", "_printer._tcp", "local"}, 1s, out),
              DiscoveryStatus::BadParameter);
}

} // namespace

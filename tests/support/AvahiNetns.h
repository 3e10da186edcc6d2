#pragma once

// Test helper for programs that tests/support/avahi-netns runs inside its
// network namespace: what the script tells them, and publishing printers.

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kzotest {

// True inside avahi-netns; the tests fail with a clear message elsewhere, so
// that they never reach a daemon or network of the machine.
inline bool InsideAvahiNetns() {
    const char* dir = std::getenv("AVAHI_NETNS_DIR");
    return dir != nullptr && *dir != '\0';
}

// The address every service published in the namespace resolves to.
inline std::string AvahiNetnsAddress() {
    const char* address = std::getenv("AVAHI_NETNS_ADDRESS");
    return address != nullptr ? address : "";
}

// The namespace's avahi-daemon, or 0 when it was started without one.
inline pid_t AvahiNetnsDaemonPid() {
    const char* pid = std::getenv("AVAHI_NETNS_DAEMON_PID");
    return pid != nullptr ? static_cast<pid_t>(std::atol(pid)) : 0;
}

// A _printer._tcp service announced by avahi-publish for as long as the object
// lives (or until Withdraw()).
class PublishedPrinter {
public:
    PublishedPrinter(const std::string& name, int port, const std::vector<std::string>& txt = {}) {
        std::vector<std::string> argv = {"avahi-publish", "-s", name, "_printer._tcp",
                                         std::to_string(port)};
        argv.insert(argv.end(), txt.begin(), txt.end());
        mProcess = std::make_unique<ChildProcess>(argv);
        mPublished = mProcess->Started() &&
                     mProcess->WaitForLine("Established under name", std::chrono::seconds(15));
    }

    // True once the daemon has established the service.
    bool Published() const { return mPublished; }
    std::string Output() const { return mProcess->Output(); }

    // Ends avahi-publish, which withdraws the service.
    void Withdraw() { mProcess->Stop(); }

private:
    std::unique_ptr<ChildProcess> mProcess;
    bool mPublished = false;
};

// Every test of these programs starts with this.
#define KZO_REQUIRE_AVAHI_NETNS()                                                                  \
    ASSERT_TRUE(::kzotest::InsideAvahiNetns())                                                     \
        << "run this program through tests/support/avahi-netns (ctest does)"

} // namespace kzotest

/*
 * Checks which device URIs yield a printer address. Each case puts a printer with the URI into a
 * new print session and asks CopyDeviceUriHostAddress for the host. The lpd, socket, ipp, ipps,
 * http and https cases give it without port or path; the other schemes, or an empty host, give
 * null.
 */
#include "connect/DeviceUriAddress.h"

#include "platform/foundation/Url.h"
#include "platform/printing/Printer.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceUriAddress, OnlyNetworkConnectionsNameAnAddress) {
    struct Case {
        const char* uri;
        const char* expected; // null: no address
    };
    const Case cases[] = {
        {"lpd://10.0.0.5/queue", "10.0.0.5"},
        {"socket://printer-1.local:9100", "printer-1.local"},
        {"ipp://printer-1.local/ipp/print", "printer-1.local"},
        {"IPPS://Printer-2.local:631/ipp/print", "Printer-2.local"},
        {"http://192.168.1.20:631/printers/q", "192.168.1.20"},
        {"https://192.168.1.21/printers/q", "192.168.1.21"},
        // The host of these is no address of the printer.
        {"usb://KZO/Calvex%20C500?serial=42", nullptr},
        {"dnssd://Office%20Printer._ipp._tcp.local./", nullptr},
        {"pap://*/Office/LaserWriter", nullptr},
        {"smb://server/share", nullptr},
        {"file:///dev/null", nullptr},
        {"lpd:///queue", nullptr}, // no host
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        auto session = platform::PrintSession::create();
        session->setCurrentPrinter(platform::Printer::create(platform::String::fromUtf8("Sample"),
                                                             platform::Url::parse(c.uri), nullptr));
        const platform::StringRef address = CopyDeviceUriHostAddress(session.get());
        if (c.expected == nullptr) {
            EXPECT_EQ(address, nullptr);
        } else {
            // Stops the test on a null address, which the next line would dereference.
            ASSERT_TRUE(address);
            EXPECT_EQ(address->utf8(), c.expected);
        }
    }
}

// Takes away one link at a time: no session, a session without a printer, then a printer without a
// URI. Each must give null.
TEST(DeviceUriAddress, NoPrinterOrNoUriIsNoAddress) {
    EXPECT_EQ(CopyDeviceUriHostAddress(nullptr), nullptr);
    auto session = platform::PrintSession::create();
    EXPECT_EQ(CopyDeviceUriHostAddress(session.get()), nullptr);
    session->setCurrentPrinter(
        platform::Printer::create(platform::String::fromUtf8("Sample"), nullptr, nullptr));
    EXPECT_EQ(CopyDeviceUriHostAddress(session.get()), nullptr);
}

} // namespace

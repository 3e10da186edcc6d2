#include "platform/discovery/ServiceInstances.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const ServiceIdentity kOffice{"Office", "_printer._tcp", "local"};
const ServiceIdentity kLab{"Lab", "_printer._tcp", "local"};

TEST(ServiceInstances, AServiceOnSeveralInterfacesAppearsOnceAndGoesWithTheLast) {
    struct Step {
        bool add;
        const ServiceIdentity* service;
        int interfaceIndex;
        bool expected;
    };
    const Step steps[] = {
        {true, &kOffice, 2, true},   // first seen: appears
        {true, &kOffice, 3, false},  // another interface: nothing new
        {true, &kOffice, 3, false},  // a repeated report
        {true, &kLab, 3, true},      // another service
        {false, &kOffice, 2, false}, // still on interface 3
        {false, &kOffice, 2, false}, // gone from 2 already
        {false, &kOffice, 9, false}, // never on 9
        {false, &kOffice, 3, true},  // the last: gone
        {false, &kOffice, 3, false}, // nothing left to remove
        {true, &kOffice, 2, true},   // back again: appears again
    };
    ServiceInstances book;
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        const bool answer = step.add ? book.add(*step.service, step.interfaceIndex)
                                     : book.remove(*step.service, step.interfaceIndex);
        EXPECT_EQ(answer, step.expected);
    }
    EXPECT_EQ(book.services(), (std::vector<ServiceIdentity>{kLab, kOffice}));
}

TEST(ServiceInstances, InterfacesAreListedFirstSeenFirst) {
    ServiceInstances book;
    book.add(kOffice, 5);
    book.add(kOffice, 2);
    EXPECT_EQ(book.interfacesOf(kOffice), (std::vector<int>{5, 2}));
    EXPECT_TRUE(book.interfacesOf(kLab).empty());

    // The same name in another domain is another service.
    const ServiceIdentity elsewhere{"Office", "_printer._tcp", "example.invalid"};
    EXPECT_TRUE(book.add(elsewhere, 5));
    EXPECT_EQ(book.services().size(), 2u);
    book.clear();
    EXPECT_TRUE(book.empty());
}

} // namespace

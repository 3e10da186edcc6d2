/*
 * Checks PtrLinkList, a doubly linked list that owns the elements added to it and destroys them
 * from first to last. Elements derive from LinkElement_Dual, which gives them their prev and next
 * links. Note writes its name to a log when it is destroyed, which makes ownership visible, and
 * the other tests read links, positions and iterators through nameOf.
 */
#include "core/PtrLinkList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records its destruction, so the tests see what the list destroys and when.
struct Note : LinkElement_Dual {
    Note(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
    ~Note() override { mLog.push_back(mName); }
    // Held by reference and written to in the destructor, so a test has to declare its log before
    // the list.
    std::vector<std::string>& mLog;
    std::string mName;
};

// The cast holds because these lists are filled with Note objects alone. Null becomes a text, so a
// missing element shows up in a failed comparison.
std::string nameOf(LinkElement_Dual* element) {
    return element ? static_cast<Note*>(element)->mName : "(null)";
}

} // namespace

TEST(PtrLinkList, DestroysEveryElementFirstToLast) {
    std::vector<std::string> log;
    {
        // The block ends the list's life before the log is compared below.
        PtrLinkList list(new Note(log, "first"));
        EXPECT_TRUE(list.ok());
        EXPECT_TRUE(list.add(new Note(log, "second")));
        EXPECT_TRUE(list.add(std::make_unique<Note>(log, "third")));
        EXPECT_EQ(list.count(), 3u);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(PtrLinkList, AddLinksAfterTheLast) {
    std::vector<std::string> log;
    PtrLinkList list;
    list.add(new Note(log, "a"));
    list.add(new Note(log, "b"));
    EXPECT_EQ(nameOf(list.first()), "a");
    EXPECT_EQ(nameOf(list.last()), "b");
    EXPECT_EQ(list.first()->prev(), nullptr);
    EXPECT_EQ(list.first()->next(), list.last());
    EXPECT_EQ(list.last()->prev(), list.first());
    EXPECT_EQ(list.last()->next(), nullptr);
}

TEST(PtrLinkList, NullElementIsRefused) {
    // A null first element leaves the list empty and not ok, while a list built without arguments
    // is empty and ok.
    PtrLinkList list(nullptr);
    EXPECT_FALSE(list.ok());
    EXPECT_FALSE(list.add(static_cast<LinkElement_Dual*>(nullptr)));
    EXPECT_EQ(list.count(), 0u);
    EXPECT_TRUE(PtrLinkList().ok());
}

TEST(PtrLinkList, IndexCountsFromZeroAndAnswersNullAtTheCount) {
    std::vector<std::string> log;
    PtrLinkList list;
    EXPECT_EQ(list.index(0), nullptr);
    list.add(new Note(log, "a"));
    list.add(new Note(log, "b"));
    EXPECT_EQ(nameOf(list.index(0)), "a");
    EXPECT_EQ(nameOf(list.index(1)), "b");
    EXPECT_EQ(list.index(2), nullptr);
    EXPECT_EQ(list.index(65535), nullptr);
}

TEST(PtrLinkList, IteratorWalksBothWaysAndStaysNullOffTheEnds) {
    std::vector<std::string> log;
    PtrLinkList list(new Note(log, "a"));
    list.add(new Note(log, "b"));
    EXPECT_EQ(nameOf(*list.iterator()), "a");

    LinkElementDualIterator it(list);
    EXPECT_EQ(nameOf(*it++), "a");
    EXPECT_EQ(nameOf(*it), "b");
    ++it;
    EXPECT_EQ(*it, nullptr);
    ++it;
    // Once off the end the iterator has no element to step from, so stepping back does not return
    // to b.
    --it;
    EXPECT_EQ(*it, nullptr);
    EXPECT_EQ(it, list.end());

    LinkElementDualIterator back(list.last());
    EXPECT_EQ(nameOf(*back--), "b");
    EXPECT_EQ(nameOf(*back), "a");
    --back;
    EXPECT_EQ(*back, nullptr);

    std::vector<std::string> names;
    for (LinkElement_Dual* element : list) {
        names.push_back(nameOf(element));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

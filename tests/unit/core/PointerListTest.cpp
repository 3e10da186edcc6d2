/*
 * Checks PointerList, a linked list of pointers that leaves the elements themselves to the caller:
 * here they are plain ints that the tests own. The tests insert, erase and pop at the ends and in
 * the middle, and compare the resulting order through contents(). Iterators tie these steps
 * together: Begin and InsertBefore hand them out, and Erase takes one, clears it in the caller and
 * answers the position after it. An end or cleared iterator reads as null.
 */
#include "core/PointerList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Gathers the elements in iteration order, so that one comparison of vectors checks order and
// number together.
std::vector<int*> contents(const PointerList<int>& list) {
    std::vector<int*> out;
    for (int* element : list) {
        out.push_back(element);
    }
    return out;
}

struct PointerListTest : ::testing::Test {
    int a = 1, b = 2, c = 3;
};

} // namespace

TEST_F(PointerListTest, EraseOfTheOnlyElementAnswersEndAndEmptiesTheList) {
    PointerList<int> list;
    list.PushBack(&a);
    PointerList<int>::Itr it = list.Begin();
    PointerList<int>::Itr next = list.Erase(it);
    EXPECT_EQ(next, list.End());
    EXPECT_EQ(list.Size(), 0);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Begin(), list.End());
    EXPECT_EQ(list.Front(), nullptr);
    EXPECT_EQ(list.Back(), nullptr);
    // The caller's iterator is cleared.
    EXPECT_EQ(it, PointerList<int>::Itr());
    EXPECT_EQ(*it, nullptr);
}

TEST_F(PointerListTest, EraseAnswersTheFollowingNode) {
    PointerList<int> list;
    list.PushBack(&a);
    list.PushBack(&b);
    list.PushBack(&c);
    // Begin is stepped once, so the iterator designates b, which has a neighbour on both sides to
    // be joined.
    PointerList<int>::Itr it = ++list.Begin();
    PointerList<int>::Itr next = list.Erase(it);
    EXPECT_EQ(*next, &c);
    EXPECT_EQ(contents(list), (std::vector<int*>{&a, &c}));
    EXPECT_EQ(list.Size(), 2);
}

TEST_F(PointerListTest, EraseOfANullIteratorAnswersBeginAndOfEndChangesNothing) {
    PointerList<int> list;
    list.PushBack(&a);
    // A default iterator designates no place in the list, and Erase answers it with Begin; neither
    // this call nor the one with End removes a.
    PointerList<int>::Itr none;
    EXPECT_EQ(list.Erase(none), list.Begin());
    PointerList<int>::Itr end = list.End();
    EXPECT_EQ(list.Erase(end), list.End());
    EXPECT_EQ(list.Size(), 1);
}

TEST_F(PointerListTest, EraseOfARangeStopsBeforeLast) {
    PointerList<int> list;
    list.PushBack(&a);
    list.PushBack(&b);
    list.PushBack(&c);
    // After two steps last designates c, so the range holds a and b, and last must stay usable
    // once they are gone.
    PointerList<int>::Itr last = list.Begin();
    ++last;
    ++last;
    EXPECT_EQ(list.Erase(list.Begin(), last), last);
    EXPECT_EQ(contents(list), (std::vector<int*>{&c}));
    EXPECT_EQ(list.Erase(list.Begin(), list.End()), list.End());
    EXPECT_TRUE(list.Empty());
}

TEST_F(PointerListTest, InsertsKeepTheirPlaces) {
    PointerList<int> list;
    list.PushBack(&b);
    list.PushFront(&a);
    PointerList<int>::Itr inserted = list.InsertBefore(list.End(), &c);
    EXPECT_EQ(*inserted, &c);
    EXPECT_EQ(contents(list), (std::vector<int*>{&a, &b, &c}));
    // This puts c into the list a second time. Duplicates are allowed, so Front and Back both
    // answer it.
    list.InsertBefore(list.Begin(), &c);
    EXPECT_EQ(list.Front(), &c);
    EXPECT_EQ(list.Back(), &c);
    EXPECT_EQ(list.Size(), 4);
}

TEST_F(PointerListTest, PopsFromEitherEndAndNothingWhenEmpty) {
    PointerList<int> list;
    list.PopFront();
    list.PopBack();
    EXPECT_EQ(list.Size(), 0);
    list.PushBack(&a);
    list.PushBack(&b);
    list.PushBack(&c);
    list.PopFront();
    list.PopBack();
    EXPECT_EQ(contents(list), (std::vector<int*>{&b}));
    list.MakeEmpty();
    EXPECT_TRUE(list.Empty());
}

TEST_F(PointerListTest, IteratorsStepBothWaysAndTheConstTwinAgrees) {
    PointerList<int> list;
    list.PushBack(&a);
    list.PushBack(&b);
    PointerList<int>::Itr it = list.Begin();
    // The postfix forms answer the old position and step afterwards, so this reads a and leaves
    // the iterator on b.
    EXPECT_EQ(*it++, &a);
    EXPECT_EQ(*it, &b);
    EXPECT_EQ(*it--, &b);
    EXPECT_EQ(*it, &a);
    ++it;
    ++it;
    EXPECT_EQ(it, list.End());
    EXPECT_EQ(*it, nullptr);

    PointerList<int>::ConstItr cit = list.CBegin();
    EXPECT_EQ(*cit, &a);
    ++cit;
    EXPECT_EQ(*cit, &b);
    EXPECT_EQ(++cit, list.CEnd());
    // An Itr converts to a ConstItr that designates the same place.
    EXPECT_EQ(PointerList<int>::ConstItr(list.Begin()), list.CBegin());
}

TEST_F(PointerListTest, CopiesShareTheElementsInOrder) {
    PointerList<int> list;
    list.PushBack(&a);
    list.PushBack(&b);
    PointerList<int> copy(list);
    EXPECT_EQ(contents(copy), contents(list));
    // The copy has nodes of its own, so removing one leaves the first list at its size.
    copy.PopFront();
    EXPECT_EQ(list.Size(), 2);

    PointerList<int> assigned;
    assigned.PushBack(&c);
    // Assignment replaces the old content and does not add to it, so c is gone.
    assigned = list;
    EXPECT_EQ(contents(assigned), (std::vector<int*>{&a, &b}));

    PointerList<int>& self = assigned;
    // Emptying the target before copying would lose the elements here, since source and target are
    // the same list.
    assigned = self;
    EXPECT_EQ(contents(assigned), (std::vector<int*>{&a, &b}));
}

// Without an element type the list takes pointers of different types side by side, so the caller
// has to know what each one points to.
TEST(PointerListUntyped, HoldsUntypedPointers) {
    int x = 0;
    double y = 0;
    PointerList<> list;
    list.PushBack(&x);
    list.PushBack(&y);
    EXPECT_EQ(list.Front(), &x);
    EXPECT_EQ(list.Back(), &y);
}

TEST(PointerListGrowth, ManyElementsKeepOrderAndIteratorsThroughErasesAndReuse) {
    std::vector<int> values(3000);
    PointerList<int> list;
    std::vector<PointerList<int>::Itr> places;
    for (int& value : values) {
        // The vector already has its final size, so the element addresses stay fixed, and
        // places[i] designates the node of values[i].
        places.push_back(list.InsertBefore(list.End(), &value));
    }
    // Iterators taken early still designate their elements after the list grew.
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(*places[i], &values[i]);
    }
    // Erase every other element, then put new ones before the survivors: the
    // freed nodes are reused and every place keeps its element.
    for (std::size_t i = 0; i < values.size(); i += 2) {
        // Erase clears the iterator it is given, so from here on only the odd entries of places
        // can be used.
        list.Erase(places[i]);
    }
    EXPECT_EQ(list.Size(), 1500);
    std::vector<int> more(1500);
    std::vector<int*> expected;
    for (std::size_t i = 1; i < values.size(); i += 2) {
        // With i odd, i / 2 counts up without gaps: i = 1 uses more[0], i = 3 uses more[1], and i
        // = 2999 uses more[1499].
        list.InsertBefore(places[i], &more[i / 2]);
        expected.push_back(&more[i / 2]);
        expected.push_back(&values[i]);
    }
    EXPECT_EQ(contents(list), expected);
    EXPECT_EQ(list.Size(), 3000);

    PointerList<int> copy(list);
    // The copy must keep its 3000 elements while the first list is emptied and filled again.
    list.MakeEmpty();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Begin(), list.End());
    list.PushBack(&values[0]);
    EXPECT_EQ(contents(list), (std::vector<int*>{&values[0]}));
    EXPECT_EQ(contents(copy), expected);
}

/*
 * Checks the value classes and their containers: type tags, casts through as<>(), numeric equality
 * and lookups. A cast or lookup that does not match gives an empty handle, which the tests read as
 * false. Containers find keys and elements by equality, so the rules for equals() and hash()
 * tested on numbers also decide what a dictionary can find.
 */
#include "platform/foundation/Array.h"
#include "platform/foundation/Boolean.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Value, TypeQueryAndCastFollowTheClass) {
    ValueRef values[] = {String::create(u"x"),   Data::create(std::string_view("x")),
                         Number::createInt32(1), Boolean::create(true),
                         Array::create(),        Dictionary::create()};
    // Runs parallel to values: entry i is the tag expected for value i, so both lists must change
    // together.
    const ValueType types[] = {ValueType::String,  ValueType::Data,  ValueType::Number,
                               ValueType::Boolean, ValueType::Array, ValueType::Dictionary};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(values[i]->type(), types[i]);
    }
    EXPECT_TRUE(as<String>(values[0]));
    EXPECT_FALSE(as<Number>(values[0]));
    EXPECT_FALSE(as<MutableArray>(values[4])); // an immutable array is not mutable
    EXPECT_TRUE(as<Array>(ValueRef(MutableArray::create())));
}

TEST(Value, NumbersCompareByValueAcrossKinds) {
    EXPECT_TRUE(Number(2).equals(Number(2.0)));
    EXPECT_TRUE(Number(std::int64_t{2}).equals(Number(2)));
    EXPECT_FALSE(Number(2).equals(Number(2.5)));
    // Numbers that are equal must hash alike, or a key stored as an integer could not be found
    // through a real.
    EXPECT_EQ(Number(2).hash(), Number(2.0).hash());
    // Conversion drops the fraction towards zero, so -2.7 gives -2, and clamps what is out of
    // range: 2^40 becomes INT32_MAX.
    EXPECT_EQ(Number(-2.7).int32(), -2);
    EXPECT_EQ(Number(std::int64_t{1} << 40).int32(), INT32_MAX);
    EXPECT_EQ(Number(1e300).int64(), INT64_MAX);
}

TEST(Value, DictionaryLooksUpByEqualKeysOfAnyType) {
    auto dictionary = MutableDictionary::create();
    dictionary->set("name", String::fromUtf8("Sample"));
    dictionary->set(Number::createInt32(81), String::fromUtf8("feature"));
    dictionary->set("name", String::fromUtf8("Other")); // replaces, keeps position
    dictionary->set("gone", Boolean::create(true));
    dictionary->remove("gone");

    ASSERT_EQ(dictionary->count(), 2u);
    EXPECT_EQ(dictionary->get<String>("name")->utf8(), "Other");
    // The key was stored as the integer 81 and is found through the real 81.0.
    EXPECT_EQ(dictionary->get<String>(Number(81.0))->utf8(), "feature");
    EXPECT_FALSE(dictionary->get<Number>("name"));
    EXPECT_FALSE(dictionary->get("missing"));
    EXPECT_EQ(as<String>(dictionary->entries()[0].first)->utf8(), "name");

    auto copy = MutableDictionary::createCopy(*dictionary);
    // Changing the copy must leave the original at two entries.
    copy->set("extra", Boolean::create(false));
    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_FALSE(copy->equals(*dictionary));
    copy->remove("extra");
    EXPECT_TRUE(copy->equals(*dictionary));
}

TEST(Value, MutableArrayIgnoresNullAndOutOfRange) {
    auto array = MutableArray::create();
    array->append(String::create(u"a"));
    array->append(nullptr);
    // Position 5 is past the end of a one-element array, so nothing is added. The insert at 0 then
    // gives c, a, and the calls with index 9 change nothing, which leaves two elements.
    array->insert(5, String::create(u"b"));
    array->insert(0, String::create(u"c"));
    array->set(9, String::create(u"d"));
    array->remove(9);
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(array->get<String>(0)->utf16(), u"c");
    EXPECT_FALSE(array->at(2));
    EXPECT_EQ(array->indexOf(String(u"a")), 1u);
}

/*
 * Keeps entries in a vector in insertion order, beside a hash index from each key's pointer to its
 * position. The index hashes and compares the keys' values, not their addresses. Lookups go
 * through the index to the vector, and put and erase keep the two in step. Text keys become String
 * objects first.
 */
#include "platform/foundation/Dictionary.h"

#include "platform/foundation/String.h"

namespace platform {

namespace {

// A string key for a lookup by UTF-8 text; invalid UTF-8 matches no key.
std::shared_ptr<const String> keyFor(std::string_view utf8Key) {
    return String::fromUtf8(utf8Key);
}

} // namespace

Dictionary::Dictionary(std::vector<Entry> entries) {
    for (auto& [key, value] : entries) {
        put(std::move(key), std::move(value));
    }
}

Dictionary::Dictionary(const Dictionary& other) : Value(other), mEntries(other.mEntries) {
    reindex();
}

DictionaryRef Dictionary::create(std::vector<Entry> entries) {
    return std::make_shared<const Dictionary>(std::move(entries));
}

bool Dictionary::equals(const Value& other) const {
    auto* dictionary = dynamic_cast<const Dictionary*>(&other);
    if (!dictionary || dictionary->count() != count()) {
        return false;
    }
    // Keys are unique, so equal counts and a match for each key here are enough; order does not
    // matter.
    for (const auto& [key, value] : mEntries) {
        if (!sameValue(value, dictionary->get(*key))) {
            return false;
        }
    }
    return true;
}

std::size_t Dictionary::hash() const {
    // Uses only the count, so equal dictionaries hash alike in whatever order they were filled:
    // two entries give 85.
    return mEntries.size() * 37 + 11;
}

ValueRef Dictionary::get(const Value& key) const {
    auto found = mIndex.find(&key);
    return found == mIndex.end() ? nullptr : mEntries[found->second].second;
}

ValueRef Dictionary::get(std::string_view utf8Key) const {
    auto key = keyFor(utf8Key);
    return key ? get(*key) : nullptr;
}

void Dictionary::put(ValueRef key, ValueRef value) {
    if (!key) {
        return;
    }
    if (!value) {
        erase(*key);
        return;
    }
    auto found = mIndex.find(key.get());
    if (found != mIndex.end()) {
        // The old key object stays, because the index points to it.
        mEntries[found->second].second = std::move(value);
        return;
    }
    mEntries.emplace_back(std::move(key), std::move(value));
    // The pointer is read from the stored entry because key is null after the move. Vector growth
    // moves the references, not the key objects, so indexed pointers stay valid.
    mIndex.emplace(mEntries.back().first.get(), mEntries.size() - 1);
}

void Dictionary::erase(const Value& key) {
    auto found = mIndex.find(&key);
    if (found == mIndex.end()) {
        return;
    }
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Later entries have moved down one place: after erasing position 1, the entry at 2 is at 1.
    // Each erase therefore costs a full rebuild.
    reindex();
}

void Dictionary::reindex() {
    mIndex.clear();
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        mIndex.emplace(mEntries[i].first.get(), i);
    }
}

MutableDictionaryRef MutableDictionary::create() {
    return std::make_shared<MutableDictionary>();
}

MutableDictionaryRef MutableDictionary::createCopy(const Dictionary& dictionary) {
    return std::make_shared<MutableDictionary>(dictionary.entries());
}

void MutableDictionary::set(ValueRef key, ValueRef value) {
    put(std::move(key), std::move(value));
}

void MutableDictionary::set(std::string_view utf8Key, ValueRef value) {
    // Text that makes no key leaves the dictionary unchanged.
    if (auto key = keyFor(utf8Key)) {
        put(std::move(key), std::move(value));
    }
}

void MutableDictionary::remove(std::string_view utf8Key) {
    if (auto key = keyFor(utf8Key)) {
        erase(*key);
    }
}

void MutableDictionary::clear() {
    mEntries.clear();
    mIndex.clear();
}

} // namespace platform

#pragma once

// A map from keys to values: immutable Dictionary and MutableDictionary. Any
// value can be a key (compared with equals()); string keys have shortcuts that
// take UTF-8. Entries keep the order in which their keys were first added.

#include "platform/foundation/Value.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class Dictionary;
class MutableDictionary;
using DictionaryRef = std::shared_ptr<const Dictionary>;
using MutableDictionaryRef = std::shared_ptr<MutableDictionary>;

class Dictionary : public Value {
public:
    using Entry = std::pair<ValueRef, ValueRef>;

    Dictionary() = default;
    // Later entries replace earlier ones with an equal key; entries with a null
    // key or value are dropped.
    explicit Dictionary(std::vector<Entry> entries);
    Dictionary(const Dictionary& other);

    static DictionaryRef create(std::vector<Entry> entries = {});

    ValueType type() const override { return ValueType::Dictionary; }
    bool equals(const Value& other) const override;
    std::size_t hash() const override;

    std::size_t count() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }

    // The value for key, or null when there is none.
    ValueRef get(const Value& key) const;
    ValueRef get(std::string_view utf8Key) const;

    // The value for key as T, or null when absent or of another type.
    template <class T> std::shared_ptr<const T> get(const Value& key) const {
        return as<T>(get(key));
    }
    template <class T> std::shared_ptr<const T> get(std::string_view utf8Key) const {
        return as<T>(get(utf8Key));
    }

    bool contains(const Value& key) const { return get(key) != nullptr; }
    bool contains(std::string_view utf8Key) const { return get(utf8Key) != nullptr; }

    // The entries in order.
    const std::vector<Entry>& entries() const { return mEntries; }
    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }

protected:
    struct KeyHash {
        std::size_t operator()(const Value* key) const { return key->hash(); }
    };
    struct KeyEqual {
        bool operator()(const Value* a, const Value* b) const { return a->equals(*b); }
    };

    void put(ValueRef key, ValueRef value);
    void erase(const Value& key);
    void reindex();

    std::vector<Entry> mEntries;
    // Key (owned by its entry) to the entry's index.
    std::unordered_map<const Value*, std::size_t, KeyHash, KeyEqual> mIndex;
};

class MutableDictionary final : public Dictionary {
public:
    using Dictionary::Dictionary;

    // A new, empty mutable dictionary, or a mutable copy of dictionary (keys and
    // values are shared, not copied).
    static MutableDictionaryRef create();
    static MutableDictionaryRef createCopy(const Dictionary& dictionary);

    // Adds or replaces the value for key. A null value removes the key; a null
    // key does nothing.
    void set(ValueRef key, ValueRef value);
    void set(std::string_view utf8Key, ValueRef value);

    void remove(const Value& key) { erase(key); }
    void remove(std::string_view utf8Key);
    void clear();
};

} // namespace platform

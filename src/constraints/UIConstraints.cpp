/*
 * Turns constraint lines and offered options into interned ids, files them in the stores and
 * answers whether a value would conflict with the current selections. Add stores a complete line
 * at once but sets aside one with an empty option. Resolve expands those from the options
 * KVSInsert recorded, so it has to come after those calls. The tests hand a small set of supposed
 * selections to one engine, built when first needed.
 */
#include "constraints/UIConstraints.h"

#include <cstring>

UIConstraints::UIConstraints() = default;

UIConstraints::~UIConstraints() = default;

void UIConstraints::Add(const char* key1, const char* option1, const char* key2,
                        const char* option2, bool isRequires) {
    const auto textOf = [](const char* text) { return std::string_view(text ? text : ""); };
    Add(textOf(key1), textOf(option1), textOf(key2), textOf(option2), isRequires);
}

void UIConstraints::Add(std::string_view key1, std::string_view option1, std::string_view key2,
                        std::string_view option2, bool isRequires) {
    const int32_t k1 = mStrings.Insert(key1);
    const int32_t o1 = mStrings.Insert(option1);
    const int32_t k2 = mStrings.Insert(key2);
    const int32_t o2 = mStrings.Insert(option2);
    // A view that starts with a NUL byte counts as empty too, though its size is not zero.
    const auto isEmpty = [](std::string_view text) { return text.empty() || text.front() == '\0'; };
    if (isEmpty(option1) || isEmpty(option2)) {
        mSpecials.push_back({k1, o1, k2, o2, isRequires});
        return;
    }
    if (!isRequires)
        mConstraints.insert(k1, o1, k2, o2, kConstraintForbids);
}

int32_t UIConstraints::InsertKey(const char* key) {
    // A control offers all its options in a row, then takes its default: the
    // key is most often the one just interned, which a comparison confirms for
    // less than a lookup.
    const char* text = key ? key : "";
    if (!mLastKeyText || std::strcmp(mLastKeyText, text) != 0) {
        mLastKey = mStrings.Insert(text);
        // Keep the table's own text, not the caller's pointer: the caller may reuse or free its
        // buffer before the next comparison.
        mLastKeyText = mStrings.Find(mLastKey);
    }
    return mLastKey;
}

void UIConstraints::KVSInsert(const char* key, const char* option) {
    const int32_t k = InsertKey(key);
    const int32_t o = mStrings.Insert(option);
    mKeys.insert(k, o);
}

void UIConstraints::UpdateKVCache(const char* key, const char* option) {
    const int32_t k = InsertKey(key);
    const int32_t o = mStrings.Insert(option);
    mCurrent.Insert(k, o);
}

void UIConstraints::Resolve() {
    const int32_t empty = mStrings.Find("");
    if (empty < 0)
        return;
    // Inserted rather than looked up, so that both have an id to compare with even when no control
    // offers them.
    const int32_t none = mStrings.Insert("None");
    const int32_t falseOption = mStrings.Insert("False");
    const auto expands = [&](int32_t option) { return option != none && option != falseOption; };
    const auto optionsOf = [&](int32_t key) { return mKeys.GetItems(key); };

    for (const SpecialConstraint& line : mSpecials) {
        // Requires lines add nothing here, yet the clear at the end drops them with the rest.
        if (line.requiresFlag)
            continue;
        const bool omitted1 = line.option1 == empty;
        const bool omitted2 = line.option2 == empty;
        if (!omitted1 && omitted2) {
            // If key2 offers None, A and B, this stores two constraints, one with A and one with
            // B. A key without options yields none.
            for (int32_t d : optionsOf(line.key2))
                if (expands(d))
                    mConstraints.insert(line.key1, line.option1, line.key2, d, kConstraintForbids);
        } else if (omitted1 && !omitted2) {
            for (int32_t c : optionsOf(line.key1))
                if (expands(c))
                    mConstraints.insert(line.key1, c, line.key2, line.option2, kConstraintForbids);
        } else if (omitted1 && omitted2) {
            // With both options omitted the line covers every usable pair: 2 options of key1 and 3
            // of key2 give 6 constraints.
            for (int32_t c : optionsOf(line.key1)) {
                if (!expands(c))
                    continue;
                for (int32_t d : optionsOf(line.key2))
                    if (expands(d))
                        mConstraints.insert(line.key1, c, line.key2, d, kConstraintForbids);
            }
        }
    }
    mSpecials.clear();
}

const ConstraintsEngine& UIConstraints::Engine() const {
    if (!mEngine)
        mEngine = std::make_unique<ConstraintsEngine>(mCurrent, mConstraints, mKeys);
    return *mEngine;
}

bool UIConstraints::ValidateDelta(const KVCache& delta) const {
    return !Engine().HasConflicts(delta);
}

bool UIConstraints::IsKVConstrained(int32_t key, int32_t option) const {
    // The delta holds this one pair, so the other keys are tested with their current selections.
    KVCache delta;
    delta.Insert(key, option);
    return !ValidateDelta(delta);
}

bool UIConstraints::IsKVConstrained(const char* key, const char* option) const {
    return IsKVConstrained(mStrings.Find(key), mStrings.Find(option));
}

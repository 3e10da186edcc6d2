/*
 * Finds a keyword's index by an exact, case-sensitive scan of the map, whose entry sizes are
 * checked when the code is compiled.
 */
#include "security/JobNoteKeywordMap.h"

namespace {

constexpr bool fitsFields() {
    for (const auto& entry : gJobNoteKeywordMap) {
        if (entry.keyword.size() >= kJobNoteKeywordFieldSize ||
            entry.commentHead.size() >= kJobNoteKeywordFieldSize)
            return false;
    }
    return true;
}
// The field size counts the terminator, so 255 characters is the longest entry that compiles.
static_assert(fitsFields());

} // namespace

int32_t JobNoteKeywordIndex(const char* keyword) {
    if (keyword == nullptr)
        return -1;
    const std::string_view wanted(keyword);
    for (std::size_t i = 0; i < gJobNoteKeywordMap.size(); ++i) {
        if (gJobNoteKeywordMap[i].keyword == wanted)
            return static_cast<int32_t>(i);
    }
    return -1;
}

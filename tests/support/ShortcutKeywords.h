#pragma once

// The keywords of a shortcut tree's shortcuts, as tests compare them.

#include "ui/PPDTree.h"

#include <string>
#include <vector>

// The keyword of each of tree's shortcuts, in the tree's order.
inline std::vector<std::string> ShortcutKeywords(const PPDTree& tree) {
    std::vector<std::string> keywords;
    for (const PPDTreeShortcut& shortcut : tree.Shortcuts())
        keywords.push_back(shortcut.mKeyword);
    return keywords;
}

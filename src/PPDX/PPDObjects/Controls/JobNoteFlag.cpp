/*
 * Searches the names in bit order, so a name's position is its bit.
 */
#include "PPDX/PPDObjects/Controls/JobNoteFlag.h"

int JobNoteFlag::BitOfName(std::string_view name, int count) {
    for (int bit = 0; bit < count && bit < kBitCount; ++bit)
        if (kNames[size_t(bit)] == name)
            return bit;
    return -1;
}

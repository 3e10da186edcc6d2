/*
 * Takes ownership of a list and destroys it; null is accepted.
 */
#include "ui/SDMKeyValueList.h"

void FreeSDMList(std::unique_ptr<SDMKeyValueList> list) {
    list.reset();
}

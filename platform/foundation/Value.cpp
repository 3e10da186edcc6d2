/*
 * Compares two references by null state, then by identity, then by equals().
 */
#include "platform/foundation/Value.h"

namespace platform {

Value::~Value() = default;

bool sameValue(const ValueRef& a, const ValueRef& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a == b || a->equals(*b);
}

} // namespace platform

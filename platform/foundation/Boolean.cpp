/*
 * Shares one object per truth value, made on first use, while equality compares contents because
 * the public constructor can make further objects.
 */
#include "platform/foundation/Boolean.h"

namespace platform {

BooleanRef Boolean::create(bool value) {
    static const BooleanRef yes = std::make_shared<const Boolean>(true);
    static const BooleanRef no = std::make_shared<const Boolean>(false);
    return value ? yes : no;
}

bool Boolean::equals(const Value& other) const {
    auto* boolean = dynamic_cast<const Boolean*>(&other);
    return boolean && boolean->mValue == mValue;
}

} // namespace platform

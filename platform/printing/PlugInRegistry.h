#pragma once

// The plug-in loader's book of instances: a factory object registers an instance
// for its factory identifier while it lives, so the loader knows when a module
// may be unloaded and tests can read that everything made was released.

#include "platform/foundation/Uuid.h"

#include <cstddef>

namespace platform {

// One more instance of factory.
void addInstanceForFactory(const Uuid& factory);

// One less; an instance that was never added is not removed (the count stays 0).
void removeInstanceForFactory(const Uuid& factory);

// The live instances of factory, and of all factories together.
std::size_t instanceCountForFactory(const Uuid& factory);
std::size_t liveInstanceCount();

} // namespace platform

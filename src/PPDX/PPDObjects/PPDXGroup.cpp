/*
 * Defines the group's destructor, which adds nothing to the base cleanup.
 */
#include "PPDX/PPDObjects/PPDXGroup.h"

PPDXGroup::~PPDXGroup() = default;

/*
 * Destroys a roll-down and its control list, not the controls.
 */
#include "PPDX/PPDObjects/PPDXRollDown.h"

PPDXRollDown::~PPDXRollDown() = default;

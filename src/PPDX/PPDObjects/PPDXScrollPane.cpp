/*
 * Destroys a scroll pane and its roll-down list, not the roll-downs.
 */
#include "PPDX/PPDObjects/PPDXScrollPane.h"

PPDXScrollPane::~PPDXScrollPane() = default;

/*
 * Destroys a property page without deleting the scroll pane it shows.
 */
#include "PPDX/PPDObjects/PPDXProperty.h"

PPDXProperty::~PPDXProperty() = default;

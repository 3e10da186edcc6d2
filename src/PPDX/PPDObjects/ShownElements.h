#pragma once

// The elements of a model list that display options show, walked with a place of the
// walk's own (core/PointerListWalk.h): no collection's cursor moves.

#include "PPDX/PPDObjects/PPDXElement.h"
#include "core/PointerListWalk.h"

// Accepts the elements the display options show.
struct ShownUnder {
    _DISPLAY_OPTIONS_ mOptions = kDisplayDefault;
    bool operator()(const PPDXElement* element) const { return element->OkayToDisplay(mOptions); }
};

template <class T> using ShownElements = PointerListWalk<T, ShownUnder>;

#pragma once

// The process-wide display options (KZOPPD::Options) changed for a while: the
// constructor sets them, the destructor puts back what they were, also when the
// scope is left early. Guards nest.
//
// Use:
//   ScopedDisplayOptions everything(kDisplayEverything);
//   ... walks and searches see every element ...

#include "PPDX/KZOPPD.h"

class ScopedDisplayOptions {
public:
    explicit ScopedDisplayOptions(_DISPLAY_OPTIONS_ options) : mSaved(KZOPPD::Options()) {
        KZOPPD::Options(options);
    }
    ~ScopedDisplayOptions() { KZOPPD::Options(mSaved); }

    ScopedDisplayOptions(const ScopedDisplayOptions&) = delete;
    ScopedDisplayOptions& operator=(const ScopedDisplayOptions&) = delete;

    // The options that come back at the end of the scope.
    _DISPLAY_OPTIONS_ Saved() const { return mSaved; }

private:
    _DISPLAY_OPTIONS_ mSaved;
};

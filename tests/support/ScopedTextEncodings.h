/*
 * Two guards of the same shape, one for each setting: the constructor reads the current encoding
 * before it sets the new one, and the destructor sets the saved one again.
 */
#pragma once

// The process-wide system or application encoding set for a while; the one before
// comes back when the object goes.

#include "platform/foundation/TextEncoding.h"

class ScopedSystemEncoding {
public:
    explicit ScopedSystemEncoding(platform::TextEncoding encoding)
        : mSaved(platform::systemEncoding()) {
        platform::setSystemEncoding(encoding);
    }
    ~ScopedSystemEncoding() { platform::setSystemEncoding(mSaved); }
    // A copy would put the saved encoding back a second time, over whatever was set in between.
    ScopedSystemEncoding(const ScopedSystemEncoding&) = delete;
    ScopedSystemEncoding& operator=(const ScopedSystemEncoding&) = delete;

private:
    platform::TextEncoding mSaved;
};

class ScopedApplicationEncoding {
public:
    explicit ScopedApplicationEncoding(platform::TextEncoding encoding)
        : mSaved(platform::applicationEncoding()) {
        platform::setApplicationEncoding(encoding);
    }
    // Nested guards must end in reverse order: if the outer ends first, the inner then brings back
    // the outer's encoding and leaves it set.
    ~ScopedApplicationEncoding() { platform::setApplicationEncoding(mSaved); }
    ScopedApplicationEncoding(const ScopedApplicationEncoding&) = delete;
    ScopedApplicationEncoding& operator=(const ScopedApplicationEncoding&) = delete;

private:
    platform::TextEncoding mSaved;
};

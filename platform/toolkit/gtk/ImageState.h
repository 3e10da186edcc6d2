#pragma once

#include "platform/toolkit/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace platform {

struct ImageState {
    GdkPixbuf* pixbuf = nullptr; // a reference is held
};

} // namespace platform

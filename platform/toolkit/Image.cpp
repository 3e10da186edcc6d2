/*
 * Loads PNG files through GdkPixbuf and holds the decoded picture for as long as the Image lives.
 */
#include "platform/toolkit/Image.h"

#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/gtk/ImageState.h"

#include <string_view>
#include <sys/stat.h>

namespace platform {

Image::Image(std::unique_ptr<ImageState> state) : mState(std::move(state)) {}

// Gives back the one reference that readPng obtained from gdk_pixbuf_new_from_file.
Image::~Image() {
    if (mState->pixbuf != nullptr) {
        g_object_unref(mState->pixbuf);
    }
}

ImageRef Image::readPng(const std::string& path, int* status) {
    auto answer = [&](int value) {
        if (status != nullptr) {
            *status = value;
        }
    };
    struct stat info {};
    // Tested first so that a missing path or a directory answers kToolkitFileNotFound and not
    // kImageUnreadable.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        answer(kToolkitFileNotFound);
        return nullptr;
    }
    // GdkPixbuf recognises the format from the file's content, so the extension does not matter.
    // The format belongs to GdkPixbuf, while its name is a copy freed below, after the comparison.
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), nullptr, nullptr);
    gchar* formatName = format != nullptr ? gdk_pixbuf_format_get_name(format) : nullptr;
    bool png = formatName != nullptr && std::string_view(formatName) == "png";
    g_free(formatName);
    GdkPixbuf* pixbuf = png ? gdk_pixbuf_new_from_file(path.c_str(), nullptr) : nullptr;
    if (pixbuf == nullptr) {
        answer(kImageUnreadable);
        return nullptr;
    }
    auto state = std::make_unique<ImageState>();
    state->pixbuf = pixbuf;
    answer(kToolkitOk);
    return std::make_shared<const Image>(std::move(state));
}

int Image::width() const {
    return mState->pixbuf ? gdk_pixbuf_get_width(mState->pixbuf) : 0;
}
int Image::height() const {
    return mState->pixbuf ? gdk_pixbuf_get_height(mState->pixbuf) : 0;
}

} // namespace platform

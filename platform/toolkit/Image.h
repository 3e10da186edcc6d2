#pragma once

// Pictures read from PNG files (GdkPixbuf), drawn with DrawingPort::drawImage.

#include <memory>
#include <string>

namespace platform {

class Image;
using ImageRef = std::shared_ptr<const Image>;
struct ImageState;

class Image {
public:
    // The picture in the PNG file at path: null when the file is missing or is not a
    // PNG picture (*status, when given, gets kToolkitFileNotFound or
    // kImageUnreadable; 0 on success). Needs no display.
    static ImageRef readPng(const std::string& path, int* status = nullptr);

    int width() const;
    int height() const;

    const ImageState& internals() const { return *mState; }
    explicit Image(std::unique_ptr<ImageState> state);
    ~Image();

private:
    std::unique_ptr<ImageState> mState;
};

} // namespace platform

#pragma once

// Pictures of windows. Any window can be drawn, shown or hidden: a hidden window is
// laid out and drawn off the screen. Every control is drawn as on the screen, with
// its draw event sent, so user panes drawn by their handlers appear too.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Window;

// Pixels of a window's content: 32-bit 0xAARRGGBB (premultiplied), row by row.
struct SnapshotImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

// Draws the window's content: 0, or kWindowDisposed, kSnapshotFailed.
int renderWindow(Window& window, SnapshotImage& out);

// Draws the window's content into a PNG file at path: 0, or kWindowDisposed,
// kSnapshotFailed (the file could not be written).
int writeWindowSnapshot(Window& window, const std::string& path);

// Writes pixels as a PNG file: 0 or kSnapshotFailed.
int writePng(const SnapshotImage& image, const std::string& path);

} // namespace platform

#pragma once
// Reading the drawn frame back and writing it as a PNG (the --screenshot option, render tests).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    /// RGBA rows of the current read framebuffer, top row first, alpha set opaque. Needs a current GL
    /// context.
    static std::vector<uint8_t> ReadPixels(int width, int height);
    /// Writes RGBA pixels (top row first) as a PNG; false with one log line naming the file on failure.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

} // namespace engine

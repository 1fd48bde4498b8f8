/*
 * Copies the framebuffer into a tightly packed RGBA array and encodes such an array as a PNG.
 * ReadPixels and WritePng share nothing but that layout, four bytes a pixel with the top row
 * first, so the result of one goes straight to the other with the same width and height.
 */
#include "engine/render/Screenshot.h"

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/render/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

std::vector<uint8_t> Screenshot::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; images run top-down.
    std::vector<uint8_t> tmp(row);
    // With an odd height the middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + row * static_cast<size_t>(y);
        uint8_t* b = pixels.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The frame is what was seen: opaque, whatever alpha blending left in the buffer.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The signs are tested first, because a negative size cast to size_t would turn huge. The
    // empty vector ReadPixels returns for a bad size is also refused here.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Debug::LogError("screenshot " + path + ": no pixels to write");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Debug::LogError("screenshot " + path + ": cannot write the file");
        return false;
    }
    return true;
}

} // namespace engine

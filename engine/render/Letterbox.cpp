/*
 * Scales a frame by one factor to fit inside a surface, then maps surface points back through the
 * same offset and size.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

Letterbox Letterbox::Fit(glm::ivec2 frame, glm::ivec2 surface) {
    frame = glm::max(frame, glm::ivec2(1));
    surface = glm::max(surface, glm::ivec2(1));
    Letterbox box;
    box.frame = frame;
    if (frame == surface) {
        box.size = frame;
        return box;
    }
    const double scale =
        std::min(static_cast<double>(surface.x) / frame.x, static_cast<double>(surface.y) / frame.y);
    // The side that sets the scale fills the surface exactly, whatever the rounding of the other.
    const auto fitted = [&](int frameSide, int surfaceSide) {
        return std::clamp(static_cast<int>(std::lround(frameSide * scale)), 1, surfaceSide);
    };
    box.size = {fitted(frame.x, surface.x), fitted(frame.y, surface.y)};
    // A 1280x720 frame on a 1080x2340 surface gets scale 0.84375, size 1080x608 (607.5 rounded)
    // and offset (0, 866). An odd remainder puts the spare pixel on the top or right bar.
    box.offset = (surface - box.size) / 2;
    return box;
}

glm::vec2 Letterbox::SurfaceToFrame(glm::vec2 surface) const {
    return (surface - glm::vec2(offset)) * glm::vec2(frame) / glm::vec2(size);
}

} // namespace engine

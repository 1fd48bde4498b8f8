#pragma once
// How a frame of one size is shown on a surface of another (a game resolution below the window's or the
// phone's): scaled by one factor until it fills the surface one way, keeping its aspect, centred, with bars
// on the two sides left over. The same rectangle serves the drawing and the mapping of pointer positions,
// so what is drawn under a finger is what the finger hits.
#include <glm/vec2.hpp>

namespace engine {

struct Letterbox {
    glm::ivec2 frame{1, 1};
    /// The picture's lower-left corner and size on the surface, in surface pixels (origin bottom left).
    glm::ivec2 offset{0, 0};
    glm::ivec2 size{1, 1};

    /// Sizes below one pixel are read as one.
    static Letterbox Fit(glm::ivec2 frame, glm::ivec2 surface);
    /// Whether the frame covers the surface pixel for pixel (nothing to scale).
    bool identity() const { return offset == glm::ivec2(0) && size == frame; }

    /// A surface point to the frame's pixels (origin bottom left). Points on the bars land outside
    /// 0..frame; they are not moved inside, so a press beside the picture hits nothing in it.
    glm::vec2 SurfaceToFrame(glm::vec2 surface) const;
};

} // namespace engine

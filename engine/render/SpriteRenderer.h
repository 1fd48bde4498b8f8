#pragma once
// Draws a sprite, tinted by `color` (a fade changes its alpha). "enabled" shows or hides it.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};
    /// 0..31: drawn by the cameras whose culling mask holds this bit.
    int layer = 0;
};

} // namespace engine

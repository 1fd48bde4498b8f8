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
};

} // namespace engine

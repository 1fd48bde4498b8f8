#pragma once
// Text placed in the world (floating damage numbers, labels): what to write, its colour and the height of
// one line in world units. It faces the camera when drawn; the UI drawer renders it through the render
// system's world-text hook.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    glm::vec4 color{1, 1, 1, 1};
    /// Height of one line in world units.
    float size = 1.0f;
    /// Where the transform's position sits on the text block.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    /// 0..31: drawn by the cameras whose culling mask holds this bit.
    int layer = 0;
};

} // namespace engine

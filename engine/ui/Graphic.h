#pragma once
// Something a canvas draws: a colour and whether it takes pointer hits. Text and Image derive from it.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Pointer hits stop at this graphic (and reach the buttons on it or above it).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    void Awake() override;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

} // namespace engine

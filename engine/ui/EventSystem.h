#pragma once
// The game's view of the current world's UI event system.
#include <glm/vec2.hpp>

#include "engine/ui/UISystem.h"

namespace engine {

class EventSystem {
public:
    /// The pointer is over a raycast-target graphic of an active UI object (either kind of canvas).
    static bool IsPointerOverGameObject() { return State().IsPointerOverGameObject(); }
    /// The top-most raycast-target graphic's object under a screen point, or null.
    static GameObject* RaycastTop(glm::vec2 screenPixels) { return State().RaycastTop(screenPixels); }

    static UISystem& State() { return World::Current().Service<UISystem>(); }
};

} // namespace engine

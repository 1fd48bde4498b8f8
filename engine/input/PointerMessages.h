#pragma once
// Pointer presses on objects in the world: when the primary pointer goes down, the object whose collider the
// main camera's ray through the pointer meets first hears OnPointerDown (every enabled component of it);
// when the pointer goes up, wherever it is then, that same object hears OnPointerUp. Runs at the input
// phase, right after the input state has taken the frame's events.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class InputState;

class PointerMessages : public WorldService {
public:
    using Picker = std::function<GameObject*(const Ray&)>;

    explicit PointerMessages(World& world);

    /// Makes sure the world delivers pointer messages (idempotent).
    static void Install(World& world) { world.Service<PointerMessages>(); }

    /// Replaces how a ray finds its object (an empty function brings back the default: the physics world's
    /// ray cast when the world has one, else PickByBounds).
    void SetPicker(Picker picker) { picker_ = std::move(picker); }
    /// The object the pointer at `pixels` would press, through the main camera; null when none.
    GameObject* Pick(glm::vec2 pixels) const;
    /// The default picking: the nearest world box of an enabled collider on an active object that the ray
    /// enters (triggers included). A box around the ray's origin is not hit, as with a physics ray cast.
    static GameObject* PickByBounds(const Ray& ray);

    /// The object pressed and not yet released (null when none or gone).
    GameObject* pressed() const { return pressed_.get(); }

private:
    void OnInput();
    void Send(GameObject* target, bool down);

    World& world_;
    InputState& input_;
    Picker picker_;
    Ref<GameObject> pressed_;
};

} // namespace engine

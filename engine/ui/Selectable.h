#pragma once
// Base of the UI controls that take clicks (buttons, sliders, input fields). A click is a press and a
// release on the same control while it is interactable; the UI system finds the nearest enabled control on
// the object hit or above it.
#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Interactable, enabled and on an active object: what a press and a click need.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    /// A press and a release landed on this control.
    virtual void OnPointerClick() {}
    void Awake() override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

private:
    bool interactable_ = true;
};

} // namespace engine

/*
 * Tints a button's image by the button's interactable state, read again in each LateUpdate.
 */
#include "content/InteractableLook.h"

#include "engine/core/GameObject.h"

namespace content {

void InteractableLook::LateUpdate() {
    const engine::Button* b = button.get();
    engine::Image* i = image.get();
    if (b && i) i->color = b->interactable() ? onColor : offColor;
}

void InteractableLook::VisitRefs(engine::RefVisitor& v) {
    v.required("button", button);
    v.required("image", image);
}

InteractableLook* AddInteractableLook(engine::Button& button) {
    engine::GameObject& go = *button.gameObject();
    auto* look = go.AddComponent<InteractableLook>();
    look->button = &button;
    look->image = go.GetComponent<engine::Image>();
    // Sampled once, here: LateUpdate overwrites a later change to the image's own colour, so
    // change onColor instead.
    if (const engine::Image* i = look->image.get()) look->onColor = i->color;
    return look;
}

} // namespace content

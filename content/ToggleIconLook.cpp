/*
 * Derives a toggle's whole look from its icon's current sprite, repeated each frame, so no other
 * code has to report a change.
 */
#include "content/ToggleIconLook.h"

namespace content {
namespace {

constexpr glm::vec4 kOnColor{0.35f, 0.95f, 0.4f, 1};
constexpr glm::vec4 kOffColor{0.45f, 0.45f, 0.5f, 1};
constexpr glm::vec4 kOffBackColor{0.27f, 0.29f, 0.34f, 1};
constexpr glm::vec4 kOffTextColor{0.9f, 0.9f, 0.92f, 1};

} // namespace

void ToggleIconLook::LateUpdate() {
    engine::Image* image = icon.get();
    if (!image) return;
    // Any sprite name other than onSprite counts as off.
    const bool on = image->sprite == onSprite;
    // Written every frame, so a colour set elsewhere on the icon does not last.
    image->color = on ? kOnColor : kOffColor;
    if (engine::Text* state = stateText.get()) {
        state->SetText(on ? "On" : "Off");
        state->color = on ? kOnColor : kOffTextColor;
    }
    if (engine::Image* button = back.get()) button->color = on ? onBackColor : kOffBackColor;
    if (engine::GameObject* line = strike.get()) line->SetActive(!on);
}

void ToggleIconLook::VisitRefs(engine::RefVisitor& v) {
    v.required("icon", icon);
    v.required("stateText", stateText);
    v.required("strike", strike);
    v.required("back", back);
}

} // namespace content

#pragma once
// The small calls every screen component makes on what the editor may have left empty: a sound by name, a
// floating alert, showing an object, writing a text, making a button pressable. Each does nothing when its
// target is missing.
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/AudioManager.h"
#include "kit/VarnelUtilities.h"

namespace screen_calls {

/// A float as the player reads it, in the shortest form that gives it back and never with an exponent: "2",
/// "1.5", "0.25", "100000".
inline std::string NumberText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

inline void PlaySound(const std::string& name) {
    if (VarnelKit::AudioManager* audio = VarnelKit::AudioManager::instance.get()) audio->Play(name);
}

inline void ShowAlert(const std::string& text) {
    if (VarnelKit::VarnelUtilities* utilities = VarnelKit::VarnelUtilities::instance.get())
        utilities->showAlertText(text);
}

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

/// Shows or hides the object that carries `component`.
template <class T> void SetObjectShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject()->SetActive(shown);
}

inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) t->SetText(std::move(value));
}

inline void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.get()) b->SetInteractable(interactable);
}

} // namespace screen_calls

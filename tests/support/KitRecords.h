#pragma once
// What the kit has put out so far, read back the way a player would name it: the sounds by their names in
// the sound table, and the floating alerts on the "Canvas" by their texts.
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "kit/AudioManager.h"

namespace testing_support {

/// The names of the sounds played since the device's record was last cleared, in order.
inline std::vector<std::string> PlayedSounds() {
    std::vector<std::string> names;
    const VarnelKit::AudioManager* audio = VarnelKit::AudioManager::instance.get();
    if (!audio) return names;
    for (const auto& play : engine::Audio::System().nullDevice()->plays())
        for (const VarnelKit::Sounds& s : audio->sounds)
            if (s.clip && s.clip->name() == play.clip) {
                names.push_back(s.Name);
                break;
            }
    return names;
}

/// The texts of the floating alerts on screen, oldest first.
inline std::vector<std::string> AlertsOnScreen() {
    std::vector<std::string> texts;
    const engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    for (size_t i = 0; canvas && i < canvas->transform()->childCount(); ++i) {
        const engine::GameObject* child = canvas->transform()->GetChild(i)->gameObject();
        if (child->name() == "AlertText" && !child->isTemplate())
            texts.push_back(child->GetComponentInChildren<engine::Text>()->text());
    }
    return texts;
}

} // namespace testing_support

#pragma once
// Which of the screen manager's screens are up, looked up by name through the list it was built with.
#include "Script/ScreenName.h"
#include "Script/UIManager.h"
#include "engine/core/GameObject.h"

namespace screens_test {

/// The root object listed for `name`, or null.
inline engine::GameObject* ScreenObject(const Dunmarch::UIManager& screens, ScreenName name) {
    for (const Dunmarch::Screens& s : screens.gameScreens)
        if (s.name == name) return s.screenObject.get();
    return nullptr;
}

/// Whether the screen `name` is listed and switched on.
inline bool Shown(const Dunmarch::UIManager& screens, ScreenName name) {
    const engine::GameObject* go = ScreenObject(screens, name);
    return go && go->activeSelf();
}

} // namespace screens_test

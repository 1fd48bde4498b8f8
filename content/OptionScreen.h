#pragma once
// The developer option screen of the kit game manager, built the way the editor would: the option button in
// the top-right corner (shown in development builds only) and the screen with its four entries, the typed
// level and its close control, every control bound to its handler.
namespace engine {
class GameObject;
}
namespace VarnelKit {
class GameManager;
}

namespace content {

/// Adds "OptionBtn" and the hidden "OptionScreen" under `canvas` and fills `manager`'s fields for them.
void AddOptionScreen(engine::GameObject& canvas, VarnelKit::GameManager& manager);

} // namespace content

#pragma once
// The kit's objects of a game scene, built the way the editor would: the audio manager with the sound
// table, the utilities with the alert-text and pause-panel templates, the kit game manager with its
// developer option screen, and the scene loader with its loading screen and fader.
namespace engine {
class GameObject;
}

namespace content {

/// Adds the "AudioManager", "VarnelUtilities" and "GameManager" objects (scene roots), and the alert-text
/// template, "OptionBtn" and "OptionScreen" under `canvas`. Returns the "GameManager" object.
engine::GameObject* AddKitObjects(engine::GameObject& canvas);

/// Adds the "LoadingManager" object and, under `canvas`, its hidden "LoadingScreen" (with "LoadingText")
/// and "SceneFader". Returns the "LoadingManager" object.
engine::GameObject* AddLoadingObjects(engine::GameObject& canvas);

} // namespace content

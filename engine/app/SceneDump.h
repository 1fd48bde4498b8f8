#pragma once
// The scene state as JSON: what a scenario's `dump` step writes and what end-to-end tests read.
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class World;

class SceneDump {
public:
    static nlohmann::json Capture(const World& world);
    /// Object path from its scene root: "Canvas/HomeScreen/PlayBtn".
    static std::string PathOf(const GameObject& object);
    /// Where the player sees the object, in screen pixels (origin bottom-left): a UI object's rect centre,
    /// else its position through the main camera. False when neither can be had (behind the camera).
    static bool ScreenPosition(const World& world, const GameObject& object, glm::vec2& out);
};

} // namespace engine

#pragma once
// The scene state as JSON: what a scenario's `dump` step writes and what end-to-end tests read.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class World;

class SceneDump {
public:
    static nlohmann::json Capture(const World& world);
    /// Object path from its scene root: "Canvas/HomeScreen/PlayBtn".
    static std::string PathOf(const GameObject& object);
};

} // namespace engine

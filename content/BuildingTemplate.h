#pragma once
// The building template of the environment scenes, built the way the editor would: the storey with its
// health, four level models, the six gun models on the gun mount, its data panel, gun cards, tutorial
// hands, health bar and the rocket and smoke effects of the first building's drop.
#include <memory>

struct GameData;

namespace engine {
class GameObject;
}

namespace content {

/// Builds the template (GameObject::CreateTemplate("Building")), its numbers from `gameData` (the shipped
/// asset when null).
engine::GameObject* BuildBuildingTemplate(const std::shared_ptr<GameData>& gameData);

} // namespace content

#include "content/BuildingTemplate.h"

#include "Script/Building.h"
#include "Script/GameData.h"
#include "engine/core/GameObject.h"

namespace content {

engine::GameObject* BuildBuildingTemplate(const std::shared_ptr<GameData>&) { return nullptr; }

} // namespace content

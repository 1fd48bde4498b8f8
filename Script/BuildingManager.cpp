#include "Script/BuildingManager.h"

#include "Script/Building.h"
#include "Script/EnemyManager.h"

BuildingManager::BuildingManager() {}
void BuildingManager::Awake() {}
void BuildingManager::OnEnable() {}
void BuildingManager::Start() {}
void BuildingManager::Update() {}
void BuildingManager::OnApplicationQuit() {}
int BuildingManager::LevelIndex(int level, int, int, int) { return level; }
const char* BuildingManager::EnvironmentSceneName(int, int, int, int) { return "Environment1"; }
void BuildingManager::SpawnBuilding(bool, int, bool, bool) {}
float BuildingManager::FindNearestValue(float) const { return -1; }
int BuildingManager::FindSwapObjectIndex(float) const { return 0; }
void BuildingManager::SortBuildingUIData() {}
void BuildingManager::SortBuildingData() {}
void BuildingManager::CheckingForPlayGame() {}
void BuildingManager::CheckForRemoveBtn() {}
void BuildingManager::RemoveBuilding(Building*, bool) {}
void BuildingManager::SellBuildingUsingCoin(const std::shared_ptr<BuildingUIData>&, Building*) {}
Building* BuildingManager::GetTargetForEnemy() const { return nullptr; }
Building* BuildingManager::GetSecondTargetForEnemy() const { return nullptr; }
void BuildingManager::GetPlayerGunData() {}
void BuildingManager::SetPlayerGunData() {}
void BuildingManager::FetchGameData() {}
engine::Routine BuildingManager::RetrieveJsonData() { co_return; }
void BuildingManager::SaveBuildingAllUIData() {}
void BuildingManager::DeleteAvailableJson() {}
void BuildingManager::VisitRefs(engine::RefVisitor&) {}
engine::Routine BuildingManager::StartUp() { co_return; }
void BuildingManager::RebuildYPositions() {}

#include "Script/Building.h"

#include "Script/HealthController.h"

Building::Building() : buildData(std::make_shared<BuildingUIData>()) {}

Building::Building(const Building& other)
    : engine::Component(other), buildData(std::make_shared<BuildingUIData>()) {}

void Building::OnEnable() {}
void Building::OnDisable() {}
void Building::Start() {}
void Building::TurnOnGunCardScreen(const std::vector<int>&) {}
void Building::DisplayBuildingData() {}
void Building::DisplayGunData(bool, bool) {}
void Building::SetPlayerHealth() {}
void Building::OnTakeDamage(const std::string&) {}
void Building::onBulidingDestroy(const std::string&) {}
void Building::CheckBuildSwapCondition(float, float, engine::GameObject*) {}
void Building::OnPlayGame() {}
void Building::OnBoosterModeActive() {}
void Building::OnBoosterModeInactive() {}
void Building::OnSellBuildingAction(int) {}
void Building::OnRemoveBuildBtnAction(bool) {}
void Building::OnUpgradeGunUsingCard(BuildingType, int) {}
std::string Building::GetCoinTextValue(int value) { return std::to_string(value); }
void Building::SetSliderLines(int) {}
void Building::VisitRefs(engine::RefVisitor&) {}

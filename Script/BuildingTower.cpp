// The building's answers to the fight: its health bar after a hit, its fall, and the freeze at Play.
#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/EnemyManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void Building::OnTakeDamage(const std::string& id) {
    if (id != uId) return;
    timeSinceLastDamage = 0;
    if (engine::GameObject* bar = healthBar.get()) bar->SetActive(true);
}

void Building::onBulidingDestroy(const std::string& id) {
    if (id != uId || isDestroyed_) return;
    isDestroyed_ = true;
    BuildingManager* manager = BuildingManager::instance.get();
    // The enemy it held goes back to the unclaimed list, so another building can take it.
    if (engine::GameObject* held = targetEnemy.get())
        if (EnemyManager* level = manager ? manager->currentLevelEnemyManager.get() : nullptr)
            level->enemiesList.emplace_back(held);
    targetEnemy = nullptr;
    if (manager) manager->RemoveBuilding(this, false);
    engine::Destroy(gameObject());
}

void Building::OnPlayGame() {
    if (buildData)
        if (engine::GameObject* panel = buildData->buildingDataContainer.get()) panel->SetActive(false);
    isBuildingIsMoveable = false;
}

void Building::OnPointerDown() {}
void Building::OnPointerUp() {}
void Building::MoveUp() {}
void Building::MoveDown() {}
void Building::OnSellBuilding() {}
void Building::SellBuilding() {}

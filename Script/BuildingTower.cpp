// The building's share of the tower: its drag to another slot, the moves that make room for a dragged
// building, the sale, its health bar after a hit, its fall, and the freeze at Play.
#include <algorithm>
#include <cmath>

#include "Script/Actions.h"
#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/EnemyManager.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace {

constexpr float kSlotSpacing = 2.3f;
constexpr double kSlotMoveSeconds = 0.15;
constexpr double kDragScaleSeconds = 0.2;
constexpr float kDraggedScale = 1.25f;
constexpr double kSoldLingerSeconds = 0.1;
constexpr float kSlotTolerance = 0.01f;

void SetPanelShown(const BuildingUIData* record, bool shown) {
    if (record)
        if (engine::GameObject* panel = record->buildingDataContainer.get()) panel->SetActive(shown);
}

} // namespace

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
    SetPanelShown(buildData.get(), false);
    isBuildingIsMoveable = false;
}

// --- Drag ------------------------------------------------------------------------------------------

bool Building::IsBeingDragged() const {
    const BuildingManager* manager = BuildingManager::instance.get();
    return manager && manager->isStartDragging && manager->dragBuildingReference.get() == gameObject();
}

void Building::OnPointerDown() {
    BuildingManager* manager = BuildingManager::instance.get();
    if (!manager || engine::EventSystem::IsPointerOverGameObject() || !isBuildingIsMoveable) return;
    if (isSold_ || manager->isStartDragging) return;

    engine::Transform* t = transform();
    // A move still under way (a slot change, the spawn's push up) ends at once, so the drag starts from the
    // slot the building owns rather than from a height between two.
    engine::Tween::Kill(*t, true);
    engine::Tween::Scale(*t, glm::vec3(kDraggedScale), kDragScaleSeconds);
    manager->dragBuildingReference = gameObject();
    manager->isStartDragging = true;
    manager->SelectedBuildYPosition = OnSlot(t->position().y);
    SetPanelShown(buildData.get(), false);
}

void Building::OnPointerUp() {
    // Only a drag of this building is dropped, and any release ends it wherever the pointer is: a release
    // over the interface would otherwise leave the building following the pointer.
    if (!IsBeingDragged()) return;
    BuildingManager* manager = BuildingManager::instance.get();

    engine::Transform* t = transform();
    engine::Tween::Kill(*t);
    engine::Tween::Scale(*t, glm::vec3(1), kDragScaleSeconds);
    manager->dragBuildingReference = nullptr;
    manager->isStartDragging = false;
    SetPanelShown(buildData.get(), true);
    t->SetPosition(glm::vec3(0, manager->SelectedBuildYPosition, 0));
    if (buildData) buildData->buildIndex = manager->FindSwapObjectIndex(manager->SelectedBuildYPosition);
    manager->SortBuildingUIData();
    manager->SortBuildingData();
    manager->SaveBuildingAllUIData();
}

void Building::CheckBuildSwapCondition(float y, float actualPos, engine::GameObject* obj) {
    if (obj == gameObject() || y == actualPos) return;
    BuildingManager* manager = BuildingManager::instance.get();
    // A move still under way ends first, so the test and the next move start from a slot.
    engine::Tween::Kill(*transform(), true);
    const float h = OnSlot(transform()->position().y);
    if (y < actualPos && y <= h && h < actualPos)
        MoveUp();
    else if (y > actualPos && actualPos < h && h <= y)
        MoveDown();
    else
        return;
    if (manager) manager->SelectedBuildYPosition = y;
}

void Building::MoveUp() {
    engine::Transform* t = transform();
    engine::Tween::MoveY(*t, OnSlot(OnSlot(t->position().y) + kSlotSpacing), kSlotMoveSeconds);
    if (buildData) buildData->buildIndex -= 1;
}

void Building::MoveDown() {
    engine::Transform* t = transform();
    engine::Tween::MoveY(*t, OnSlot(OnSlot(t->position().y) - kSlotSpacing), kSlotMoveSeconds);
    if (buildData) buildData->buildIndex += 1;
}

// Heights reached by adding and taking away the spacing drift from the slots by a rounding error or two,
// enough to fail the exact comparisons of the next swap; the slot they stand for is meant.
float Building::OnSlot(float height) {
    const BuildingManager* manager = BuildingManager::instance.get();
    const float slot = manager ? manager->FindNearestValue(height) : -1;
    return slot != -1 && std::abs(slot - height) < kSlotTolerance ? slot : height;
}

// --- Sale --------------------------------------------------------------------------------------------

void Building::OnRemoveBuildBtnAction(bool isActive) {
    // The sell button is shown only while it can be used: a lone building is neither sold nor dragged.
    if (engine::Button* button = removeBuildBtn.get()) {
        button->SetInteractable(isActive);
        button->gameObject()->SetActive(isActive);
    }
    isBuildingIsMoveable = isActive;
}

void Building::OnSellBuilding() {
    if (!PlayerDataPrefs::IsTutorialComplete() || !buildData || isSold_) return;
    PlaySound("ButtonClick");
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get())
        screens->OpenSellScreen(buildData->gunIndex, this, buildData->coinSpendToUpgrade / 2);
}

void Building::SellBuilding() {
    // Sold once: a second confirmation within the building's last moments would pay and renumber again.
    if (!buildData || isSold_) return;
    isSold_ = true;
    BuildingManager* manager = BuildingManager::instance.get();
    Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get();
    const int refund = buildData->coinSpendToUpgrade / 2;

    if (manager) manager->SellBuildingUsingCoin(buildData, this);
    if (screens)
        screens->AddPlayerCoin(refund);
    else
        PlayerDataPrefs::SetPlayerCoin(PlayerDataPrefs::AddToBalance(PlayerDataPrefs::PlayerCoin(), refund));
    PlayerDataPrefs::SetPlayerBuildCount(std::max(0, PlayerDataPrefs::PlayerBuildCount() - 1));
    engine::Destroy(gameObject(), kSoldLingerSeconds);
    Actions::OnSellBuilding.Raise(buildData->buildIndex);
    if (screens) screens->UpdateAddBuildingBtn();
    if (manager) {
        manager->CheckForRemoveBtn();
        manager->CheckingForPlayGame();
        manager->SaveBuildingAllUIData();
    }
}

void Building::OnSellBuildingAction(int n) {
    if (!buildData) return;
    if (buildData->buildIndex < n) {
        engine::Transform* t = transform();
        engine::Tween::MoveY(*t, t->position().y - kSlotSpacing, kSlotMoveSeconds);
    } else if (buildData->buildIndex > n) {
        buildData->buildIndex -= 1;
    }
}

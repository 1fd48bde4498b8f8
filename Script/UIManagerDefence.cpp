// The defence half of the screen manager: places the bought and chosen defences in the field (and the saved
// choice again at scene start), fills and runs the defence pop-up, sells the Energy Booster, and answers the
// battlefield's questions about the strength of each defence.
#include <algorithm>
#include <iterator>
#include <string>

#include "Script/Actions.h"
#include "Script/DefenceKeys.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"

namespace Dunmarch {
namespace {

using screen_calls::NumberText;
using screen_calls::PlaySound;
using screen_calls::SetObjectShown;
using screen_calls::SetShown;
using screen_calls::SetText;

// The field defence's table on the screen manager.
const std::shared_ptr<DefenceData>& TableOf(const UIManager& screens, DefenceType type) {
    switch (type) {
    case DefenceType::Sand:
        return screens.sandData;
    case DefenceType::Lava:
        return screens.lavaData;
    case DefenceType::Wall:
        return screens.wallData;
    default:
        return screens.spikeData;
    }
}

// The `damage` of the entry at the field defence's stored level, read as the nearest level the table has
// when it lies outside, as the defence card shows it. `fallback` (logged) only when the scene has no table.
float DefenceValue(const UIManager& screens, DefenceType type, const char* name, float fallback) {
    const std::shared_ptr<DefenceData>& table = TableOf(screens, type);
    if (table && !table->data.empty())
        return table->data[static_cast<size_t>(table->NearestLevel(KeysOf(type)->level()))].damage;
    engine::Debug::LogError(std::string("UIManager: there is no ") + name + " table");
    return fallback;
}

// Switches on exactly the object of `level` (entry level - 1); any other level leaves every one off.
void ShowLevelObject(const std::vector<engine::Ref<engine::GameObject>>& objects, int level) {
    for (size_t i = 0; i < objects.size(); ++i) SetShown(objects[i], static_cast<int>(i) == level - 1);
}

void HideAll(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& object : objects) SetShown(object, false);
}

// What the pop-up says of each defence, by DefenceType value; the value's title of a field defence is its
// card's.
struct PopUpTexts {
    const char* name;
    const char* description;
};
constexpr PopUpTexts kPopUpTexts[] = {
    {"SAND", "Sand will reduce the enemy's movement speed on the field"},
    {"LAVA", "Lava will deal damage to enemies on the field"},
    {"WALL", "The wall will block enemies from reaching the building"},
    {"SPIKE", "Spikes will deal damage to enemies on the field"},
    {"Energy Booster", "The energy booster doubles the fire rate and damage of the building's weapon"},
};
constexpr const char* kBoosterValueTitle = "Energy Fill Rate";

} // namespace

void UIManager::OnEnable() {
    // Each slot gets its saved defence back. Lava wins over Sand and Wall over Spikes should both flags of a
    // slot be set; a passive defence left out would keep its flag, and its card would refuse to place it.
    if (PlayerDataPrefs::IsLavaOn())
        ActiveDefenceObject(DefenceType::Lava);
    else if (PlayerDataPrefs::IsSandOn())
        ActiveDefenceObject(DefenceType::Sand);
    if (PlayerDataPrefs::IsWallOn())
        ActiveDefenceObject(DefenceType::Wall);
    else if (PlayerDataPrefs::IsSpikeOn())
        ActiveDefenceObject(DefenceType::Spike);
}

void UIManager::ActiveDefenceObject(DefenceType type) {
    const auto placeGround = [this](const char* tag, const std::shared_ptr<engine::Material>& look) {
        if (engine::GameObject* patch = groundDefence.get()) {
            patch->SetActive(true);
            patch->SetTag(tag);
        }
        if (engine::MeshRenderer* renderer = groundDefenceRenderer.get()) renderer->SetMaterial(look);
    };
    switch (type) {
    case DefenceType::Sand:
        placeGround("Sand", sandMaterial);
        activeDefenceName = "sand";
        PlayerDataPrefs::SetIsLavaOn(false);
        PlayerDataPrefs::SetIsSandOn(true);
        break;
    case DefenceType::Lava:
        placeGround("Lava", lavaMaterial);
        activeDefenceName = "lava";
        PlayerDataPrefs::SetIsLavaOn(true);
        PlayerDataPrefs::SetIsSandOn(false);
        break;
    case DefenceType::Wall:
        ShowLevelObject(wallObjects, PlayerDataPrefs::WallLevel());
        HideAll(spikeObjects);
        passiveDefenceName = "wall";
        PlayerDataPrefs::SetIsWallOn(true);
        PlayerDataPrefs::SetIsSpikeOn(false);
        break;
    case DefenceType::Spike:
        ShowLevelObject(spikeObjects, PlayerDataPrefs::SpikeLevel());
        HideAll(wallObjects);
        passiveDefenceName = "spike";
        PlayerDataPrefs::SetIsWallOn(false);
        PlayerDataPrefs::SetIsSpikeOn(true);
        break;
    default:
        break; // the Energy Booster has nothing in the field
    }
}

void UIManager::OpenDefenceUpgradeScreen(int currentLevel, DefenceType type) {
    const auto index = static_cast<size_t>(type);
    if (index >= std::size(kPopUpTexts)) {
        SetText(defenceNameText, "EMPTY");
        OpenPopUpScreen(ScreenName::DefenceUpgradeScreen);
        return;
    }
    currentUpgradeDefence = type;
    const PopUpTexts& texts = kPopUpTexts[index];
    SetText(defenceNameText, texts.name);
    SetText(defenceDescriptionText, texts.description);

    const auto showLayout = [this](bool detail) {
        SetObjectShown(damageTitleText, detail);
        SetObjectShown(currentDamageText, detail);
        SetObjectShown(nextDamageText, detail);
        SetObjectShown(costDiamondText, detail);
        SetObjectShown(nextLevelText, detail);
        SetShown(maxLevelText, !detail);
        SetShown(diamondIcon, detail);
        screen_calls::SetInteractable(defenceUpgradeBtn, detail);
        SetShown(arrowObject, detail);
    };

    if (type == DefenceType::EnergyBooster) {
        showLayout(true);
        SetText(damageTitleText, kBoosterValueTitle);
        if (engine::Image* icon = defenceIcon.get()) icon->sprite = energyIcon;
        SetText(currentLevelText, "New");
        SetText(currentDamageText, "0");
        SetText(nextDamageText, "1.0X");
        SetText(costDiamondText, std::to_string(gameData ? gameData->energyBoosterUnlockCost : 0));
        SetText(nextLevelText, "LVL. 1");
    } else {
        const std::shared_ptr<DefenceData>& table = TableOf(*this, type);
        const int entries = table ? static_cast<int>(table->data.size()) : 0;
        if (entries == 0) engine::Debug::LogError(std::string("UIManager: no table for ") + texts.name);
        // A stored level below 0 reads as level 0; one at or past the last entry shows the maximum.
        const int level = std::max(currentLevel, 0);
        if (level + 1 < entries) {
            const DefenceDetails& entry = table->data[static_cast<size_t>(level)];
            showLayout(true);
            SetText(damageTitleText, KeysOf(type)->valueTitle);
            if (engine::Image* icon = defenceIcon.get()) icon->sprite = entry.icon;
            SetText(currentLevelText, "LVL. " + std::to_string(level));
            SetText(currentDamageText, NumberText(entry.damage));
            SetText(nextDamageText, NumberText(entry.damage + entry.damageIncreaseRate));
            SetText(costDiamondText, std::to_string(entry.costToUpgrade));
            SetText(nextLevelText, "LVL. " + std::to_string(level + 1));
        } else {
            if (engine::Image* icon = defenceIcon.get(); icon && entries > 0)
                icon->sprite = table->data.back().icon;
            SetText(currentLevelText, "MAX LVL");
            showLayout(false);
        }
    }
    OpenPopUpScreen(ScreenName::DefenceUpgradeScreen);
}

void UIManager::CloseDefenceUpgradeScreen() {
    PlaySound("ButtonClick");
    ClosePopUpScreen(ScreenName::DefenceUpgradeScreen);
}

void UIManager::UpgradeSpecificDefence() {
    const DefenceType type = currentUpgradeDefence;
    // The enabled card of this defence buys the level and shows the pop-up of the new one.
    if (Actions::OnUpgradeDefence.Count() > 0) Actions::OnUpgradeDefence.Raise(type);
    if (type != DefenceType::EnergyBooster) {
        // A placed wall or spike set changes to the object of the new level.
        if (const DefenceKeys* keys = KeysOf(type); keys && keys->placed()) ActiveDefenceObject(type);
        return;
    }
    if (PlayerDataPrefs::IsEnergyBooster()) {
        // Bought already: nothing is sold twice.
        CloseDefenceUpgradeScreen();
        return;
    }
    const int price = gameData ? gameData->energyBoosterUnlockCost : 0;
    if (PlayerDataPrefs::PlayerDiamond() < price) {
        PlaySound("ButtonClick");
        screen_calls::ShowAlert("You do not have enough diamond to upgrade");
        return;
    }
    PlaySound("Upgrade");
    DeductPlayerDiamond(price);
    PlayerDataPrefs::SetIsEnergyBooster(true);
    CloseDefenceUpgradeScreen();
    if (engine::Image* lock = energyBoosterLockIcon.get())
        lock->gameObject()->SetActive(!PlayerDataPrefs::IsEnergyBooster());
}

float UIManager::GetWallHealth() { return DefenceValue(*this, DefenceType::Wall, "wall", 0); }

float UIManager::GetSandSlowRate() {
    const float rate = DefenceValue(*this, DefenceType::Sand, "sand", 1);
    // A divisor of an enemy's speed: zero or less would stop or reverse it.
    return rate > 0 ? rate : 1;
}

float UIManager::GetLavaDamageRate() { return DefenceValue(*this, DefenceType::Lava, "lava", 0); }

float UIManager::GetSpikeDamageRate() { return DefenceValue(*this, DefenceType::Spike, "spike", 0); }

void UIManager::RegisterDefenceMethods(engine::MethodTable& table) {
    table.Add<UIManager, &UIManager::CloseDefenceUpgradeScreen>("CloseDefenceUpgradeScreen");
    table.Add<UIManager, &UIManager::UpgradeSpecificDefence>("UpgradeSpecificDefence");
}

} // namespace Dunmarch

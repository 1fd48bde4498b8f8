/*
 * Turns the stored gun level and the gun table into one card's texts, price and button state, and
 * sells the next level. SetGunAllData does the refresh: it reads the level from PlayerDataPrefs
 * and caches it with the price, and the purchase handler relies on both cached values. After a
 * purchase the handler stores the new level, refreshes the card and only then raises the event.
 */
#include "Script/GunUpgradeItemScript.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Script/Actions.h"
#include "Script/BuildingManager.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"

namespace {

using screen_calls::PlaySound;
using screen_calls::SetObjectShown;
using screen_calls::SetShown;
using screen_calls::SetText;

// The title of each gun type's card, by BuildingType value; null for any other value.
constexpr const char* kTitles[] = {"Bullet Gun", "Laser Gun",  "Fire Gun",
                                   "Tesla Gun",  "Chakri Gun", "Grenade Gun"};

// The cast turns a negative value into a very large index, so one comparison rejects both ends of
// the range.
const char* TitleOf(BuildingType type) {
    const auto i = static_cast<size_t>(type);
    return i < std::size(kTitles) ? kTitles[i] : nullptr;
}

// Step `step` of gun level `level`, or null where the table has none.
const weaponDetailLevelData* Step(const weaponData& weapon, int level, int step) {
    if (level < 0 || level >= static_cast<int>(weapon.levelData.size())) return nullptr;
    const std::vector<weaponDetailLevelData>& steps =
        weapon.levelData[static_cast<size_t>(level)].weaponLevelDetailData;
    if (steps.empty()) return nullptr;
    // A step past the end reads the last one: with 5 steps, step 9 gives index 4.
    return &steps[static_cast<size_t>(std::clamp(step, 0, static_cast<int>(steps.size()) - 1))];
}

// Takes the level's first step, so both figures on the card compare levels before any coin
// upgrade; a missing step shows 0.
std::string Damage(const weaponData& weapon, int level) {
    const weaponDetailLevelData* step = Step(weapon, level, 0);
    return std::to_string(step ? step->damage : 0);
}

} // namespace

void GunUpgradeItemScript::OnEnable() {
    // The list is copied here, and a refresh after a purchase uses that copy without asking the
    // tower again.
    const BuildingManager* tower = BuildingManager::instance.get();
    unlockItemListIndex = tower ? tower->unlockGunNumber : std::vector<int>{};
    SetGunAllData();
}

void GunUpgradeItemScript::SetGunAllData() {
    const char* title = TitleOf(gunType);
    currentLevel = PlayerDataPrefs::GunTypeLevel(gunType);
    if (title) SetText(titleText, title);

    const auto type = static_cast<size_t>(gunType);
    // Checked before any indexing; an empty levelData would also give the clamp below an upper
    // bound of -1.
    if (!gunData || type >= gunData->weapons.size() || gunData->weapons[type].levelData.empty()) {
        engine::Debug::LogError("GunUpgradeItemScript: no gun table for this card; it shows nothing new");
        return;
    }
    const weaponData& weapon = gunData->weapons[type];
    const int levels = static_cast<int>(weapon.levelData.size());
    // A stored level outside the table reads as the nearest level it has.
    const int level = std::clamp(currentLevel, 0, levels - 1);
    // With 4 levels, stored level 2 has a next one, while 3, or a stored 7 clamped to 3, shows the
    // maximum state.
    const bool hasNext = level + 1 < levels;

    SetObjectShown(currentDamageText, hasNext);
    SetObjectShown(nextDamageText, hasNext);
    SetObjectShown(damageTitleText, hasNext);
    SetShown(arrowObject, hasNext);
    SetShown(upgradeDetailsObject, hasNext);
    SetShown(maxUpgradeDetailsObject, !hasNext);
    screen_calls::SetInteractable(upgradeButton, hasNext);
    if (hasNext) {
        SetText(levelText, "LVL. " + std::to_string(level + 1));
        // The next gun level is priced by the last step's upgradeCost; with an empty step list
        // Step returns null and the price is 0.
        const weaponDetailLevelData* last = Step(
            weapon, level,
            static_cast<int>(weapon.levelData[static_cast<size_t>(level)].weaponLevelDetailData.size()) - 1);
        upgradeDiamondValue = last ? last->upgradeCost : 0;
        SetText(upgradeDiamondText, std::to_string(upgradeDiamondValue));
        SetText(upgradeLevelText, "LVL. " + std::to_string(level + 2));
        SetText(currentDamageText, Damage(weapon, level));
        SetText(nextDamageText, Damage(weapon, level + 1));
    } else {
        SetText(levelText, "MAX LVL");
    }

    // The lock follows the chosen guns; an empty list leaves the state above.
    for (int entry : unlockItemListIndex) {
        // An entry that does not match locks the card, and the break keeps a match from being
        // locked again. For gun 2 in {0, 2, 4}, 0 locks, 2 unlocks and 4 is not reached.
        const bool chosen = entry == static_cast<int>(gunType);
        SetShown(lockObjectBase, !chosen);
        // Guarded by hasNext so that a chosen gun at its top level keeps its button off.
        if (hasNext) screen_calls::SetInteractable(upgradeButton, chosen);
        if (chosen) break;
    }
}

void GunUpgradeItemScript::OnUpgradeDamageBtnClick() {
    if (PlayerDataPrefs::PlayerDiamond() < upgradeDiamondValue) {
        PlaySound("ButtonClick");
        screen_calls::ShowAlert("You do not have enough diamond to upgrade");
        return;
    }
    const auto type = static_cast<size_t>(gunType);
    // Tested before any diamond is taken, because SetGunTypeLevel ignores a type without a key and
    // the payment would buy nothing.
    if (!TitleOf(gunType) || !gunData || type >= gunData->weapons.size() ||
        currentLevel + 1 >= static_cast<int>(gunData->weapons[type].levelData.size())) {
        // No level above this one: nothing to sell.
        engine::Debug::LogError("GunUpgradeItemScript: the gun type has no next level; nothing bought");
        return;
    }
    PlaySound("Upgrade");
    PlayerDataPrefs::SetPlayerDiamond(PlayerDataPrefs::AddToBalance(
        PlayerDataPrefs::PlayerDiamond(), -static_cast<long long>(upgradeDiamondValue)));
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get()) screens->UpdateDiamondValue();
    PlayerDataPrefs::SetGunTypeLevel(gunType, PlayerDataPrefs::GunTypeLevel(gunType) + 1);
    // Rereads the stored level into currentLevel, so the event below carries the new level, not
    // the old one.
    SetGunAllData();
    Actions::OnGunUpgradeUsingCard.Raise(gunType, currentLevel);
}

void GunUpgradeItemScript::RegisterMethods(engine::MethodTable& table) {
    table.Add<GunUpgradeItemScript, &GunUpgradeItemScript::OnUpgradeDamageBtnClick>(
        "OnUpgradeDamageBtnClick");
}

void GunUpgradeItemScript::VisitRefs(engine::RefVisitor& v) {
    v.required("levelText", levelText);
    v.required("currentDamageText", currentDamageText);
    v.required("nextDamageText", nextDamageText);
    v.required("upgradeLevelText", upgradeLevelText);
    v.required("upgradeDiamondText", upgradeDiamondText);
    v.required("titleText", titleText);
    v.required("damageTitleText", damageTitleText);
    v.required("arrowObject", arrowObject);
    v.required("upgradeDetailsObject", upgradeDetailsObject);
    v.required("maxUpgradeDetailsObject", maxUpgradeDetailsObject);
    v.required("lockObjectBase", lockObjectBase);
    v.required("upgradeButton", upgradeButton);
}

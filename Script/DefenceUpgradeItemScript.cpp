/*
 * Keeps one defence card in step with the stored levels and sells its upgrades. SetDefenceAllData
 * reads the stored level and fills the cached level and price, which BuyNextLevel then charges and
 * raises before refreshing the card again. Unlock and upgrade share that purchase path, but the
 * upgrade click only opens the pop-up, and the purchase comes back through
 * Actions::OnUpgradeDefence. Selections travel through Actions too, so every enabled card can
 * redraw its select button.
 */
#include "Script/DefenceUpgradeItemScript.h"

#include <string>

#include "Script/Actions.h"
#include "Script/DefenceKeys.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"

namespace {

using screen_calls::NumberText;
using screen_calls::PlaySound;
using screen_calls::SetInteractable;
using screen_calls::SetObjectShown;
using screen_calls::SetShown;
using screen_calls::SetText;
using screen_calls::ShowAlert;

// The unlock needs a stored level above this.
constexpr int kUnlockAfterLevel = 10;

// Null for a missing table as well as for a type without keys, so callers need one test for both.
// The inner call passes a DefenceType and so picks the overload of DefenceKeys.h, not this one.
const DefenceKeys* KeysOf(const std::shared_ptr<DefenceData>& table) {
    return table ? ::KeysOf(table->type) : nullptr;
}

} // namespace

// Both subscriptions last only while the card is enabled and must match those dropped in
// OnDisable. The refresh picks up whatever was stored while the card was off.
void DefenceUpgradeItemScript::OnEnable() {
    Actions::OnSelectDefence.Subscribe(this, &DefenceUpgradeItemScript::OnSelectDefenceAction);
    Actions::OnUpgradeDefence.Subscribe(this, &DefenceUpgradeItemScript::OnUpgradeDamageBtnClick);
    SetDefenceAllData();
}

void DefenceUpgradeItemScript::OnDisable() {
    Actions::OnSelectDefence.Unsubscribe(this, &DefenceUpgradeItemScript::OnSelectDefenceAction);
    Actions::OnUpgradeDefence.Unsubscribe(this, &DefenceUpgradeItemScript::OnUpgradeDamageBtnClick);
}

void DefenceUpgradeItemScript::SetDefenceAllData() {
    const DefenceKeys* keys = KeysOf(defenceData);
    if (!keys || defenceData->data.empty()) {
        // Only the four field defences have cards; their tables are checked when the game starts.
        engine::Debug::LogError("DefenceUpgradeItemScript: no defence table for this card; it shows nothing");
        return;
    }
    SetText(damageTitleText, keys->valueTitle);
    // The clamp needs the non-empty table checked above and keeps the index below in range: with 5
    // entries, a stored 9 is shown as level 4.
    currentLevel = defenceData->NearestLevel(keys->level());
    SetInteractable(selectBtnButton, !keys->placed());

    const DefenceDetails& entry = defenceData->data[static_cast<size_t>(currentLevel)];
    const bool bought = currentLevel != 0;
    upgradeDiamondValue = entry.costToUpgrade;
    SetText(upgradeDiamondText, std::to_string(upgradeDiamondValue));
    SetText(currentDamageText, NumberText(entry.damage));
    if (engine::Image* icon = iconImage.get()) icon->sprite = entry.icon;
    SetShown(lockObject, !bought);
    SetShown(arrow, bought);
    SetObjectShown(nextDamageText, bought);
    SetShown(unlockBtn, !bought);
    SetShown(upgradeBtn, bought);
    SetShown(selectBtn, bought);
    if (bought) {
        SetText(levelText, "LVL. " + std::to_string(currentLevel));
        SetText(upgradeLevelText, "LVL. " + std::to_string(currentLevel + 1));
        // The preview is worked out from the current entry alone: damage 10 with an increase rate
        // of 2 shows 12. The next entry is not read.
        SetText(nextDamageText, NumberText(entry.damage + entry.damageIncreaseRate));
    } else {
        SetText(levelText, "NEW");
        SetText(upgradeLevelText, "Unlock");
    }
}

// Works on the level and price cached by the last SetDefenceAllData. Both refusals come before
// anything is charged, and a balance equal to the price is enough.
bool DefenceUpgradeItemScript::BuyNextLevel() {
    const DefenceKeys* keys = KeysOf(defenceData);
    if (PlayerDataPrefs::PlayerDiamond() < upgradeDiamondValue) {
        PlaySound("ButtonClick");
        ShowAlert("You do not have enough diamond to upgrade");
        return false;
    }
    // With 5 entries, level 3 can still go to 4, but at level 4 the sum reaches 5 and the purchase
    // is refused.
    if (!keys || currentLevel + 1 >= static_cast<int>(defenceData->data.size())) {
        // The last level has no next one to sell.
        engine::Debug::LogError("DefenceUpgradeItemScript: the defence has no next level; nothing bought");
        return false;
    }
    PlaySound("Upgrade");
    // The price is widened before its sign is flipped, so the negation cannot overflow an int.
    PlayerDataPrefs::SetPlayerDiamond(PlayerDataPrefs::AddToBalance(
        PlayerDataPrefs::PlayerDiamond(), -static_cast<long long>(upgradeDiamondValue)));
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get()) screens->UpdateDiamondValue();
    keys->setLevel(currentLevel + 1);
    // Must follow setLevel: it reads the stored level back, moving currentLevel and the price on
    // to the step after this one.
    SetDefenceAllData();
    return true;
}

// Only this button checks the player's level; an upgrade from the pop-up goes straight to
// BuyNextLevel.
void DefenceUpgradeItemScript::OnBuyDefenceBtnClick() {
    if (PlayerDataPrefs::CurrentLevel() <= kUnlockAfterLevel) {
        PlaySound("ButtonClick");
        ShowAlert("The defense item becomes available after level 10");
        return;
    }
    BuyNextLevel();
}

// The screen manager is told first, because the handlers of the raised event compare its defence
// names. The event comes after the refresh, so OnSelectDefenceAction has the last word on the
// select button.
void DefenceUpgradeItemScript::OnSelectDefence() {
    PlaySound("ButtonClick");
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get(); screens && defenceData)
        screens->ActiveDefenceObject(defenceData->type);
    SetDefenceAllData();
    Actions::OnSelectDefence.Raise();
}

void DefenceUpgradeItemScript::OnUpgradeBtnClick() {
    PlaySound("ButtonClick");
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get(); screens && defenceData)
        screens->OpenDefenceUpgradeScreen(currentLevel, defenceData->type);
}

// Starts from the unplaced look and changes it only on a match, so a card without a table or
// screen manager stays selectable. Lava and Sand share one name and Wall and Spike the other, so
// at most one of each pair reads "Selected".
void DefenceUpgradeItemScript::OnSelectDefenceAction() {
    SetText(selectBtnText, "Select");
    SetInteractable(selectBtnButton, true);
    const Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get();
    if (!screens || !defenceData) return;
    const DefenceType type = defenceData->type;
    const bool placed = (screens->activeDefenceName == "lava" && type == DefenceType::Lava) ||
                        (screens->activeDefenceName == "sand" && type == DefenceType::Sand) ||
                        (screens->passiveDefenceName == "wall" && type == DefenceType::Wall) ||
                        (screens->passiveDefenceName == "spike" && type == DefenceType::Spike);
    if (placed) {
        SetText(selectBtnText, "Selected");
        SetInteractable(selectBtnButton, false);
    }
}

// Every enabled card hears the request, and the type test leaves it to the matching one. After a
// purchase currentLevel is already the new level, so the pop-up reopens on it.
void DefenceUpgradeItemScript::OnUpgradeDamageBtnClick(DefenceType type) {
    if (!defenceData || type != defenceData->type) return;
    if (!BuyNextLevel()) return;
    if (Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get())
        screens->OpenDefenceUpgradeScreen(currentLevel, type);
}

// Only the click handlers are offered by name; the two event handlers are reached through their
// subscriptions.
void DefenceUpgradeItemScript::RegisterMethods(engine::MethodTable& table) {
    table.Add<DefenceUpgradeItemScript, &DefenceUpgradeItemScript::OnBuyDefenceBtnClick>(
        "OnBuyDefenceBtnClick");
    table.Add<DefenceUpgradeItemScript, &DefenceUpgradeItemScript::OnSelectDefence>("OnSelectDefence");
    table.Add<DefenceUpgradeItemScript, &DefenceUpgradeItemScript::OnUpgradeBtnClick>("OnUpgradeBtnClick");
}

void DefenceUpgradeItemScript::VisitRefs(engine::RefVisitor& v) {
    v.required("levelText", levelText);
    v.required("currentDamageText", currentDamageText);
    v.required("nextDamageText", nextDamageText);
    v.required("upgradeLevelText", upgradeLevelText);
    v.required("upgradeDiamondText", upgradeDiamondText);
    v.required("selectBtnText", selectBtnText);
    v.required("arrow", arrow);
    v.required("selectBtn", selectBtn);
    v.required("upgradeBtn", upgradeBtn);
    v.required("unlockBtn", unlockBtn);
    v.required("selectBtnButton", selectBtnButton);
    v.required("lockObject", lockObject);
    v.required("damageTitleText", damageTitleText);
    v.required("iconImage", iconImage);
}

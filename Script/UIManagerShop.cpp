// The shop half of the screen manager: the home screen's shop buttons and the shop pop-ups.
#include <iterator>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Script/Actions.h"
#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/CameraManager.h"
#include "Script/FollowMainCamera.h"
#include "Script/GunCard.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "kit/GameManager.h"

namespace Dunmarch {
namespace {

using screen_calls::PlaySound;
using screen_calls::SetShown;
using screen_calls::SetText;
using screen_calls::ShowAlert;

// Runs the buying, selling and choosing done on the home screen, along with the sound, music and
// haptic toggles. A purchase handler checks its conditions before it deducts coins, so a refused
// one costs nothing. The pop-ups work in pairs: one method fills and opens the screen, and a later
// button press acts on what was remembered in between, such as buildingScript for a sale or the
// three chosen gun types for the loadout. The list of guns saved on the tower by the loadout is
// the one the gun-select pop-up later turns into cards.
constexpr int kMaxBuildings = 6;

// Gives `camera` the lead, then blends both cameras to the projection `pick` chooses of each.
template <class Pick> void MoveCameras(engine::Ref<engine::VirtualCamera> CameraManager::*camera, Pick pick) {
    // The two managers are unrelated types, so pick is a generic lambda applied to each in turn.
    // Either one may be absent from the scene, and the other still blends.
    if (CameraManager* cameras = CameraManager::instance.get()) {
        cameras->SetVirtualCameraPriority(cameras->*camera, 10);
        cameras->BlendToMatrix(pick(*cameras), 0.5f);
    }
    if (FollowMainCamera* follower = FollowMainCamera::Instance.get())
        follower->BlendToMatrix(pick(*follower), 0.5f);
}

// The sell question of each gun type; {0} stands for the refund.
constexpr const char* kSellQuestions[] = {
    "Would you like to sell the bullet gun for {0} coins?",
    "Would you like to sell the laser gun for {0} coins?",
    "Would you like to sell the fire gun for {0} coins?",
    "Would you like to sell the tesla gun for {0} coins?",
    "Would you like to sell the chakri gun for {0} coins?",
    "Would you like to sell the grenade gun for {0} coins?",
};

// A setting toggle: the click first, so it still obeys the old setting, then the kit switches it.
template <class Toggle> void SwitchSetting(int VarnelKit::SettingPreset::*flag, Toggle toggle) {
    PlaySound("ButtonClick");
    VarnelKit::GameManager* kit = VarnelKit::GameManager::Instance.get();
    const VarnelKit::SettingPreset* preset = VarnelKit::GameManager::settingPreset.get();
    // The flag counts as on only at 1, and the kit receives the opposite: 1 passes false, 0 passes
    // true. Without the kit or its preset the click has sounded, but no setting changes.
    if (!kit || !preset) {
        engine::Debug::LogError("UIManager: no kit GameManager has read the settings; nothing switched");
        return;
    }
    (kit->*toggle)(preset->*flag != 1);
}

} // namespace

// --- Add a building ------------------------------------------------------------------------------------

void UIManager::OnAddBuildingBtnClick() {
    BuildingManager* tower = BuildingManager::instance.get();
    // Coins are checked before room, so a player short of coins gets the alert even when the tower
    // is full. Holding exactly the price is enough.
    if (PlayerDataPrefs::PlayerCoin() < buildingUpgradeCoinValue) {
        PlaySound("ButtonClick");
        ShowAlert("You do not have enough coins to add building");
    } else if (tower && PlayerDataPrefs::PlayerBuildCount() < kMaxBuildings) {
        PlaySound("Upgrade");
        DeductPlayerCoin(buildingUpgradeCoinValue);
        tower->SpawnBuilding(true, 0, true, false);
        // Saving comes after the spawn, so the new building already exists when the tower's data
        // is written.
        tower->SaveBuildingAllUIData();
    } else {
        // A full tower (or none) takes no seventh building, and nothing is paid for one.
        engine::Debug::LogError("UIManager: the tower takes no further building; nothing bought");
    }
    // Reached from all three branches, since a purchase changes both the coin balance and the
    // state the button depends on.
    UpdateAddBuildingBtn();
}

// --- Upgrade screen ------------------------------------------------------------------------------------

void UIManager::OnUpgradeWeaponsBtnClick() {
    PlaySound("ButtonClick");
    OpenUpgradeScreen();
}

void UIManager::OpenUpgradeScreen() {
    OpenPopUpScreen(ScreenName::UpgradeScreen);
    // Opening goes to the perspective projection and CloseUpgradeScreen goes back to ortho, so the
    // two must stay a matching pair.
    MoveCameras(&CameraManager::upgradeScreenCamera, [](auto& camera) { return camera.perspective; });
}

void UIManager::CloseUpgradeScreen() {
    PlaySound("ButtonClick");
    ClosePopUpScreen(ScreenName::UpgradeScreen);
    MoveCameras(&CameraManager::homeScreenCamera, [](auto& camera) { return camera.ortho; });
}

// Both tab handlers set all four objects, so the result is one tab shown with its own focus mark,
// whichever was open before.
void UIManager::OnWeaponsBtnClick() {
    PlaySound("ButtonClick");
    SetShown(weaponsContent, true);
    SetShown(defenceContent, false);
    SetShown(weaponFocus, true);
    SetShown(defenceFocus, false);
}

void UIManager::OnDefenceBtnClick() {
    PlaySound("ButtonClick");
    SetShown(weaponsContent, false);
    SetShown(defenceContent, true);
    SetShown(weaponFocus, false);
    SetShown(defenceFocus, true);
}

// --- City screen ---------------------------------------------------------------------------------------

void UIManager::OnBlightmoorBtnClick() {
    PlaySound("ButtonClick");
    OpenSpecificGameScreen(ScreenName::BlightmoorScreen);
}

void UIManager::OpenBlightmoorScreen() { OpenSpecificGameScreen(ScreenName::BlightmoorScreen); }

void UIManager::CloseBlightmoorScreen() {
    PlaySound("ButtonClick");
    OpenSpecificGameScreen(ScreenName::HomeScreen);
}

// --- Sell pop-up ---------------------------------------------------------------------------------------

void UIManager::OpenSellScreen(int gun, Building* building, int returnCoinValue) {
    if (gun >= 0 && gun < static_cast<int>(std::size(kSellQuestions))) {
        std::string question = kSellQuestions[gun];
        // Each question contains {0}, which the replace relies on: find would otherwise return
        // npos and replace would throw. The 3 is the length of the placeholder. With gun 1 and a
        // refund of 250 the text reads "Would you like to sell the laser gun for 250 coins?"
        question.replace(question.find("{0}"), 3, std::to_string(returnCoinValue));
        SetText(sellDescriptionText, std::move(question));
    }
    // Kept for OnYesButtonClick, which sells this building. OnSelectGun reads the same field.
    buildingScript = building;
    OpenPopUpScreen(ScreenName::SellScreen);
}

void UIManager::CloseSellScreen() {
    PlaySound("ButtonClick");
    ClosePopUpScreen(ScreenName::SellScreen);
}

void UIManager::OnYesButtonClick() {
    PlaySound("ButtonClick");
    // With no building behind the reference nothing is sold, yet the pop-up still closes.
    if (Building* building = buildingScript.get()) building->SellBuilding();
    CloseSellScreen();
}

// --- Setting toggles -----------------------------------------------------------------------------------

void UIManager::SoundBtnClick() {
    SwitchSetting(&VarnelKit::SettingPreset::IsSoundEnable, &VarnelKit::GameManager::ShouldEnableGameSound);
    // Must follow the switch, because the icons are drawn from the preset's current flags.
    UpdatePauseScreenButton();
}

void UIManager::MusicBtnClick() {
    SwitchSetting(&VarnelKit::SettingPreset::IsMusicEnable, &VarnelKit::GameManager::ShouldEnableGameMusic);
    UpdatePauseScreenButton();
}

void UIManager::HapticBtnClick() {
    SwitchSetting(&VarnelKit::SettingPreset::IsHapticEnable, &VarnelKit::GameManager::ShouldEnableGameHaptic);
    UpdatePauseScreenButton();
}

// --- Weapon loadout ------------------------------------------------------------------------------------

void UIManager::OnSelectWeaponBtnClick() {
    engine::Debug::Log("On Weapon Button Click");
    OpenPopUpScreen(ScreenName::WeaponSelectScreen);
    // The same gameData value that OnSelectGunBtnClick charges, so the price shown and the price
    // paid agree.
    SetText(selectWeaponText, std::to_string(gameData ? gameData->selectWeaponValue : 0));
}

void UIManager::OnSelectGunBtnClick() {
    // All three slots must hold a gun before the price is even looked at; one slot still at None
    // refuses the whole choice.
    if (firstGunType == BuildingType::None || secondGunType == BuildingType::None ||
        thirdGunType == BuildingType::None) {
        PlaySound("ButtonClick");
        ShowAlert("You have select atleast three gun");
        return;
    }
    const int price = gameData ? gameData->selectWeaponValue : 0;
    BuildingManager* tower = BuildingManager::instance.get();
    if (PlayerDataPrefs::PlayerCoin() < price) {
        PlaySound("ButtonClick");
        ShowAlert("You do not have enough coin to upgrade");
        return;
    }
    if (!tower) {
        // Nothing could keep the choice: take no coins for it.
        engine::Debug::LogError("UIManager: no BuildingManager keeps the chosen guns; nothing bought");
        return;
    }
    DeductPlayerCoin(price);
    PlaySound("Upgrade");
    // The enum values are stored as plain numbers in slot order. TurnOnGunCardScreen later uses
    // the same numbers as indexes into the cards and the weapon table.
    const std::vector<int> chosen = {static_cast<int>(firstGunType), static_cast<int>(secondGunType),
                                     static_cast<int>(thirdGunType)};
    tower->unlockGunNumber = chosen;
    // Called once the list has been replaced, so the tower works from the new choice.
    tower->SetPlayerGunData();
    ClosePopUpScreen(ScreenName::WeaponSelectScreen);
}

void UIManager::CloseSelectWeaponScreen() { ClosePopUpScreen(ScreenName::WeaponSelectScreen); }

// --- Gun-select pop-up ---------------------------------------------------------------------------------

void UIManager::OpenGunSelectPopUp() {
    // Until the tutorial is complete, a hand icon is shown and slides to its parent's origin in
    // 0.75 seconds.
    if (!PlayerDataPrefs::IsTutorialComplete())
        if (engine::GameObject* hand = chakriHandIcon.get()) {
            hand->SetActive(true);
            engine::Tween::LocalMove(*hand->transform(), glm::vec3(0, 0, 0), 0.75);
        }
    OpenPopUpScreen(ScreenName::GunSelectScreen);
    const BuildingManager* tower = BuildingManager::instance.get();
    // Without a tower the list is empty, which leaves every card hidden.
    TurnOnGunCardScreen(tower ? tower->unlockGunNumber : std::vector<int>{});
    // Raised after the cards have their prices, so a listener that reads unlockCost finds the
    // current value.
    Actions::CheckUnlockGunButtonStatus.Raise(0);
}

// Hides every card before showing the listed ones, so nothing remains from an earlier opening.
// With {0, 2} and both entries present, only cards 0 and 2 end up visible; a repeated number just
// sets the same card again.
void UIManager::TurnOnGunCardScreen(const std::vector<int>& numbers) {
    for (const GunCardData& card : gunCardList) SetShown(card.gunCard, false);
    for (int n : numbers) {
        // A stored list may name a gun that has no card or no table: that one is not offered.
        if (n < 0 || n >= static_cast<int>(gunCardList.size())) continue;
        if (!gameData || n >= static_cast<int>(gameData->weapons.size())) continue;
        const GunCardData& card = gunCardList[static_cast<size_t>(n)];
        // One value feeds both the label and the card script, which keeps the displayed cost equal
        // to the script's unlockCost.
        const int price = gameData->weapons[static_cast<size_t>(n)].gunUnlockCost;
        SetShown(card.gunCard, true);
        SetText(card.upgradeCost, std::to_string(price));
        if (GunCard* script = card.cardScript.get()) script->unlockCost = price;
    }
}

void UIManager::CloseGunSelectPopUp() { ClosePopUpScreen(ScreenName::GunSelectScreen); }

// The number is handed on unchecked; accepting or refusing it is left to the building.
void UIManager::OnSelectGun(int n) {
    if (Building* building = buildingScript.get()) building->OnSelectGun(n);
    // Closed whatever the building decided.
    ClosePopUpScreen(ScreenName::GunSelectScreen);
}

} // namespace Dunmarch

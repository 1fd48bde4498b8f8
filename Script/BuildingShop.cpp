// A building's purchases between levels: a gun, the gun's next step, the next building level, and the
// gun-type level bought with diamonds on the upgrade screen.
#include <algorithm>
#include <string>

#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ScreenCalls.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"

namespace {

using screen_calls::SetShown;
using screen_calls::ShowAlert;

constexpr int kChakri = static_cast<int>(BuildingType::ChakriBuilding);
constexpr int kBullet = static_cast<int>(BuildingType::BulletBuilding);
constexpr int kMaxBuildingLevel = 5;
constexpr double kHandSlideSeconds = 0.75;
constexpr const char* kNotEnoughCoins = "You do not have enough coins to upgrade building";

Dunmarch::UIManager* Screens() { return Dunmarch::UIManager::instance.get(); }

// The screen manager keeps the coin texts in step; without one the balance is still paid.
void Deduct(int amount) {
    if (Dunmarch::UIManager* screens = Screens())
        screens->DeductPlayerCoin(amount);
    else
        PlayerDataPrefs::SetPlayerCoin(PlayerDataPrefs::AddToBalance(PlayerDataPrefs::PlayerCoin(), -amount));
}

// What the sale refunds half of; a long life of purchases must not wrap it negative.
void Book(int& booked, int amount) { booked = PlayerDataPrefs::AddToBalance(booked, amount); }

void SaveTower() {
    if (BuildingManager* tower = BuildingManager::instance.get()) tower->SaveBuildingAllUIData();
}

const char* PurchaseSound(int gun) {
    switch (static_cast<BuildingType>(gun)) {
    case BuildingType::LaserBuilding:
        return "LaserUpgrade";
    case BuildingType::FireBuilding:
        return "FireUpgrade";
    case BuildingType::TeslaBuilding:
        return "TeslaUpgrade";
    case BuildingType::ChakriBuilding:
        return "ChakriUpgrade";
    default:
        return "ButtonClick";
    }
}

const char* StepSound(BuildingType type) {
    switch (type) {
    case BuildingType::BulletBuilding:
    case BuildingType::GrenadeBuilding:
        return "Upgrade";
    case BuildingType::None:
        return nullptr;
    default:
        return PurchaseSound(static_cast<int>(type));
    }
}

} // namespace

void Building::OnGunSelectBtnClick() {
    engine::Debug::Log("Select Gun Button Click");
    if (Dunmarch::UIManager* screens = Screens()) {
        screens->OpenGunSelectPopUp();
        screens->buildingScript = this;
    }
}

void Building::OnSelectGun(int n) {
    if (!buildData) return;
    BuildingUIData& record = *buildData;

    if (!PlayerDataPrefs::IsTutorialComplete()) {
        if (n != kChakri) return;
        if (Dunmarch::UIManager* screens = Screens()) screens->StarBtnAnimation();
    }
    // A storey carries one gun: a second purchase would charge again and mount two models.
    if (record.isContainGun) return;
    const weaponData* weapon = Weapon(n, "no gun is bought");
    if (!weapon) return;

    if (!PlayerDataPrefs::IsSelectFirstGun() && n == kBullet && PlayerDataPrefs::CurrentLevel() == 1) {
        PlayerDataPrefs::SetIsSelectFirstGun(true);
        SetShown(bulletHandIcon, false);
    }

    BuildingManager* tower = BuildingManager::instance.get();
    const int price = weapon->gunUnlockCost;
    if (PlayerDataPrefs::PlayerCoin() < price) {
        ShowAlert(kNotEnoughCoins);
        if (tower) tower->CheckingForPlayGame();
        return;
    }
    Book(record.coinSpendToUpgrade, price);
    Deduct(price);

    record.gunIndex = n;
    record.isContainGun = true;
    record.gunLevel = 0;

    SetShown(gunUpgradeCard, true);
    if (engine::Image* icon = gunUpgradeIcon.get())
        if (static_cast<size_t>(n) < gunIconList.size()) icon->sprite = gunIconList[n];
    SetShown(selectGunBtn, false);
    SetShown(handParent, true);
    SetShown(record.buildingHealthUpgradeUI, true);

    DisplayBuildingData();

    if (const buildingData* row = BuildingRowAt(std::min(record.buildingLevel, kMaxBuildingLevel - 1),
                                                "its health and upgrade price stay as they were")) {
        record.hpValue = row->health;
        record.upgradeValue = row->upgradeCost;
    }
    SetPlayerHealth();

    buildingType = static_cast<BuildingType>(n);
    PlaySound(PurchaseSound(n));
    SetUpGun();
    // Damage, fire rate and the blade's damage come with the panel.
    DisplayGunData(false, false);
    if (tower) {
        tower->SaveBuildingAllUIData();
        tower->CheckingForPlayGame();
    }
}

void Building::OnUpgradeGun() {
    if (!buildData || !buildData->isContainGun) return;
    BuildingUIData& record = *buildData;

    if (!PlayerDataPrefs::IsTutorialComplete()) return;
    const bool firstStep = !PlayerDataPrefs::IsFirstTimeGunUpgrade();
    if (PlayerDataPrefs::CurrentLevel() == 0 && !firstStep) return;
    // The hint's hand on this button hands over to the building level's button once the button has been
    // pressed; past level 0 too, where the hint would otherwise point at it for good.
    if (firstStep) {
        SetShown(upgradeGunHandIcon, false);
        if (engine::GameObject* hand = upgradeHealthHandIcon.get()) {
            engine::Tween::LocalMove(*hand->transform(), glm::vec3(0), kHandSlideSeconds);
            hand->SetActive(true);
        }
        PlayerDataPrefs::SetIsFirstTimeGunUpgrade(true);
    }

    const weaponData* weapon = Weapon(record.gunIndex, "the gun step is not bought");
    if (!weapon) return;
    const int L = record.gunLevel;
    const int S = record.gunUpgradeValue;
    if (L < 0 || static_cast<size_t>(L) >= weapon->levelData.size() || S < 0 ||
        static_cast<size_t>(S) >= weapon->levelData[L].weaponLevelDetailData.size()) {
        LogDataError("weapons[" + std::to_string(record.gunIndex) + "] has no step " + std::to_string(S) +
                     " at gun level " + std::to_string(L) + "; the gun step is not bought");
        return;
    }
    const int steps = static_cast<int>(weapon->levelData[L].weaponLevelDetailData.size());
    const int price = weapon->levelData[L].weaponLevelDetailData[S].upgradeCost;
    if (PlayerDataPrefs::PlayerCoin() < price) {
        ShowAlert(kNotEnoughCoins);
        return;
    }

    const bool lastLevel = static_cast<size_t>(L) + 1 == weapon->levelData.size();
    const bool lastStep = S + 1 == steps;
    if (!lastLevel) {
        // The last step of a level opens the next level at its first step; only a step within a level is
        // paid, so only that is booked for the sale.
        if (lastStep) {
            record.gunLevel = L + 1;
            record.gunUpgradeValue = 0;
        } else {
            Book(record.coinSpendToUpgrade, price);
            Deduct(price);
            record.gunUpgradeValue = S + 1;
        }
        DisplayGunData(false, false);
        if (const char* sound = StepSound(buildingType)) PlaySound(sound);
    } else if (!lastStep) {
        PlaySound("ButtonClick");
        Book(record.coinSpendToUpgrade, price);
        Deduct(price);
        record.gunUpgradeValue = S + 1;
        DisplayGunData(false, false);
    } else {
        PlaySound("ButtonClick");
        ShowAlert("MAX UPGRADED");
        DisplayGunData(true, false);
    }
    SaveTower();
}

void Building::OnUpgradeBuildingBtnClick() {
    if (!buildData) return;
    BuildingUIData& record = *buildData;

    if (!PlayerDataPrefs::IsTutorialComplete()) return;
    const bool hinted =
        PlayerDataPrefs::IsFirstTimeGunUpgrade() && !PlayerDataPrefs::IsFirstTimeGunHealthUpgrade();
    if (PlayerDataPrefs::CurrentLevel() == 0 && !hinted) return;
    // The last hand of the hint goes once its button has been pressed, at any level; only level 0's
    // hint then points on to Play.
    if (hinted) {
        SetShown(upgradeHealthHandIcon, false);
        PlayerDataPrefs::SetIsFirstTimeGunHealthUpgrade(true);
        if (PlayerDataPrefs::CurrentLevel() == 0)
            if (Dunmarch::UIManager* screens = Screens()) screens->StarBtnAnimation();
    }
    // The panel offers the level only with a gun and below the top level; a stray press past the top
    // would store a level no table has.
    if (!record.isContainGun || record.buildingLevel >= kMaxBuildingLevel) return;

    const int price = record.upgradeValue;
    if (PlayerDataPrefs::PlayerCoin() < price) {
        PlaySound("ButtonClick");
        ShowAlert(kNotEnoughCoins);
        return;
    }
    Book(record.coinSpendToUpgrade, price);
    PlaySound("Upgrade");
    Deduct(price);

    record.buildingLevel += 1;
    if (record.buildingLevel <= kMaxBuildingLevel - 1)
        if (const buildingData* row =
                BuildingRowAt(record.buildingLevel, "its health and upgrade price stay")) {
            record.hpValue = row->health;
            record.upgradeValue = row->upgradeCost;
        }
    DisplayBuildingData();
    SetPlayerHealth();
    SaveTower();
}

void Building::OnUpgradeGunUsingCard(BuildingType type, int level) {
    if (!buildData || type == BuildingType::None || type != buildingType) return;
    if (level < buildData->gunLevel) return;
    if (TakeGunLevel(level, "the diamond level")) DisplayGunData(false, false);
}

void Building::RegisterMethods(engine::MethodTable& table) {
    table.Add<Building, &Building::OnGunSelectBtnClick>("OnGunSelectBtnClick");
    table.Add<Building, &Building::OnSelectGun>("OnSelectGun");
    table.Add<Building, &Building::OnUpgradeGun>("OnUpgradeGun");
    table.Add<Building, &Building::OnUpgradeBuildingBtnClick>("OnUpgradeBuildingBtnClick");
    table.Add<Building, &Building::OnSellBuilding>("OnSellBuilding");
    table.Add<Building, &Building::SellBuilding>("SellBuilding");
}

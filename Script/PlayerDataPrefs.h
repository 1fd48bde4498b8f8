#pragma once
// The player's progress, one settings-store key per value, named exactly like the property. No state of its
// own and no cache: every getter reads the store, every setter writes it, and none forces a save (the store
// saves on its own). Flags are kept as integers: true is 1, and any stored number other than 1 reads false.
#include <string>

#include "Script/BuildingType.h"

class PlayerDataPrefs {
public:
    PlayerDataPrefs() = delete;

    /// `balance + change` held within 0 and 2,147,483,647, whatever the two are: every path that adds to or
    /// takes from a balance goes through it, so a balance never overflows or goes below 0.
    static int AddToBalance(int balance, long long change);

    /// Coin balance (default 1200)
    static int PlayerCoin();
    static void SetPlayerCoin(int value);
    /// Diamond balance (default 20)
    static int PlayerDiamond();
    static void SetPlayerDiamond(int value);
    /// Share of the energy bar gained per second (default 0.05)
    static float EnergyFillRate();
    static void SetEnergyFillRate(float value);
    /// Fill upgrades bought, 0 to 10 (default 0)
    static int EnergyFillLevel();
    static void SetEnergyFillLevel(int value);
    /// Buildings in the tower (default 0)
    static int PlayerBuildCount();
    static void SetPlayerBuildCount(int value);
    /// Diamond-paid gun level of the Bullet gun type (default 0)
    static int BulletGunLevel();
    static void SetBulletGunLevel(int value);
    /// The same for the Laser gun type (default 0)
    static int LaserGunLevel();
    static void SetLaserGunLevel(int value);
    /// The same for the Fire gun type (default 0)
    static int FireGunLevel();
    static void SetFireGunLevel(int value);
    /// The same for the Tesla gun type (default 0)
    static int TeslaGunLevel();
    static void SetTeslaGunLevel(int value);
    /// The same for the Chakri gun type (default 0)
    static int ChakriGunLevel();
    static void SetChakriGunLevel(int value);
    /// The same for the Grenade gun type (default 0)
    static int GrenadeGunLevel();
    static void SetGrenadeGunLevel(int value);
    /// The diamond-paid level of gun type `type` (its key above); 0 for `None`.
    static int GunTypeLevel(BuildingType type);
    /// Stores the level of gun type `type`; nothing for `None`.
    static void SetGunTypeLevel(BuildingType type, int value);
    /// Lava defence level, 0 = not bought (default 0)
    static int LavaLevel();
    static void SetLavaLevel(int value);
    /// Sand defence level, 0 = not bought (default 0)
    static int SandLevel();
    static void SetSandLevel(int value);
    /// Wall defence level, 0 = not bought (default 0)
    static int WallLevel();
    static void SetWallLevel(int value);
    /// Spike defence level, 0 = not bought (default 0)
    static int SpikeLevel();
    static void SetSpikeLevel(int value);
    /// Lava is the ground patch in the field (default false)
    static bool IsLavaOn();
    static void SetIsLavaOn(bool value);
    /// Sand is the ground patch in the field (default false)
    static bool IsSandOn();
    static void SetIsSandOn(bool value);
    /// The wall stands in the field (default false)
    static bool IsWallOn();
    static void SetIsWallOn(bool value);
    /// The spikes stand in the field (default false)
    static bool IsSpikeOn();
    static void SetIsSpikeOn(bool value);
    /// First tutorial finished (default false)
    static bool IsTutorialComplete();
    static void SetIsTutorialComplete(bool value);
    /// Second (upgrade) tutorial finished (default false)
    static bool IsSecondUpgradeTutorialComplete();
    static void SetIsSecondUpgradeTutorialComplete(bool value);
    /// The tutorial tower has been discarded once (default false)
    static bool IsSaveDataFirstTime();
    static void SetIsSaveDataFirstTime(bool value);
    /// The first building's drop from above has played (default false)
    static bool IsStoryComplete();
    static void SetIsStoryComplete(bool value);
    /// The Bullet gun has been chosen on level 1 (its pointer is done) (default false)
    static bool IsSelectFirstGun();
    static void SetIsSelectFirstGun(bool value);
    /// Level number; level 0 is the tutorial level (default 0)
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    /// Environment scene the tower was last started in (default "Environment1")
    static std::string LastLoadedSceneName();
    static void SetLastLoadedSceneName(const std::string& value);
    /// The Energy Booster has been bought (default false)
    static bool IsEnergyBooster();
    static void SetIsEnergyBooster(bool value);
    /// The first gun-step press on level 0 has been made (default false)
    static bool IsFirstTimeGunUpgrade();
    static void SetIsFirstTimeGunUpgrade(bool value);
    /// The first building-level press on level 0 has been made (default false)
    static bool IsFirstTimeGunHealthUpgrade();
    static void SetIsFirstTimeGunHealthUpgrade(bool value);
};

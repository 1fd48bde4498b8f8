#pragma once
// The game-data asset: prices and the per-gun tables of damage, fire rate, upgrade prices and building
// health. Plain records filled by the data reader; the holders share one object through std::shared_ptr,
// and energyFillValue is the one value the game replaces at run time.
#include <vector>

#include "Script/BuildingType.h"

// One coin-paid upgrade step within a gun level.
struct weaponDetailLevelData {
    int level{};      // for the designer only
    int damage{};     // damage of one hit at this step
    float fireRate{}; // shots per second
    // Coins for the next step; the last step's value is also the diamond price of the next gun level.
    int upgradeCost{};
};

// One gun level: its upgrade steps, indexed by the building's gun step.
struct weaponLevelData {
    std::vector<weaponDetailLevelData> weaponLevelDetailData;
};

// One building level of a building that carries a given gun.
struct buildingData {
    int level{};       // for the designer only
    int health{};      // health of a building at this level
    int upgradeCost{}; // coins to raise the building to the next level
};

// One gun type; its position in GameData::weapons is its BuildingType value.
struct weaponData {
    BuildingType gunType{};
    int gunUnlockCost{};                    // coins to put this gun on a building
    std::vector<weaponLevelData> levelData; // index = gun level
    std::vector<buildingData> buildData;    // index = building level - 1, levels 1 to 4
};

struct GameData {
    int buildingPrice{};                 // coins to add one building to the tower
    float energyFillValue{};             // share of the energy bar gained per second; replaced at run time
    int energyBoosterUnlockCost{};       // diamonds for the Energy Booster
    int selectWeaponValue{};             // coins to confirm the choice of three guns
    std::vector<buildingData> buildData; // kept with the asset; the per-gun tables are the ones used
    std::vector<weaponData> weapons;     // one per gun type, index = BuildingType value
};

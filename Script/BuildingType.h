#pragma once
// The gun a building carries. The value is also the index into the gun tables of GameData and what a
// building stores as its gunIndex, so the order is fixed.
#include <cstdint>

enum class BuildingType : int32_t {
    BulletBuilding = 0,
    LaserBuilding,
    FireBuilding,
    TeslaBuilding,
    ChakriBuilding,
    GrenadeBuilding,
    None
};

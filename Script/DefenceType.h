#pragma once
// The field defences the player can buy. The value is stored with the defence levels, so the order is fixed.
#include <cstdint>

enum class DefenceType : int32_t { Sand = 0, Lava, Wall, Spike, EnergyBooster };

#pragma once
// A defence's table: entry L describes defence level L, entry 0 the not-yet-bought state.
#include <algorithm>
#include <string>
#include <vector>

#include "Script/DefenceType.h"

struct DefenceDetails {
    int level{};
    /// Sand: divisor of an enemy's speed; Lava: damage per tick; Spike: damage per contact; Wall: health.
    float damage{};
    std::string icon;
    float damageIncreaseRate{};
    /// Diamonds from this level to the next (entry 0: the unlock price).
    int costToUpgrade{};
};

struct DefenceData {
    DefenceType type{};
    std::vector<DefenceDetails> data;

    /// A stored level as the table can show it: outside the table, its nearest level. Needs an entry.
    int NearestLevel(int level) const { return std::clamp(level, 0, static_cast<int>(data.size()) - 1); }
};

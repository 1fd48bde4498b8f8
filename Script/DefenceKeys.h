#pragma once
// What the game stores of each field defence and how its value is titled, by DefenceType: the defence card
// and the screen manager's pop-up and placing read the same keys.
#include <iterator>

#include "Script/DefenceType.h"
#include "Script/PlayerDataPrefs.h"

struct DefenceKeys {
    int (*level)();
    void (*setLevel)(int);
    /// Whether the defence is the one placed in its slot.
    bool (*placed)();
    const char* valueTitle;
};

inline constexpr DefenceKeys kDefenceKeys[] = {
    {&PlayerDataPrefs::SandLevel, &PlayerDataPrefs::SetSandLevel, &PlayerDataPrefs::IsSandOn, "Slow Rate"},
    {&PlayerDataPrefs::LavaLevel, &PlayerDataPrefs::SetLavaLevel, &PlayerDataPrefs::IsLavaOn, "Damage Rate"},
    {&PlayerDataPrefs::WallLevel, &PlayerDataPrefs::SetWallLevel, &PlayerDataPrefs::IsWallOn, "Wall Health"},
    {&PlayerDataPrefs::SpikeLevel, &PlayerDataPrefs::SetSpikeLevel, &PlayerDataPrefs::IsSpikeOn,
     "Damage Rate"},
};

/// The keys of a field defence; null for the Energy Booster, which is no field defence.
inline const DefenceKeys* KeysOf(DefenceType type) {
    const auto i = static_cast<size_t>(type);
    return i < std::size(kDefenceKeys) ? &kDefenceKeys[i] : nullptr;
}

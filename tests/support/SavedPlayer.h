#pragma once
// Data folders of a player past the tutorial, written the way the game saves them, for tests that start
// the real executable on them.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/BuildingType.h"
#include "Script/GameData.h"

namespace testing_support {

/// The settings of a player past the tutorial at `level`, its tower saved in `scene`.
nlohmann::json PlayerPrefsJson(int level, int buildings, const std::string& scene, int coins, int diamonds);
void WritePrefs(const std::filesystem::path& data, const nlohmann::json& prefs);

/// One saved building: `gun` at its last level and step and building level 5 when `strong`, else the gun
/// as bought at building level 1.
nlohmann::json BuildingRecord(const GameData& data, int index, BuildingType gun, bool strong);
/// "/Building.json" holding `buildings` in the compact form a save writes.
void WriteTower(const std::filesystem::path& data, const std::vector<nlohmann::json>& buildings);

/// Six armed buildings, one of each gun (long-range guns on top, those that hold a crowd at the bottom).
std::vector<nlohmann::json> ArmedTower(const GameData& data, bool strong);

} // namespace testing_support

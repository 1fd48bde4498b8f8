#pragma once
// Prepared data folders for tests that run the executable: a player's settings past the tutorial and a
// saved tower layout.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/BuildingType.h"
#include "Script/GameData.h"

namespace testing_support {

/// A player past the tutorial at `level` with `buildings` storeys, its tower saved in the environment
/// `scene`; `more` adds or replaces integer keys.
void WritePastTutorialPrefs(const std::filesystem::path& data, int level, int buildings,
                            const std::string& scene, int coins, int diamonds,
                            const nlohmann::json& more = nlohmann::json::object());

/// One saved storey carrying `gun`: at its last gun level and step and building level 5 when `strong`, else
/// as bought, at building level 1.
nlohmann::json SavedStorey(const GameData& data, int index, BuildingType gun, bool strong);

/// The layout file of these storeys.
void WriteTower(const std::filesystem::path& data, const std::vector<nlohmann::json>& storeys);

} // namespace testing_support

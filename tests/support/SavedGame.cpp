/*
 * Builds the saved state a test starts from: player prefs in prefs.json and the tower layout in
 * Building.json, both in the given data folder. SavedStorey makes one layout entry from the game's
 * weapon data, and WriteTower wraps a list of such entries.
 */
#include "support/SavedGame.h"

#include <gtest/gtest.h>

#include "engine/platform/Files.h"

namespace testing_support {

using nlohmann::json;

void WritePastTutorialPrefs(const std::filesystem::path& data, int level, int buildings,
                            const std::string& scene, int coins, int diamonds, const json& more) {
    json ints = {{"IsTutorialComplete", 1},  {"IsStoryComplete", 1},
                 {"IsSaveDataFirstTime", 1}, {"IsSecondUpgradeTutorialComplete", 1},
                 {"CurrentLevel", level},    {"PlayerBuildCount", buildings},
                 {"PlayerCoin", coins},      {"PlayerDiamond", diamonds}};
    // update replaces keys that already exist, so `more` can override a default, for example
    // {"IsStoryComplete", 0}. It must run before prefs copies ints.
    ints.update(more);
    const json prefs = {
        {"ints", ints}, {"floats", json::object()}, {"strings", {{"LastLoadedSceneName", scene}}}};
    std::filesystem::create_directories(data);
    ASSERT_TRUE(engine::Files::WriteAllText(data / "prefs.json", prefs.dump()));
}

json SavedStorey(const GameData& data, int index, BuildingType gun, bool strong) {
    const weaponData& weapon = data.weapons[static_cast<size_t>(gun)];
    // Strong takes the last index, so four levels give 3; otherwise the first level, 0. The step
    // below is chosen the same way from the last level's details.
    const int gunLevel = strong ? static_cast<int>(weapon.levelData.size()) - 1 : 0;
    const int step = strong ? static_cast<int>(weapon.levelData.back().weaponLevelDetailData.size()) - 1 : 0;
    return {{"buildIndex", index},
            {"upgradeValue", strong ? 0 : weapon.buildData.front().upgradeCost},
            {"hpValue", strong ? weapon.buildData.back().health : weapon.buildData.front().health},
            {"buildLevel", strong ? 5 : 1},
            {"isContainGun", true},
            {"gunIndex", static_cast<int>(gun)},
            {"gunUpgradeValue", step},
            {"gunLevel", gunLevel},
            {"totalCoinSpend", 0}};
}

void WriteTower(const std::filesystem::path& data, const std::vector<json>& storeys) {
    const json layout = {{"buildUIDataList", storeys}};
    ASSERT_TRUE(engine::Files::WriteAllText(data / "Building.json", layout.dump()));
}

} // namespace testing_support

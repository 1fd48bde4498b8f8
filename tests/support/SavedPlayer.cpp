/*
 * Builds the two files of a data folder as JSON and writes them with the engine's own file writer.
 * Settings go from PlayerPrefsJson through WritePrefs into prefs.json. Storeys go from
 * BuildingRecord, singly or six at once through ArmedTower, into WriteTower and Building.json.
 * Nothing is kept between calls, so a test can change the returned JSON before writing it.
 */
#include "support/SavedPlayer.h"

#include <gtest/gtest.h>

#include "engine/platform/Files.h"

namespace testing_support {

using nlohmann::json;

json PlayerPrefsJson(int level, int buildings, const std::string& scene, int coins, int diamonds) {
    return {{"ints",
             {{"IsTutorialComplete", 1},
              {"IsStoryComplete", 1},
              {"IsSaveDataFirstTime", 1},
              {"IsSecondUpgradeTutorialComplete", 1},
              {"CurrentLevel", level},
              {"PlayerBuildCount", buildings},
              {"PlayerCoin", coins},
              {"PlayerDiamond", diamonds}}},
            {"floats", json::object()},
            {"strings", {{"LastLoadedSceneName", scene}}}};
}

// A failed write is a fatal test failure, but ASSERT_TRUE leaves only this function; the calling
// test runs on unless it checks for the failure.
void WritePrefs(const std::filesystem::path& data, const json& prefs) {
    ASSERT_TRUE(engine::Files::WriteAllText(data / "prefs.json", prefs.dump()));
}

json BuildingRecord(const GameData& data, int index, BuildingType gun, bool strong) {
    // The enum value is used directly as the index, so data.weapons must be loaded and ordered
    // like BuildingType.
    const weaponData& weapon = data.weapons[static_cast<size_t>(gun)];
    // Levels and steps are saved as zero-based indices: a gun with 4 levels gives gunLevel 3 when
    // strong.
    const int gunLevel = strong ? static_cast<int>(weapon.levelData.size()) - 1 : 0;
    const int step = strong ? static_cast<int>(weapon.levelData.back().weaponLevelDetailData.size()) - 1 : 0;
    return {{"buildIndex", index},
            {"upgradeValue", 0},
            {"hpValue", strong ? weapon.buildData.back().health : weapon.buildData.front().health},
            {"buildLevel", strong ? 5 : 1},
            {"isContainGun", true},
            {"gunIndex", static_cast<int>(gun)},
            {"gunUpgradeValue", step},
            {"gunLevel", gunLevel},
            {"totalCoinSpend", 0}};
}

void WriteTower(const std::filesystem::path& data, const std::vector<json>& buildings) {
    // Keys in the order a save writes them.
    std::string text = "{\"buildUIDataList\":[";
    // The text is assembled by hand because a nlohmann::json object would dump its keys
    // alphabetically. A record lacking one of these keys makes at() throw.
    const char* keys[] = {"buildIndex", "upgradeValue",    "hpValue",  "buildLevel",    "isContainGun",
                          "gunIndex",   "gunUpgradeValue", "gunLevel", "totalCoinSpend"};
    for (size_t i = 0; i < buildings.size(); ++i) {
        text += i ? ",{" : "{";
        for (size_t k = 0; k < std::size(keys); ++k)
            text += std::string(k ? "," : "") + "\"" + keys[k] + "\":" + buildings[i].at(keys[k]).dump();
        text += "}";
    }
    text += "]}";
    ASSERT_TRUE(engine::Files::WriteAllText(data / "Building.json", text));
}

std::vector<json> ArmedTower(const GameData& data, bool strong) {
    const BuildingType guns[] = {BuildingType::LaserBuilding,   BuildingType::TeslaBuilding,
                                 BuildingType::GrenadeBuilding, BuildingType::BulletBuilding,
                                 BuildingType::FireBuilding,    BuildingType::ChakriBuilding};
    std::vector<json> tower;
    // Storeys are numbered from 1, so the laser gets buildIndex 1 and the last gun 6.
    for (int i = 0; i < 6; ++i) tower.push_back(BuildingRecord(data, i + 1, guns[i], strong));
    return tower;
}

} // namespace testing_support

// Whole levels played by the real executable from prepared data folders: an armed tower wins a level of
// each environment and claims it, and a lone building with the cheapest gun loses a late level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/BuildingType.h"
#include "Script/GameData.h"
#include "content/GameDataReader.h"
#include "engine/platform/Files.h"
#include "support/Processes.h"
#include "support/SavedPlayer.h"
#include "support/SceneDumpJson.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::BuildingRecord;
using testing_support::ErrorLines;
using testing_support::ObjectAt;
using testing_support::ReadDump;
using testing_support::Shown;
using testing_support::TempDir;
using testing_support::TextAt;
using testing_support::WriteTower;

constexpr int kStartCoins = 1000;
constexpr int kStartDiamonds = 50;

std::filesystem::path ScenarioFile(const std::string& name) {
    return std::filesystem::path(TOWER_CONTENT_DIR) / ".." / "scenarios" / name;
}

void WritePrefs(const std::filesystem::path& data, int level, int buildings, const std::string& scene) {
    testing_support::WritePrefs(
        data, testing_support::PlayerPrefsJson(level, buildings, scene, kStartCoins, kStartDiamonds));
}

/// Runs `scenario` with the dumps going to `dir` and the data folder `dir`/data.
void Play(const TempDir& dir, const std::string& scenario) {
    const testing_support::CommandResult r = testing_support::RunCommand(
        "cd '" + dir.path().string() + "' && " TOWER_BINARY_DIR "/tower --headless --seed 5 --data-dir '" +
        (dir / "data").string() + "' --scenario '" + ScenarioFile(scenario).string() + "' 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
}

/// Enemies standing on the field (shown, not shrunk away).
int EnemiesOnField(const json& state) {
    int n = 0;
    for (const json& o : state["objects"])
        if (o["tag"] == "Enemy" && o["activeInHierarchy"] == true && o["localScale"][0].get<double>() > 0.01)
            ++n;
    return n;
}

struct EnvironmentCase {
    int level;
    const char* scene;
    const char* nextScene;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << "level " << c.level << " in " << c.scene; }

class ArmedTowerTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(ArmedTowerTest, WinsTheLevelAndTheClaimPaysAndMovesOnToTheNextEnvironment) {
    const EnvironmentCase& c = GetParam();
    const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
    ASSERT_NE(data, nullptr);
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    WritePrefs(dir / "data", c.level, 6, c.scene);
    WriteTower(dir / "data", testing_support::ArmedTower(*data, true));
    Play(dir, "level_win.txt");

    const json during = ReadDump(dir / "during.json");
    EXPECT_EQ(during["scene"], c.scene);
    EXPECT_TRUE(Shown(during, "Canvas/GameScreen"));
    EXPECT_FALSE(Shown(during, "Canvas/HomeScreen"));
    EXPECT_EQ(TextAt(during, "Canvas/GameScreen/ChapterText"), "Chapter " + std::to_string(c.level));
    EXPECT_GT(EnemiesOnField(during), 0) << "the first waves are on the field";
    for (int i = 1; i <= 6; ++i) EXPECT_NE(ObjectAt(during, "Building" + std::to_string(i)), nullptr) << i;

    const json won = ReadDump(dir / "won.json");
    EXPECT_TRUE(Shown(won, "Canvas/WinScreen"));
    EXPECT_FALSE(Shown(won, "Canvas/GameScreen")) << "the win screen replaces the game screen";
    const std::string coinText = TextAt(won, "Canvas/WinScreen/Panel/WinScreenCoinText");
    const std::string diamondText = TextAt(won, "Canvas/WinScreen/Panel/WinScreenDiamondText");
    const int coins = std::atoi(coinText.c_str()), diamonds = std::atoi(diamondText.c_str());
    EXPECT_GT(coins, 0) << coinText;
    EXPECT_GT(diamonds, 0) << "the level's own diamonds: " << diamondText;
    EXPECT_EQ(won["prefs"]["CurrentLevel"], c.level + 1);
    EXPECT_EQ(won["prefs"]["PlayerCoin"], kStartCoins) << "paid only by the claim";
    EXPECT_TRUE(ErrorLines(won).empty()) << ErrorLines(won).front();

    const json claimed = ReadDump(dir / "claimed.json");
    EXPECT_EQ(claimed["scene"], c.nextScene);
    EXPECT_TRUE(Shown(claimed, "Canvas/HomeScreen"));
    EXPECT_EQ(claimed["prefs"]["CurrentLevel"], c.level + 1);
    EXPECT_EQ(claimed["prefs"]["PlayerCoin"], kStartCoins + coins);
    EXPECT_EQ(claimed["prefs"]["PlayerDiamond"], kStartDiamonds + diamonds);
    EXPECT_EQ(TextAt(claimed, "Canvas/HomeScreen/CurrentChapterText"),
              "Chapter " + std::to_string(c.level + 1));
    EXPECT_EQ(claimed["timeScale"], 1);
    EXPECT_TRUE(ErrorLines(claimed).empty()) << ErrorLines(claimed).front();
}

// The last level of each band, so the claim's next level is played in the next environment.
INSTANTIATE_TEST_SUITE_P(LevelScenarioTest, ArmedTowerTest,
                         ::testing::Values(EnvironmentCase{10, "Environment1", "Environment2"},
                                           EnvironmentCase{20, "Environment2", "Environment3"},
                                           EnvironmentCase{30, "Environment3", "Environment1"}),
                         [](const ::testing::TestParamInfo<EnvironmentCase>& info) {
                             return std::string(info.param.scene);
                         });

TEST(LevelScenarioTest, ALoneBuildingWithTheCheapestGunLosesALateLevelAndTheEnemiesShrinkAway) {
    const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
    ASSERT_NE(data, nullptr);
    // The gun that costs least to put on a building.
    int cheapest = 0;
    for (int g = 1; g < static_cast<int>(data->weapons.size()); ++g)
        if (data->weapons[g].gunUnlockCost < data->weapons[cheapest].gunUnlockCost) cheapest = g;

    // Level 9, the last but one of the first band: the building falls about a minute in, after the level has
    // placed its last enemy, so the shrink that follows reaches them all.
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    WritePrefs(dir / "data", 9, 1, "Environment1");
    WriteTower(dir / "data", {BuildingRecord(*data, 1, static_cast<BuildingType>(cheapest), false)});
    Play(dir, "level_lost.txt");

    const json fighting = ReadDump(dir / "fighting.json");
    EXPECT_EQ(fighting["scene"], "Environment1");
    EXPECT_TRUE(Shown(fighting, "Canvas/GameScreen"));
    EXPECT_FALSE(Shown(fighting, "Canvas/GameOverScreen"));
    EXPECT_NE(ObjectAt(fighting, "Building1"), nullptr);

    const json lost = ReadDump(dir / "lost.json");
    EXPECT_TRUE(Shown(lost, "Canvas/GameOverScreen"));
    EXPECT_TRUE(Shown(lost, "Canvas/GameScreen")) << "laid over the game screen";
    EXPECT_EQ(ObjectAt(lost, "Building1"), nullptr) << "the building has fallen";
    EXPECT_EQ(EnemiesOnField(lost), 0) << "the enemies have shrunk away";
    EXPECT_EQ(lost["prefs"]["CurrentLevel"], 9);
    EXPECT_EQ(lost["prefs"]["PlayerCoin"], kStartCoins) << "nothing paid";
    EXPECT_TRUE(ErrorLines(lost).empty()) << ErrorLines(lost).front();
}

} // namespace

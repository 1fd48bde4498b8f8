// Whole levels played by the real executable from prepared data folders: an armed tower wins a level of
// each environment and claims it, a lone building with the cheapest gun loses a late level, and the Energy
// Booster doubles a gun's hits while it runs.
#include <gtest/gtest.h>

#include <cstdint>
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

// Prepares a data folder, lets the game play a scenario on it, and compares the dumps with what
// was put in. The order matters: preferences and tower are written first, Play then starts the
// process and waits for it, and the dumps are read afterwards. Gun costs and damage are taken from
// the loaded game data instead of being written out here, so the expectations follow a change of
// those numbers. The two opening balances are fixed so that a payout shows as a plain difference.
constexpr int kStartCoins = 1000;
constexpr int kStartDiamonds = 50;

// Scenarios lie in a folder beside the content folder, hence the step up through "..".
std::filesystem::path ScenarioFile(const std::string& name) {
    return std::filesystem::path(TOWER_CONTENT_DIR) / ".." / "scenarios" / name;
}

void WritePrefs(const std::filesystem::path& data, int level, int buildings, const std::string& scene) {
    testing_support::WritePrefs(
        data, testing_support::PlayerPrefsJson(level, buildings, scene, kStartCoins, kStartDiamonds));
}

/// Runs `scenario` with the dumps going to `dir` and the data folder `dir`/data.
void Play(const TempDir& dir, const std::string& scenario) {
    // The `cd` matters because the scenarios name their dumps relative to the working folder. The
    // single quotes keep paths with spaces whole.
    const testing_support::CommandResult r = testing_support::RunCommand(
        "cd '" + dir.path().string() + "' && " TOWER_BINARY_DIR "/tower --headless --seed 5 --data-dir '" +
        (dir / "data").string() + "' --scenario '" + ScenarioFile(scenario).string() + "' 2>&1");
    // A fatal check returns from this helper alone, so the calling test still goes on to its own
    // checks after a failed run.
    ASSERT_EQ(r.status, 0) << r.output;
}

/// Enemies standing on the field (shown, not shrunk away).
int EnemiesOnField(const json& state) {
    int n = 0;
    // An enemy counts when it is tagged, active and wider than 0.01 in x scale. One at scale 1 is
    // counted; one shrunk to 0.005 is not, even if it is still active.
    for (const json& o : state["objects"])
        if (o["tag"] == "Enemy" && o["activeInHierarchy"] == true && o["localScale"][0].get<double>() > 0.01)
            ++n;
    return n;
}

// One row of the win test: the level and scene saved before the start, and the scene expected
// after the claim.
struct EnvironmentCase {
    int level;
    const char* scene;
    const char* nextScene;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter in a failure,
// where it would otherwise print raw bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << "level " << c.level << " in " << c.scene; }

class ArmedTowerTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(ArmedTowerTest, WinsTheLevelAndTheClaimPaysAndMovesOnToTheNextEnvironment) {
    const EnvironmentCase& c = GetParam();
    const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
    ASSERT_NE(data, nullptr);
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    // The count of six is what the loop over Building1 to Building6 expects to find in the first
    // dump.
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
    // `atoi` gives 0 for text that does not start with a number, so the checks for more than 0
    // also fail on an empty or missing label.
    const int coins = std::atoi(coinText.c_str()), diamonds = std::atoi(diamondText.c_str());
    EXPECT_GT(coins, 0) << coinText;
    EXPECT_GT(diamonds, 0) << "the level's own diamonds: " << diamondText;
    // The win itself moves the level on, while the coins stay put until the claim. With level 10
    // the preferences already say 11 here, yet still hold 1000 coins.
    EXPECT_EQ(won["prefs"]["CurrentLevel"], c.level + 1);
    EXPECT_EQ(won["prefs"]["PlayerCoin"], kStartCoins) << "paid only by the claim";
    EXPECT_TRUE(ErrorLines(won).empty()) << ErrorLines(won).front();

    const json claimed = ReadDump(dir / "claimed.json");
    EXPECT_EQ(claimed["scene"], c.nextScene);
    EXPECT_TRUE(Shown(claimed, "Canvas/HomeScreen"));
    EXPECT_EQ(claimed["prefs"]["CurrentLevel"], c.level + 1);
    // The payout is read from the win screen, so this ties what was shown to what was paid: a
    // label of 120 would have to leave 1120 coins.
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
                             // The suffix must be unique within the suite and hold only letters,
                             // digits and underscores. The scene names differ from row to row, so
                             // they serve.
                             return std::string(info.param.scene);
                         });

TEST(LevelScenarioTest, ALoneBuildingWithTheCheapestGunLosesALateLevelAndTheEnemiesShrinkAway) {
    const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
    ASSERT_NE(data, nullptr);
    // The gun that costs least to put on a building.
    int cheapest = 0;
    // Starts from gun 0 and replaces it on a strictly lower cost, so the earliest gun wins a tie.
    // The index is later cast to BuildingType, which relies on the weapons standing in the order
    // of that enum.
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
    // Together with the building still standing, this shows that the fight was under way and the
    // loss came later in the same run.
    EXPECT_FALSE(Shown(fighting, "Canvas/GameOverScreen"));
    EXPECT_NE(ObjectAt(fighting, "Building1"), nullptr);

    const json lost = ReadDump(dir / "lost.json");
    EXPECT_TRUE(Shown(lost, "Canvas/GameOverScreen"));
    EXPECT_TRUE(Shown(lost, "Canvas/GameScreen")) << "laid over the game screen";
    EXPECT_EQ(ObjectAt(lost, "Building1"), nullptr) << "the building has fallen";
    EXPECT_EQ(EnemiesOnField(lost), 0) << "the enemies have shrunk away";
    // A loss leaves the level where it was, so the player meets level 9 again.
    EXPECT_EQ(lost["prefs"]["CurrentLevel"], 9);
    EXPECT_EQ(lost["prefs"]["PlayerCoin"], kStartCoins) << "nothing paid";
    EXPECT_TRUE(ErrorLines(lost).empty()) << ErrorLines(lost).front();
}

/// The damage numbers shown after frame `after` up to the dump `state`.
std::vector<std::string> HitsSince(const json& state, int64_t after) {
    std::vector<std::string> hits;
    // The comparison is strict: with `after` at 600, a number shown in frame 600 is left out and
    // one in frame 601 is taken. Other kinds of feedback are skipped by name.
    for (const json& play : state["feedback"])
        if (play["name"] == "FloatDamage" && play["frame"].get<int64_t>() > after)
            hits.push_back(play["text"].get<std::string>());
    return hits;
}

TEST(LevelScenarioTest, TheBoosterDoublesAGunsHitsWhileItRunsAndTheyComeBackAfter) {
    const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
    ASSERT_NE(data, nullptr);
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    nlohmann::json prefs =
        testing_support::PlayerPrefsJson(12, 1, "Environment2", kStartCoins, kStartDiamonds);
    // Set before the preferences are written, since the game reads them from the folder when it
    // starts.
    prefs["ints"]["IsEnergyBooster"] = 1;
    testing_support::WritePrefs(dir / "data", prefs);
    WriteTower(dir / "data", {BuildingRecord(*data, 1, BuildingType::BulletBuilding, true)});
    Play(dir, "booster.txt");
    // This is the damage at the last step of the gun's last level, so the expectations hold only
    // if the record written above puts the gun there.
    const int damage = data->weapons[static_cast<size_t>(BuildingType::BulletBuilding)]
                           .levelData.back()
                           .weaponLevelDetailData.back()
                           .damage;
    // Hits are compared as displayed text: a damage of 30 gives "30" and "60".
    const std::string single = std::to_string(damage), doubled = std::to_string(2 * damage);

    const json before = ReadDump(dir / "before.json");
    const json started = ReadDump(dir / "started.json");
    const json during = ReadDump(dir / "during.json");
    const json ended = ReadDump(dir / "ended.json");
    const json after = ReadDump(dir / "after.json");
    EXPECT_EQ(ObjectAt(before, "Canvas/GameScreen/BoostBase/EnergySlider")["value"], 1.0) << "full by now";

    // Bullets in flight when it starts or ends land with the damage they were fired with: the windows
    // counted begin a second after each press.
    const std::vector<std::string> unboosted = HitsSince(before, 0);
    const std::vector<std::string> boosted = HitsSince(during, started["frame"].get<int64_t>());
    const std::vector<std::string> restored = HitsSince(after, ended["frame"].get<int64_t>());
    // The comparisons below build their expected list from the hits found, so an empty list would
    // match itself. Asking for three hits makes them mean something.
    for (const auto* hits : {&unboosted, &boosted, &restored}) EXPECT_GE(hits->size(), 3u);
    // One comparison covers the whole window: the expected list has the same length with the same
    // text throughout, so a single odd hit fails it.
    EXPECT_EQ(unboosted, std::vector<std::string>(unboosted.size(), single));
    EXPECT_EQ(boosted, std::vector<std::string>(boosted.size(), doubled));
    EXPECT_EQ(restored, std::vector<std::string>(restored.size(), single));

    // While it runs STOP stands in BOOST's place, the bar drains and the glow is up; after, all is back.
    EXPECT_TRUE(Shown(during, "Canvas/GameScreen/BoostBase/BoosterEndBtn"));
    EXPECT_FALSE(Shown(during, "Canvas/GameScreen/BoostBase/BoosterStartBtn"));
    EXPECT_LT(ObjectAt(during, "Canvas/GameScreen/BoostBase/EnergySlider")["value"].get<double>(),
              ObjectAt(started, "Canvas/GameScreen/BoostBase/EnergySlider")["value"].get<double>());
    // The glow is switched by scale as well as by activity: 1 while boosting, 0 afterwards.
    EXPECT_EQ(ObjectAt(during, "BoostParticle")["localScale"][0], 1.0);
    EXPECT_TRUE(Shown(during, "BoostParticle/BoostGlow"));
    EXPECT_TRUE(Shown(after, "Canvas/GameScreen/BoostBase/BoosterStartBtn"));
    EXPECT_FALSE(Shown(after, "Canvas/GameScreen/BoostBase/BoosterEndBtn"));
    EXPECT_EQ(ObjectAt(after, "BoostParticle")["localScale"][0], 0.0);
    EXPECT_FALSE(Shown(after, "BoostParticle/BoostGlow"));
    EXPECT_TRUE(ErrorLines(after).empty()) << ErrorLines(after).front();
}

} // namespace

// The defences played by the real executable from prepared data folders: each defence placed in a level
// (sand slows, lava burns, spikes hit, the wall holds melee enemies until it falls), and the defence shop
// from the home screen, whose placed sand patch comes back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/DefenceData.h"
#include "Script/GameData.h"
#include "content/DefenceDataReader.h"
#include "content/EnemyDataReader.h"
#include "content/GameDataReader.h"
#include "support/Processes.h"
#include "support/SavedPlayer.h"
#include "support/SceneDumpJson.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::ErrorLines;
using testing_support::ObjectAt;
using testing_support::ReadDump;
using testing_support::TempDir;
using testing_support::TextAt;

// Runs the game headless in temporary folders and judges it by the JSON dumps read back from
// there. A run goes through PrepareFolder, which writes the save, then Play, which starts the
// process, then ReadDump. Lava and spikes are measured against a run that differs only in having
// no defence placed, sand between two moments of one run, and the wall over a series of dumps. The
// shop test plays twice in one folder, so the second process starts from what the first saved.
// Expected rates and prices come from the loaded defence tables, not from literals.
constexpr int kLevel = 12;
// The levels bought in the level runs.
constexpr int kSandLevel = 3, kLavaLevel = 3, kWallLevel = 1, kSpikeLevel = 3;

std::filesystem::path ScenarioFile(const std::string& name) {
    return std::filesystem::path(TOWER_CONTENT_DIR) / ".." / "scenarios" / name;
}

// Starts the game with the test folder as working directory, because the tests look for the dumps
// there and not in the data folder. The fixed seed is what makes a run with a defence comparable
// with one without. Standard error is folded into the output so that a failing exit status shows
// it.
void Play(const TempDir& dir, const std::string& scenario) {
    const testing_support::CommandResult r = testing_support::RunCommand(
        "cd '" + dir.path().string() + "' && " TOWER_BINARY_DIR "/tower --headless --seed 5 --data-dir '" +
        (dir / "data").string() + "' --scenario '" + ScenarioFile(scenario).string() + "' 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
}

/// A player at `level` with every defence bought and `placed` (a flag key, or "") saved.
void PrepareFolder(const TempDir& dir, int level, int diamonds, bool bought, const std::string& placed) {
    std::filesystem::create_directories(dir / "data");
    json prefs = testing_support::PlayerPrefsJson(level, 1, "Environment2", 1000, diamonds);
    // Without this the save holds no defence levels at all, which is the state the shop test needs
    // to see a card that is still locked.
    if (bought) {
        prefs["ints"]["SandLevel"] = kSandLevel;
        prefs["ints"]["LavaLevel"] = kLavaLevel;
        prefs["ints"]["WallLevel"] = kWallLevel;
        prefs["ints"]["SpikeLevel"] = kSpikeLevel;
    }
    if (!placed.empty()) prefs["ints"][placed] = 1;
    testing_support::WritePrefs(dir / "data", prefs);
    // The saved building is made from the game's own tables, so they have to load before the
    // record can be built.
    const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
    ASSERT_NE(data, nullptr);
    testing_support::WriteTower(
        dir / "data", {testing_support::BuildingRecord(*data, 1, BuildingType::BulletBuilding, false)});
}

// The enemy kinds by their template names, in EnemyType order.
const char* const kKindNames[] = {"Grunt",  "Runner", "Gunner",    "Brute",  "Slinger",
                                  "Knight", "Ogre",   "Cannoneer", "Warlord"};

// One enemy as a single dump shows it. Height is not kept, and health stays at 1, a full bar, when
// the dump has no slider for it.
struct Enemy {
    std::string name;
    double x = 0, z = 0;
    double health = 1; // the share its health bar shows
};

/// The enemies standing on the field, in hierarchy order.
std::vector<Enemy> Enemies(const json& state) {
    std::vector<Enemy> enemies;
    // Carries over from an enemy's root object to the children listed after it, so this relies on
    // a root coming before its own health bar.
    bool standing = false;
    for (const json& o : state["objects"]) {
        const std::string path = o["path"];
        if (o["tag"] == "Enemy" && path.find('/') == std::string::npos) {
            // An inactive enemy, or one shrunk to almost nothing, is not counted, and its health
            // bar is then passed over too.
            standing = o["activeInHierarchy"] == true && o["localScale"][0].get<double>() > 0.01;
            if (standing) enemies.push_back({o["name"], o["position"][0], o["position"][2]});
        } else if (standing && path == enemies.back().name + "/HealthBar/HealthSlider") {
            // Several enemies can share a name, so the value goes to the one added last, whose
            // children are being read.
            enemies.back().health = o["value"];
        }
    }
    return enemies;
}

// The position of a name in kKindNames is the index into the kinds, so the two orders must match.
// Gives null for a name not in the list or when the data did not load.
const EnemyKindData* Kind(const std::string& name) {
    const std::shared_ptr<const EnemyData> data = LoadEnemyDataAsset(nullptr);
    for (size_t i = 0; data && i < std::size(kKindNames); ++i)
        if (name == kKindNames[i]) return &data->kinds[i];
    return nullptr;
}

// A name without a kind counts as not melee.
bool Melee(const Enemy& e) {
    const EnemyKindData* kind = Kind(e.name);
    return kind && kind->enemyShootType == EnemyShootingType::MilliEnemy;
}

/// The largest health an enemy standing in `zFrom`..`zTo` of `with` has lost against its twin of `without`
/// (the same kind at the same place: the two runs went alike until the defence touched it).
double LargestLoss(const json& with, const json& without, double zFrom, double zTo) {
    // Stays 0 when no enemy in the strip has a twin, or none has lost more than its twin. Bars
    // hold shares, so the difference is scaled by the kind's full health: 1.0 against 0.7 on a
    // kind with 50 health is a loss of 15.
    double largest = 0;
    const std::vector<Enemy> twins = Enemies(without);
    for (const Enemy& e : Enemies(with)) {
        if (e.z < zFrom || e.z > zTo || std::fabs(e.x) > 5.5) continue;
        for (const Enemy& t : twins)
            if (t.name == e.name && std::hypot(t.x - e.x, t.z - e.z) < 0.01)
                largest = std::max(largest, (t.health - e.health) * Kind(e.name)->properties.health);
    }
    return largest;
}

// The table is indexed by the level itself, not level minus one. What the number means depends on
// the type: sand divides walking speed by it, while lava and spikes are compared with health lost.
float Rate(DefenceType type, int level) { return LoadDefenceDataAsset(type, nullptr)->data[level].damage; }

/// The level played with `placed` saved (or nothing), its dumps in a folder of its own.
std::unique_ptr<TempDir> PlayLevel(const std::string& placed) {
    // Handed back to the caller, who keeps the folder for as long as it reads dumps from it.
    auto dir = std::make_unique<TempDir>();
    PrepareFolder(*dir, kLevel, 60, true, placed);
    Play(*dir, "defence_field.txt");
    return dir;
}

TEST(DefenceScenarioTest, EachPlacedDefenceActsOnTheEnemiesOfALevel) {
    const auto none = PlayLevel("");
    const json baseline = ReadDump(*none / "t25.json");
    // The comparisons below mean something only if the baseline really has no ground defence.
    EXPECT_FALSE(testing_support::Shown(baseline, "GroundDefence"));

    {
        SCOPED_TRACE("sand");
        const auto dir = PlayLevel("IsSandOn");
        const json before = ReadDump(*dir / "t41.json"), after = ReadDump(*dir / "t41b.json");
        EXPECT_EQ(ObjectAt(before, "GroundDefence")["tag"], "Sand");
        // Melee enemies walking over the patch in both dumps: the fastest covers speed / slow rate in 0.25 s,
        // none more (the others are held up by the crowd).
        int measured = 0;
        double fastest = 0;
        const std::vector<Enemy> earlier = Enemies(before);
        for (const Enemy& e : Enemies(after)) {
            if (!Melee(e) || e.z < 7.5 || e.z > 12.5 || std::fabs(e.x) > 4.5) continue;
            // Dumps carry no identity, so the nearest earlier enemy of the same name stands in for
            // this one. A wrong match can only be nearer than the true one, which makes the speed
            // too low, not too high. That is why each enemy gets an upper limit and only the
            // fastest has to reach the expected speed.
            const Enemy* twin = nullptr;
            for (const Enemy& b : earlier)
                if (b.name == e.name &&
                    (!twin || std::hypot(e.x - b.x, e.z - b.z) < std::hypot(e.x - twin->x, e.z - twin->z)))
                    twin = &b;
            // It walked part of the way at full speed, which would spoil the measurement.
            if (!twin || twin->z > 12.5) continue; // not yet on it
            // With speed 3 and a rate of 1.5, an enemy should cover 2 units a second, so 0.5 units
            // between the dumps gives a share of 1. Unslowed it would give 1.5 and fail the limit.
            const double expected = Kind(e.name)->properties.speed / Rate(DefenceType::Sand, kSandLevel);
            const double share = std::hypot(e.x - twin->x, e.z - twin->z) / 0.25 / expected;
            EXPECT_LT(share, 1.15) << e.name << " at z " << e.z;
            fastest = std::max(fastest, share);
            ++measured;
        }
        EXPECT_NEAR(fastest, 1, 0.15);
        // With nothing measured the check above fails as well; this one tells why.
        EXPECT_GT(measured, 0) << "an enemy crossed the patch between the two dumps";
    }
    {
        SCOPED_TRACE("lava");
        const auto dir = PlayLevel("IsLavaOn");
        const json state = ReadDump(*dir / "t25.json");
        EXPECT_EQ(ObjectAt(state, "GroundDefence")["tag"], "Lava");
        // Ticks of the lava rate since the enemy stepped in (the bar follows within 0.3 s).
        EXPECT_GE(LargestLoss(state, baseline, 7, 13), 0.9 * Rate(DefenceType::Lava, kLavaLevel));
        // The streamed part is evaluated only on failure, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(ErrorLines(state).empty()) << ErrorLines(state).front();
    }
    {
        SCOPED_TRACE("spikes");
        const auto dir = PlayLevel("IsSpikeOn");
        const json state = ReadDump(*dir / "t25.json");
        EXPECT_TRUE(testing_support::Shown(state, "Spikes/Spike" + std::to_string(kSpikeLevel)));
        // A hit needs to show in just one of the three moments, each compared with the baseline
        // dump of the same time.
        double largest = 0;
        for (const char* dump : {"t38.json", "t41.json", "t44.json"})
            largest =
                std::max(largest, LargestLoss(ReadDump(*dir / dump), ReadDump(*none / dump), 5.5, 10.5));
        EXPECT_GE(largest, 0.9 * Rate(DefenceType::Spike, kSpikeLevel));
    }
    {
        SCOPED_TRACE("wall");
        const auto dir = PlayLevel("IsWallOn");
        const std::string wall = "Walls/Wall" + std::to_string(kWallLevel);
        // These build up over the dumps, so the list below must stay in order of time: a wall seen
        // standing after it was seen fallen is a failure.
        bool held = false, fell = false, walkedOn = false;
        for (const char* dump : {"t20.json", "t25.json", "t35.json", "t38.json", "t41.json", "t41b.json",
                                 "t44.json", "t47.json", "t50.json", "t53.json", "t56.json", "t59.json"}) {
            const json state = ReadDump(*dir / dump);
            const bool standing = testing_support::Shown(state, wall);
            EXPECT_FALSE(fell && standing) << dump;
            fell = fell || !standing;
            for (const Enemy& e : Enemies(state)) {
                if (!Melee(e)) continue;
                if (standing) {
                    EXPECT_GT(e.z, 5.5) << e.name << " passed the standing wall in " << dump;
                }
                // Together with the check above, this means a melee enemy between z 5.5 and 7.5,
                // right in front of the wall.
                if (standing && e.z < 7.5) held = true;
                if (!standing && e.z < 5.5) walkedOn = true;
            }
            // A lost game also proves that they got through, even if no dump caught one beyond the
            // wall.
            if (fell && testing_support::Shown(state, "Canvas/GameOverScreen")) walkedOn = true;
        }
        EXPECT_TRUE(held) << "melee enemies stood at the wall";
        EXPECT_TRUE(fell) << "the wall fell to their hits";
        EXPECT_TRUE(walkedOn) << "and they walked on to the tower";
    }
}

TEST(DefenceScenarioTest, SandBoughtSelectedAndUpgradedFromTheHomeScreenIsPlacedAgainAfterARestart) {
    const auto sand = LoadDefenceDataAsset(DefenceType::Sand, nullptr);
    ASSERT_NE(sand, nullptr);
    // Entry n holds the price of leaving level n: entry 0 unlocks the defence, entry 1 takes it
    // from level 1 to 2.
    const int unlock = sand->data[0].costToUpgrade, upgrade = sand->data[1].costToUpgrade;
    TempDir dir;
    PrepareFolder(dir, 11, 60, false, "");
    Play(dir, "defence_shop.txt");
    const std::string card = "Canvas/UpgradeScreen/Panel/DefenceContent/SandCard/";

    const json tab = ReadDump(dir / "tab.json");
    EXPECT_TRUE(testing_support::Shown(tab, "Canvas/UpgradeScreen/Panel/DefenceContent"));
    EXPECT_EQ(TextAt(tab, card + "LevelText"), "NEW");
    EXPECT_EQ(TextAt(tab, card + "UpgradeLevelText"), "Unlock");
    EXPECT_EQ(TextAt(tab, card + "UpgradeDiamondText"), std::to_string(unlock));

    const json unlocked = ReadDump(dir / "unlocked.json");
    EXPECT_EQ(unlocked["prefs"]["SandLevel"], 1);
    // With prices of 20 and 30, for example, the 60 diamonds drop to 40 here and to 10 after the
    // upgrade.
    EXPECT_EQ(unlocked["prefs"]["PlayerDiamond"], 60 - unlock);
    EXPECT_EQ(TextAt(unlocked, card + "LevelText"), "LVL. 1");
    EXPECT_EQ(TextAt(unlocked, card + "SelectDefence/Text"), "Select");
    // Buying alone places nothing; the patch appears only once it is selected.
    EXPECT_FALSE(testing_support::Shown(unlocked, "GroundDefence"));

    const json selected = ReadDump(dir / "selected.json");
    EXPECT_EQ(selected["prefs"]["IsSandOn"], 1);
    EXPECT_EQ(TextAt(selected, card + "SelectDefence/Text"), "Selected");
    EXPECT_TRUE(testing_support::Shown(selected, "GroundDefence"));
    EXPECT_EQ(ObjectAt(selected, "GroundDefence")["tag"], "Sand");

    const json upgraded = ReadDump(dir / "upgraded.json");
    EXPECT_EQ(upgraded["prefs"]["SandLevel"], 2);
    EXPECT_EQ(upgraded["prefs"]["PlayerDiamond"], 60 - unlock - upgrade);
    EXPECT_EQ(TextAt(upgraded, card + "LevelText"), "LVL. 2");
    // The card, the upgrade screen and the home screen's diamond bar each show the purchase, so
    // all are checked against the same saved values.
    EXPECT_EQ(TextAt(upgraded, "Canvas/DefenceUpgradeScreen/Panel/CurrentLevelText"), "LVL. 2");
    EXPECT_EQ(TextAt(upgraded, "Canvas/HomeScreen/DiamondBar/HomeDiamondText"),
              std::to_string(60 - unlock - upgrade));
    EXPECT_TRUE(ErrorLines(upgraded).empty()) << ErrorLines(upgraded).front();

    // The folder is deliberately not prepared again, so the patch and its level can come only from
    // the first run's save.
    Play(dir, "defence_restart.txt");
    const json restarted = ReadDump(dir / "restarted.json");
    EXPECT_TRUE(testing_support::Shown(restarted, "GroundDefence"));
    EXPECT_EQ(ObjectAt(restarted, "GroundDefence")["tag"], "Sand");
    EXPECT_EQ(restarted["prefs"]["SandLevel"], 2);
}

} // namespace

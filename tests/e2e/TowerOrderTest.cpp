// The tower's order is saved at the drop: a storey dragged to another slot, the process killed right after
// (no quit, so no save at quit), and the next start stands the storeys in the new order.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "Script/BuildingType.h"
#include "content/GameDataReader.h"
#include "engine/platform/Files.h"
#include "support/Processes.h"
#include "support/SavedPlayer.h"
#include "support/SceneDumpJson.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::ObjectAt;
using testing_support::ReadDump;
using testing_support::TempDir;

constexpr const char* kTowerStands = "waitfor Canvas/HomeScreen 10\nwaitfor Building2 5\nwait 2\n";

std::string Game(const TempDir& dir, const std::string& scenario) {
    return TOWER_BINARY_DIR "/tower --headless --seed 3 --data-dir '" + (dir / "data").string() +
           "' --scenario '" + (dir / scenario).string() + "'";
}
/// The game run from inside `dir` (where the dumps go) on the data folder `dir`/data.
std::string Tower(const TempDir& dir, const std::string& scenario) {
    return "cd '" + dir.path().string() + "' && " + Game(dir, scenario);
}

glm::vec2 ScreenOf(const json& state, const std::string& path) {
    const json o = ObjectAt(state, path);
    if (!o.is_object() || !o.contains("screen")) {
        ADD_FAILURE() << path << " is not on screen";
        return {0, 0};
    }
    return {o["screen"][0].get<float>(), o["screen"][1].get<float>()};
}

/// The gun of the stored storey with `buildIndex` `index`, or -1.
int StoredGunAt(const std::filesystem::path& layout, int index) {
    const json file = json::parse(testing_support::ReadText(layout), nullptr, false);
    if (!file.is_object()) return -1;
    for (const json& r : file["buildUIDataList"])
        if (r["buildIndex"] == index) return r["gunIndex"].get<int>();
    return -1;
}

TEST(TowerOrderTest, ADragIsSavedAtTheDropAndSurvivesAKill) {
    const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
    ASSERT_NE(data, nullptr);
    TempDir dir;
    const int bullet = static_cast<int>(BuildingType::BulletBuilding);
    const int chakri = static_cast<int>(BuildingType::ChakriBuilding);
    std::filesystem::create_directories(dir / "data");
    testing_support::WritePrefs(dir / "data",
                                testing_support::PlayerPrefsJson(3, 2, "Environment1", 5000, 50));
    testing_support::WriteTower(
        dir / "data", {testing_support::BuildingRecord(*data, 1, BuildingType::BulletBuilding, false),
                       testing_support::BuildingRecord(*data, 2, BuildingType::ChakriBuilding, false)});

    // Where the two storeys stand on screen.
    ASSERT_TRUE(
        engine::Files::WriteAllText(dir / "look.txt", std::string(kTowerStands) + "dump home.json\nquit\n"));
    ASSERT_EQ(testing_support::RunCommand(Tower(dir, "look.txt") + " 2>&1").status, 0);
    const json home = ReadDump(dir / "home.json");
    const glm::vec2 top = ScreenOf(home, "Building1"), ground = ScreenOf(home, "Building2");
    ASSERT_GT(top.y, ground.y + 20);
    const float body = (top.y - ground.y) / 4; // from a storey's foot up into its walls

    // The top storey pressed and pulled down to the ground slot, then the run goes on (far longer than the
    // test waits) until it is killed.
    const std::string drag =
        std::string(kTowerStands) + "down " + std::to_string(top.x) + " " + std::to_string(top.y + body) +
        "\nframes 5\nmove " + std::to_string(top.x) + " " + std::to_string((top.y + ground.y) / 2 + body) +
        "\nframes 10\nmove " + std::to_string(ground.x) + " " + std::to_string(ground.y + body) +
        "\nframes 10\nup " + std::to_string(ground.x) + " " + std::to_string(ground.y + body) +
        "\nframes 2\ndump dropped.json\nwait 1000000\n";
    ASSERT_TRUE(engine::Files::WriteAllText(dir / "drag.txt", drag));
    // The dump is written after the drop's save; once it is there the game is killed where it stands.
    const testing_support::CommandResult killed = testing_support::RunCommand(
        "cd '" + dir.path().string() + "' && (" + Game(dir, "drag.txt") +
        " >/dev/null 2>&1 & p=$!; i=0; "
        "while [ ! -s dropped.json ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; "
        "kill -9 $p; wait $p 2>/dev/null; echo \"status $?\")");
    EXPECT_NE(killed.output.find("status 137"), std::string::npos) << "killed, not quit: " << killed.output;

    const json dropped = ReadDump(dir / "dropped.json");
    EXPECT_NEAR(ObjectAt(dropped, "Building1")["position"][1].get<double>(), 0.5, 1e-3)
        << "on the ground slot";
    EXPECT_EQ(StoredGunAt(dir / "data" / "Building.json", 1), chakri) << "the order was saved at the drop";
    EXPECT_EQ(StoredGunAt(dir / "data" / "Building.json", 2), bullet);

    // The next start stands the Chakri storey on top and the Bullet storey on the ground.
    ASSERT_TRUE(engine::Files::WriteAllText(dir / "again.txt",
                                            std::string(kTowerStands) + "dump again.json\nquit\n"));
    ASSERT_EQ(testing_support::RunCommand(Tower(dir, "again.txt") + " 2>&1").status, 0);
    const json again = ReadDump(dir / "again.json");
    EXPECT_NEAR(ObjectAt(again, "Building1")["position"][1].get<double>(), 2.8, 1e-3);
    EXPECT_NEAR(ObjectAt(again, "Building2")["position"][1].get<double>(), 0.5, 1e-3);
    bool chakriOnTop = false;
    for (const json& o : again["objects"])
        chakriOnTop |= o["path"].get<std::string>().starts_with("Building1/") &&
                       o["name"] == "ChakriContainer" && o["activeInHierarchy"] == true;
    EXPECT_TRUE(chakriOnTop);
}

} // namespace

// The developer option screen in the real executable: opened by three F9 presses in a development build,
// its coin entry, and a typed level that ends in the environment the level belongs to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "support/Processes.h"
#include "support/SceneDumpJson.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::ReadDump;
using testing_support::Shown;
using testing_support::TempDir;

constexpr int kStartCoins = 1200;

TEST(DeveloperScreenTest, F9ThriceOpensItAddsCoinsAndPlaysATypedLevelInItsEnvironment) {
    TempDir dir;
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    const json prefs = {{"ints",
                         {{"IsTutorialComplete", 1},
                          {"IsStoryComplete", 1},
                          {"IsSaveDataFirstTime", 1},
                          {"IsSecondUpgradeTutorialComplete", 1},
                          {"CurrentLevel", 3},
                          {"PlayerCoin", kStartCoins}}},
                        {"floats", json::object()},
                        {"strings", {{"LastLoadedSceneName", "Environment1"}}}};
    ASSERT_TRUE(engine::Files::WriteAllText(data / "prefs.json", prefs.dump()));
    const std::filesystem::path scenario =
        std::filesystem::path(TOWER_CONTENT_DIR) / ".." / "scenarios" / "developer_screen.txt";
    const testing_support::CommandResult r =
        testing_support::RunCommand("cd '" + dir.path().string() +
                                    "' && " TOWER_BINARY_DIR "/tower --headless --dev --seed 5 --data-dir '" +
                                    data.string() + "' --scenario '" + scenario.string() + "' 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;

    const json open = ReadDump(dir / "open.json");
    EXPECT_EQ(open["scene"], "Environment1");
    EXPECT_TRUE(Shown(open, "Canvas/OptionScreen"));
    EXPECT_TRUE(Shown(open, "Canvas/OptionBtn"));

    const json coins = ReadDump(dir / "coins.json");
    EXPECT_EQ(coins["prefs"]["PlayerCoin"], kStartCoins + 1000);

    const json level = ReadDump(dir / "level.json");
    EXPECT_EQ(level["prefs"]["CurrentLevel"], 25);
    EXPECT_EQ(level["scene"], "Environment3");         // levels 21 to 30 are the third band
    EXPECT_FALSE(Shown(level, "Canvas/OptionScreen")); // a new scene starts with it closed
    EXPECT_EQ(testing_support::ErrorLines(level), std::vector<std::string>{});
}

} // namespace

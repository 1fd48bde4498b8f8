#pragma once
// The real executable against a data folder of a player past the tutorial with six armed buildings (and
// the last good copies a save leaves), started, damaged, killed and started again. The game runs headless
// on fixed frames, so a start reaches the home screen with the tower restored in a few hundredths of a
// second.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameDataReader.h"
#include "engine/platform/Files.h"
#include "support/Processes.h"
#include "support/SavedPlayer.h"
#include "support/SceneDumpJson.h"
#include "support/TempDir.h"

namespace fault_testing {

namespace fs = std::filesystem;
using nlohmann::json;

/// The environment variable that asks for more rounds than CI runs.
inline int RoundsFromEnvironment(const char* name, int ciRounds) {
    const char* text = std::getenv(name);
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? asked : ciRounds;
}

class FaultTest : public ::testing::Test {
protected:
    static constexpr int kStartCoins = 1000;
    static constexpr int kStartDiamonds = 50;

    void SetUp() override {
        gameData = LoadGameDataAsset(nullptr);
        ASSERT_NE(gameData, nullptr);
        fs::create_directories(data());
        // Waits past the splash (5.25 s) and the restore of six buildings (0.6 s + 6 × 0.2 s).
        WriteScenario("home.txt", "wait 8\ndump " + (dir / "home.json").string() + "\nquit\n");
    }

    fs::path data() const { return dir / "data"; }
    fs::path prefsPath() const { return data() / "prefs.json"; }
    fs::path layoutPath() const { return data() / "Building.json"; }
    static fs::path Backup(const fs::path& p) { return fs::path(p.string() + ".bak"); }

    fs::path WriteScenario(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    /// A player at `level` (1 of the first environment unless told) with six armed buildings, each file with
    /// a last good copy of the same content, as a save leaves them.
    void Prepare(int coins = kStartCoins, int diamonds = kStartDiamonds, bool strong = false, int level = 1,
                 const std::string& scene = "Environment1") {
        fs::remove_all(data());
        fs::create_directories(data());
        testing_support::WritePrefs(data(),
                                    testing_support::PlayerPrefsJson(level, 6, scene, coins, diamonds));
        testing_support::WriteTower(data(), testing_support::ArmedTower(*gameData, strong));
        for (const fs::path& p : {prefsPath(), layoutPath()}) fs::copy_file(p, Backup(p));
    }

    struct Run {
        int status = -1;
        std::string output;
        json home; ///< the dump, or null when none was written
    };

    /// Starts the game on the data folder with `scenario` (the home-screen dump by default).
    Run Start(const std::string& scenario = "home.txt", const std::string& extra = "") const {
        fs::remove(dir / "home.json");
        Run run;
        const testing_support::CommandResult r = testing_support::RunCommand(
            TOWER_BINARY_DIR "/tower --headless --seed 3 --data-dir '" + data().string() + "' --scenario '" +
            (dir / scenario).string() + "' " + extra + " 2>&1");
        run.status = r.status;
        run.output = r.output;
        std::string text;
        if (engine::Files::ReadAllText(dir / "home.json", text)) run.home = json::parse(text, nullptr, false);
        return run;
    }

    /// Buildings standing in a dump (root objects named Building1 ... Building6).
    static int Buildings(const json& state) {
        int n = 0;
        for (int i = 1; i <= 6; ++i)
            if (testing_support::ObjectAt(state, "Building" + std::to_string(i)) != nullptr) ++n;
        return n;
    }
    static bool AtHome(const Run& run) {
        return run.status == 0 && run.home.is_object() &&
               testing_support::Shown(run.home, "Canvas/HomeScreen");
    }

    /// Files of the data folder moved aside (`*.corrupt-*`).
    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    testing_support::TempDir dir;
    std::shared_ptr<GameData> gameData;
};

} // namespace fault_testing

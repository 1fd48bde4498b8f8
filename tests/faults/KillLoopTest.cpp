// SIGKILL at random moments of sessions that save (gun upgrades paid in coins, the settings saved on their
// own every five seconds, the tower saved at quit): after every kill each saved file is whole, old or new,
// and the next start reaches home with all six buildings. CI runs a few dozen rounds; set
// TOWER_FAULT_ROUNDS for more.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "FaultFixture.h"
#include "Script/BuildingUIData.h"
#include "engine/platform/JsonRecord.h"

namespace {

using fault_testing::FaultTest;
using fault_testing::json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class KillLoopTest : public FaultTest {
protected:
    /// Starts the session and kills it `after` into its run (or lets it end first). True when the kill
    /// landed before the game exited.
    bool RunAndKill(const fs::path& scenario, std::chrono::microseconds after) {
        const pid_t child = fork();
        if (child == 0) {
            const std::string dataDir = data().string(), file = scenario.string();
            // Quiet: the parent looks at the files, not the output.
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(TOWER_BINARY_DIR "/tower", "tower", "--headless", "--seed", "3", "--data-dir",
                  dataDir.c_str(), "--scenario", file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The kill is the fault being injected at a moment of real time; the game itself runs on fixed
        // frames.
        const auto deadline = Clock::now() + after;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(child, &status, WNOHANG) == child) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const bool running = waitpid(child, &status, WNOHANG) == 0;
        if (running) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        return running;
    }

    /// Whole files only: the settings with their three members, the layout as a save writes it.
    void ExpectWholeFiles() const {
        std::string prefs, layout, error;
        ASSERT_TRUE(engine::Files::ReadAllText(prefsPath(), prefs));
        const json parsed = json::parse(prefs, nullptr, false);
        EXPECT_TRUE(parsed.is_object() && parsed.size() == 3 && parsed.contains("ints")) << prefs;
        ASSERT_TRUE(engine::Files::ReadAllText(layoutPath(), layout));
        BuildUIDataListWrapper tower;
        EXPECT_TRUE(engine::JsonRecord::FromJsonExact(layout, tower, error)) << error;
        EXPECT_EQ(tower.buildUIDataList.size(), 6u) << layout;
    }
};

TEST_F(KillLoopTest, EveryFileIsOldOrNewAfterAKillAndTheTowerRestores) {
    Prepare(1000000);
    std::string session = "wait 7\n";
    for (int round = 0; round < 3; ++round) {
        for (int b = 1; b <= 6; ++b)
            session += "tap Building" + std::to_string(b) + "/GunCanvas/GunUpgradeCard/UpgradeGunBtn\n";
        session += "wait 5.5\n";
    }
    session += "quit\n";
    const fs::path scenario = WriteScenario("session.txt", session);

    // One whole session first, to learn how long one takes here.
    const auto begin = Clock::now();
    RunAndKill(scenario, std::chrono::seconds(30));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
    ExpectWholeFiles();

    const int rounds = fault_testing::RoundsFromEnvironment("TOWER_FAULT_ROUNDS", 30);
    std::mt19937 random(13);
    int killed = 0, home = 0, lost = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Half the kills fall in the last fifth of the session, where the quit saves the tower.
        const double share = round % 2 ? std::uniform_real_distribution<double>(0, 1)(random)
                                       : std::uniform_real_distribution<double>(0.8, 1.05)(random);
        killed +=
            RunAndKill(scenario, std::chrono::microseconds(static_cast<long long>(share * whole.count())));
        ExpectWholeFiles();
        if (round % 5 == 4 || round == rounds - 1) {
            const Run run = Start();
            const bool atHome = AtHome(run);
            home += atHome;
            lost += atHome && Buildings(run.home) != 6;
            EXPECT_TRUE(atHome) << run.output;
            EXPECT_EQ(Buildings(run.home), 6);
            EXPECT_TRUE(Aside().empty()) << "no file was damaged";
        }
    }
    std::printf("kill loop: %d rounds (%d killed mid-session, session %.0f ms), %d restarts reached home, "
                "%d towers lost\n",
                rounds, killed, static_cast<double>(whole.count()) / 1000, home, lost);
    EXPECT_EQ(lost, 0);
}

} // namespace

// The game executable as a player or a script starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/Processes.h"
#include "support/TempDir.h"

namespace {

// Starts the built game through a shell and judges it by its exit status, its printed text and the
// files it leaves behind. Options arrive as one string that joins the command unquoted, so the
// shell splits it at spaces and a path passed in must hold none. Standard error is folded into the
// captured output, which lets a test search there for the reason of a refusal.
testing_support::CommandResult RunTower(const std::string& args) {
    return testing_support::RunCommand(std::string(TOWER_BINARY_DIR "/tower ") + args + " 2>&1");
}

TEST(ExecutableTest, BadCommandLinesPrintTheUsageAndExitTwo) {
    // Each row pairs raw options with a part of the expected message: `--seconds abc` must give
    // status 2, the usage and "not 'abc'".
    const std::pair<const char*, const char*> rows[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--seconds", "option --seconds needs a value"},
        {"--seconds abc", "not 'abc'"},
        {"--seed -1", "not '-1'"},
        {"--data-dir", "option --data-dir needs a value"},
        // The option that follows is not taken for the missing value.
        {"--screenshot --at 3", "option --screenshot needs a value"},
        {"--data-dir --headless", "option --data-dir needs a value"},
    };
    for (const auto& [args, reason] : rows) {
        const testing_support::CommandResult r = RunTower(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << args;
        EXPECT_NE(r.output.find(reason), std::string::npos) << args << "\n" << r.output;
    }
}

TEST(ExecutableTest, HeadlessRunQuitsAfterTheGivenGameTime) {
    testing_support::TempDir dir;
    const testing_support::CommandResult r =
        RunTower("--headless --seconds 1.5 --seed 7 --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(ExecutableTest, TheTimeLimitCutsAScenarioShort) {
    testing_support::TempDir dir;
    const std::filesystem::path scenario = dir.path() / "long.txt", dump = dir.path() / "late.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game opens it. The dump waits behind 600 seconds against a limit of 2.
    std::ofstream(scenario) << "wait 600\ndump " << dump.string() << "\n";
    const testing_support::CommandResult r = RunTower(
        "--headless --seconds 2 --data-dir " + dir.path().string() + " --scenario " + scenario.string());
    // Reaching the limit counts as a normal end.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dump)) << "the run went past its limit";
}

TEST(ExecutableTest, UnknownStartSceneStopsStartUp) {
    testing_support::TempDir dir;
    const testing_support::CommandResult r =
        RunTower("--headless --seconds 1 --scene NoSuchScene --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos);
}

} // namespace

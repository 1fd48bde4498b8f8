// The game executable as a player or a script starts it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace {

struct Result {
    int status;
    std::string output;
};

Result RunTower(const std::string& args) {
    const std::string command = std::string(TOWER_BINARY_DIR "/tower ") + args + " 2>&1";
    Result r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(ExecutableTest, BadCommandLinesPrintTheUsageAndExitTwo) {
    for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--seed -1", "--data-dir"}) {
        const Result r = RunTower(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << args;
    }
}

TEST(ExecutableTest, HeadlessRunQuitsAfterTheGivenGameTime) {
    testing_support::TempDir dir;
    const Result r = RunTower("--headless --seconds 1.5 --seed 7 --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(ExecutableTest, UnknownStartSceneStopsStartUp) {
    testing_support::TempDir dir;
    const Result r = RunTower("--headless --seconds 1 --scene NoSuchScene --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos);
}

} // namespace

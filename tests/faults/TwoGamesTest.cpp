// Two games on one data folder: the second says so in one line and exits 1 without touching the files;
// the first goes on and saves as usual.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "FaultFixture.h"

namespace {

using fault_testing::FaultTest;
namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string text;
        engine::Files::ReadAllText(entry.path(), text);
        files[entry.path().filename().string()] = text;
    }
    return files;
}

class TwoGamesTest : public FaultTest {};

TEST_F(TwoGamesTest, TheSecondGameOnAFolderSaysSoAndExitsOneTouchingNothing) {
    Prepare();
    // The first game stays at home until told to stop; its first log line (on standard error) comes after
    // it took the lock.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t first = fork();
    if (first == 0) {
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        const std::string dataDir = data().string();
        execl(TOWER_BINARY_DIR "/tower", "tower", "--headless", "--data-dir", dataDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char byte = 0;
    ASSERT_EQ(read(out[0], &byte, 1), 1) << "the first game started";

    // The first game is held still (keeping its lock) while the second tries, so whatever changes in the
    // folder meanwhile is the second game's doing: the first writes its own files in real time.
    kill(first, SIGSTOP);
    const auto before = Snapshot(data());
    const Run second = Start();
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.output.find("another game is running on the data folder " + data().string()),
              std::string::npos)
        << second.output;
    EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
    EXPECT_FALSE(second.home.is_object()) << "the second game never ran";
    EXPECT_EQ(Snapshot(data()), before);
    kill(first, SIGCONT);

    // Stopped as soon as it started, it is asked to quit only once its boot has gone on to the game.
    std::string said(1, byte);
    char chunk[256];
    for (ssize_t n; said.find("Ready") == std::string::npos && (n = read(out[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<size_t>(n));
    kill(first, SIGTERM);
    char rest[4096];
    while (read(out[0], rest, sizeof rest) > 0) {
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // The folder is free again once the first game is gone.
    const Run third = Start();
    EXPECT_TRUE(AtHome(third)) << third.output;
    EXPECT_EQ(Buildings(third.home), 6);
}

} // namespace

/*
 * Reads files and runs child programs for tests; RunProbe builds a quoted command line and hands
 * it to RunCommand.
 */
#include "support/Processes.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "engine/platform/Files.h"

namespace testing_support {

std::string ReadText(const std::filesystem::path& path) {
    std::string text;
    EXPECT_TRUE(engine::Files::ReadAllText(path, text)) << path;
    return text;
}

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // The result keeps its default status of -1, so RunProbe's check for 0 fails.
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int raw = pclose(pipe);
    // pclose returns a wait status, not an exit code, so it has to be unpacked.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::string RunProbe(const std::filesystem::path& data, const std::string& args) {
    const std::string command =
        std::string("'") + TOWER_TOOLS_DIR "/prefs_probe' '" + data.string() + "' " + args;
    const CommandResult r = RunCommand(command);
    EXPECT_EQ(r.status, 0) << command;
    return r.output;
}

} // namespace testing_support

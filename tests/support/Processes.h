#pragma once
// Helpers for tests that look at files or run the game's programs as separate processes.
#include <filesystem>
#include <string>

namespace testing_support {

/// The whole file; a failed read is a test failure.
std::string ReadText(const std::filesystem::path& path);

struct CommandResult {
    int status = -1; // exit status, -1 when the process did not exit normally
    std::string output;
};
/// Runs a shell command and collects its standard output (add "2>&1" to get standard error too).
CommandResult RunCommand(const std::string& command);

/// Runs the prefs probe on a data folder; a non-zero exit is a test failure. Returns what it printed.
std::string RunProbe(const std::filesystem::path& data, const std::string& args);

} // namespace testing_support

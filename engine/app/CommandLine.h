#pragma once
// The executable's command line. Parsing never exits by itself: the caller prints the usage and picks the
// exit status, so tests can drive it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLine {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<std::string> dataDir;
    std::optional<uint32_t> seed;
    std::optional<std::string> scene;
    std::optional<std::string> scenario;
    /// A PNG of the frame drawn when game time reaches `screenshotAt` (0 without --at), then quit.
    std::optional<std::string> screenshot;
    std::optional<double> screenshotAt;
    bool dev = false;
    bool help = false;

    /// Fills `out` from argv; on a bad or unknown option returns false with the reason in `error`.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string Usage(const std::string& program);
};

} // namespace engine

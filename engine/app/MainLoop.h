#pragma once
// The main loop of the executable: sets up the data folder, the settings store and the world, lets the game
// register its scenes, runs frames until quit, and shuts down in order (quit handlers, then the settings
// are saved).
#include <functional>
#include <string>

#include "engine/app/CommandLine.h"

namespace engine {

class World;

struct GameSetup {
    std::string organisation;
    std::string game;
    /// Registers the scenes and loads what start-up needs; false stops start-up (the reason is logged).
    std::function<bool(World&)> registerContent;
};

class MainLoop {
public:
    /// Returns the process exit status.
    static int Run(const CommandLine& options, const GameSetup& setup);
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

private:
    static void RunFrames(World& world, const CommandLine& options);
};

} // namespace engine

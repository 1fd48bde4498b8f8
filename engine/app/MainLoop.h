#pragma once
// The main loop of the executable: sets up the data folder, the settings store and the world, lets the game
// register its scenes, runs frames until quit, and shuts down in order (quit handlers, then the settings
// are saved).
#include <functional>
#include <string>

#include "engine/app/CommandLine.h"

namespace engine {

class SdlBackend;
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
    /// Fixed 60 Hz frames; a hidden window (headless screenshot) only has its events drained.
    static void RunFrames(World& world, const CommandLine& options, SdlBackend* hiddenWindow);
    /// Real frame deltas, capped by the world's maximum; nothing runs while the app is in the background.
    static void RunWindowFrames(World& world, SdlBackend& backend, const CommandLine& options);
};

} // namespace engine

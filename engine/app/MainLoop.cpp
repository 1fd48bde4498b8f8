#include "engine/app/MainLoop.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/app/Scenario.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/PointerMessages.h"
#include "engine/platform/ControllerRumble.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {
namespace {

volatile std::sig_atomic_t g_signalled = 0;
extern "C" void OnSignal(int) { g_signalled = 1; }

} // namespace

int MainLoop::Run(const CommandLine& options, const GameSetup& setup) {
    // A scenario that cannot be read stops the run before anything starts.
    Scenario scenario;
    if (options.scenario) {
        std::string error;
        if (!Scenario::Load(*options.scenario, scenario, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    if (options.dataDir)
        DataFolder::SetPath(*options.dataDir);
    else
        DataFolder::SetPath(DataFolder::DesktopDefault(setup.organisation, setup.game));
    PlayerPrefs::Open(DataFolder::Path());
    Application::SetDevelopmentBuild(options.dev);
    Application::ClearQuitRequest();

    int status = 0;
    {
        World world;
        if (options.seed) world.Seed(*options.seed);
        PointerMessages::Install(world);
        world.AddPhaseHook(Phase::EndOfFrame,
                           [] { PlayerPrefs::Tick(World::Current().unscaledDeltaTime()); });

        bool registered = true;
        try {
            registered = !setup.registerContent || setup.registerContent(world);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("start-up failed: ") + e.what());
            registered = false;
        }
        if (!registered) {
            PlayerPrefs::Close();
            return 1;
        }
        const bool loaded = options.scene ? world.LoadSceneNow(*options.scene) : world.LoadSceneNow(0);
        if (!loaded) {
            std::fprintf(stderr, "cannot start: scene %s is not in the build\n",
                         options.scene ? ("'" + *options.scene + "'").c_str() : "0");
            PlayerPrefs::Close();
            return 2;
        }

        if (!options.headless) {
            Debug::Log("No window backend in this build yet: running without a window");
            Audio::System().UseOpenAL();
            ControllerRumble::Install(world);
        }
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);

        if (options.scenario)
            status = scenario.Run(world, [&](double seconds) {
                if (g_signalled)
                    Application::Quit();
                else
                    world.Frame(seconds);
            });
        else
            RunFrames(world, options);
        world.NotifyQuit();
    }
    PlayerPrefs::Close();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return status;
}

void MainLoop::RunFrames(World& world, const CommandLine& options) {
    // With a time limit the frames run as fast as they can; an open-ended run keeps to real time so it does
    // not spin a core.
    const bool paced = !options.seconds;
    auto next = std::chrono::steady_clock::now();
    while (!Application::quitRequested() && !g_signalled) {
        if (options.seconds && world.unscaledTime() + World::kTimeEpsilon >= *options.seconds) break;
        world.Frame(kHeadlessFrame);
        if (paced) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
}

} // namespace engine

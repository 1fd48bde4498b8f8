#include "engine/app/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/app/Scenario.h"
#include "engine/app/SdlBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/PointerMessages.h"
#include "engine/platform/ControllerRumble.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

// The GL driver keeps a few allocations until the process ends and is unloaded with the video system;
// LeakSanitizer's check at exit would then find them with no module or function to name or suppress. The
// check runs once the world is gone and the window not yet closed: every leak of the game is found there,
// and the driver's memory is still its own.
struct LeakCheckBeforeTheDriverUnloads {
    const std::unique_ptr<SdlBackend>& backend;
    ~LeakCheckBeforeTheDriverUnloads() {
#if defined(__SANITIZE_ADDRESS__)
        if (backend) __lsan_do_leak_check();
#endif
    }
};

volatile std::sig_atomic_t g_signalled = 0;
extern "C" void OnSignal(int) { g_signalled = 1; }

/// Takes the picture on the first drawn frame whose game time reaches `at`. While the game's time scale
/// is 0 its clock stands still, so real time counts then instead.
struct ScreenshotRequest {
    std::string path;
    double at = 0;
    bool taken = false;
    bool failed = false;

    bool Due(const World& world) const {
        if (path.empty() || taken) return false;
        const double clock = world.timeScale() > 0 ? world.time() : world.unscaledTime();
        return clock + World::kTimeEpsilon >= at;
    }
};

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
        DataFolder::SetPath(DataFolder::PlatformDefault(setup.organisation, setup.game));
    // Before any file of the folder is read: a second game would overwrite this one's saves.
    DataFolderLock lock;
    if (std::string error; !lock.Acquire(DataFolder::Path(), error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 1;
    }
    PlayerPrefs::Open(DataFolder::Path());
    Application::SetDevelopmentBuild(options.dev);
    Application::ClearQuitRequest();

    int status = 0;
    {
        // Declared before the world so the GL context outlives the world's render services.
        std::unique_ptr<SdlBackend> backend;
        const LeakCheckBeforeTheDriverUnloads leakCheck{backend};
        ScreenshotRequest shot;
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

        // A window draws the game; a headless run opens one (hidden) only to take a screenshot.
        if (!options.headless || options.screenshot) {
            // A headless picture needs no display: Mesa's EGL draws offscreen unless told otherwise.
            if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
            ScreenState& screen = world.Service<ScreenState>();
            SdlBackend::Options windowOptions;
            windowOptions.width = screen.width();
            windowOptions.height = screen.height();
            windowOptions.title = setup.game;
            windowOptions.hidden = options.headless;
            std::string error;
            backend = SdlBackend::Open(windowOptions, error);
            if (!backend) {
                std::fprintf(stderr, "cannot open the window: %s%s\n", error.c_str(),
                             options.headless
                                 ? " (a headless screenshot needs SDL_VIDEODRIVER=offscreen with "
                                   "Mesa EGL, or a display such as Xvfb)"
                                 : " (--headless runs without one)");
                world.NotifyQuit();
                PlayerPrefs::Close();
                return 1;
            }
            const glm::ivec2 drawable = backend->drawableSize();
            screen.SetResolution(drawable.x, drawable.y, screen.fullScreen());
            RenderSystem& render = world.Service<RenderSystem>();
            render.SetContextReady(true);
            if (options.screenshot)
                shot = ScreenshotRequest{*options.screenshot, options.screenshotAt.value_or(0)};
            // After the render system's own hook: the frame is drawn, read it back, then show it.
            world.AddPhaseHook(Phase::Render, [&world, &backend, &shot, frame = &render] {
                if (shot.Due(world)) {
                    // The frame at the game's resolution, whatever the window shows it at.
                    const glm::ivec2 size = frame->frameSize();
                    shot.taken = true;
                    shot.failed = !Screenshot::WritePng(shot.path, size.x, size.y, frame->ReadFrame());
                    Application::Quit();
                }
                backend->SwapBuffers();
            });
        }
        if (!options.headless) {
            Audio::System().UseOpenAL();
            ControllerRumble::Install(world);
        }
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);

        if (options.scenario)
            status = scenario.Run(world, [&](double seconds) {
                if (backend) backend->PumpEvents(world);
                // The time limit holds for a scripted run too: a scenario longer than it is cut off there.
                if (g_signalled ||
                    (options.seconds && world.unscaledTime() + World::kTimeEpsilon >= *options.seconds))
                    Application::Quit();
                else
                    world.Frame(seconds);
            });
        else if (backend && !options.headless)
            RunWindowFrames(world, *backend, options);
        else
            RunFrames(world, options, backend.get());
        world.NotifyQuit();
        if (options.screenshot && !shot.taken) {
            std::fprintf(stderr, "no screenshot: the run ended before game time %g\n", shot.at);
            if (status == 0) status = 1;
        } else if (shot.failed && status == 0) {
            status = 1;
        }
        if (backend) world.Service<RenderSystem>().ReleaseGl();
    }
    PlayerPrefs::Close();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return status;
}

void MainLoop::RunFrames(World& world, const CommandLine& options, SdlBackend* hiddenWindow) {
    // With a time limit (or a picture to take) the frames run as fast as they can; an open-ended run keeps
    // to real time so it does not spin a core.
    const bool paced = !options.seconds && !options.screenshot;
    auto next = std::chrono::steady_clock::now();
    while (!Application::quitRequested() && !g_signalled) {
        if (options.seconds && world.unscaledTime() + World::kTimeEpsilon >= *options.seconds) break;
        if (hiddenWindow) hiddenWindow->PumpEvents(world);
        world.Frame(kHeadlessFrame);
        if (paced) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
}

void MainLoop::RunWindowFrames(World& world, SdlBackend& backend, const CommandLine& options) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double delta = kHeadlessFrame; // the first frame has nothing to measure
    while (!Application::quitRequested() && !g_signalled) {
        if (options.seconds && world.unscaledTime() + World::kTimeEpsilon >= *options.seconds) break;
        backend.PumpEvents(world);
        if (backend.inBackground()) {
            // No frames in the background; coming back starts again with an ordinary frame.
            backend.WaitEvents(world, 100);
            last = Clock::now();
            delta = kHeadlessFrame;
            continue;
        }
        if (Application::quitRequested()) break;
        world.Frame(std::min(delta, world.maximumDeltaTime())); // draws and swaps at the render phase

        // Vsync paces the swap; a target frame rate, or a missing vsync, is kept by sleeping.
        const int target = world.targetFrameRate();
        const double period = target > 0 ? 1.0 / target : (backend.vsync() ? 0.0 : kHeadlessFrame);
        if (period > 0) std::this_thread::sleep_until(last + std::chrono::duration<double>(period));
        const auto now = Clock::now();
        delta = std::chrono::duration<double>(now - last).count();
        last = now;
    }
}

} // namespace engine

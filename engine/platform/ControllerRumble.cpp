/*
 * Turns haptic presets into motor rumble on one SDL game controller. The constructor starts SDL's
 * controller support, then hooks Poll into the input phase and Rumble into the haptics service; if
 * SDL fails, neither is hooked up. Poll keeps controller_ pointing at an attached device or null,
 * and Rumble does nothing while it is null.
 */
#include "engine/platform/ControllerRumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

SDL_GameController* AsController(void* p) { return static_cast<SDL_GameController*>(p); }

} // namespace

ControllerRumble::ControllerRumble(World& world) {
    // Controllers only: the window backend owns video and events of its own.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Debug::LogWarning(std::string("haptics: no game controller support (") + SDL_GetError() +
                          "); presets are recorded only");
        return;
    }
    started_ = true;
    world.AddPhaseHook(Phase::Input, [this] { Poll(); });
    world.Service<HapticsSystem>().SetRumbleBackend([this](HapticTypes type) { Rumble(type); });
}

ControllerRumble::~ControllerRumble() {
    // SDL counts subsystem starts, so only a successful start may be matched by a quit. The
    // controller is closed before its subsystem goes.
    if (!started_) return;
    if (controller_) SDL_GameControllerClose(AsController(controller_));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::Install(World& world) { return world.Service<ControllerRumble>().started_; }

ControllerRumble::Pattern ControllerRumble::PatternOf(HapticTypes type) {
    switch (type) {
    case HapticTypes::Selection:
        return {0.15f, 0.1f, 20};
    case HapticTypes::Success:
        return {0.4f, 0.6f, 120};
    case HapticTypes::Warning:
        return {0.6f, 0.3f, 160};
    case HapticTypes::Failure:
        return {0.9f, 0.6f, 260};
    case HapticTypes::LightImpact:
        return {0.25f, 0.25f, 30};
    case HapticTypes::MediumImpact:
        return {0.5f, 0.5f, 50};
    case HapticTypes::HeavyImpact:
        return {1.0f, 1.0f, 80};
    case HapticTypes::RigidImpact:
        return {0.3f, 1.0f, 25};
    case HapticTypes::SoftImpact:
        return {0.6f, 0.15f, 70};
    }
    // A value outside the enum ends up here and gives a pattern with no strength and no duration.
    return {0, 0, 0};
}

void ControllerRumble::Poll() {
    SDL_GameControllerUpdate();
    // An unplugged controller's handle must be closed and cleared, or the scan below would never
    // run again.
    if (controller_ && !SDL_GameControllerGetAttached(AsController(controller_))) {
        SDL_GameControllerClose(AsController(controller_));
        controller_ = nullptr;
    }
    if (controller_) return;
    // Looking for a newly plugged controller once a second is plenty.
    const double now = World::Current().unscaledTime();
    // nextScan_ starts at 0, so the first poll can scan at once. Unscaled time keeps the scans
    // coming while game time is paused.
    if (now < nextScan_) return;
    nextScan_ = now + 1.0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            controller_ = c;
            Debug::Log(std::string("haptics: rumble on ") +
                       (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller"));
            break;
        }
    }
}

void ControllerRumble::Rumble(HapticTypes type) {
    if (!controller_) return;
    const Pattern p = PatternOf(type);
    // Maps 0..1 onto SDL's 16-bit range: 0.5 becomes 32767 and 1 becomes 65535. Clamping first
    // keeps the cast within range.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
    SDL_GameControllerRumble(AsController(controller_), motor(p.low), motor(p.high),
                             static_cast<Uint32>(p.milliseconds));
}

} // namespace engine

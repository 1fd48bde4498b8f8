#pragma once
// Feels the haptic presets on the desktop: the first game controller SDL finds rumbles with a short pattern
// per preset. Without a controller (or without SDL's controller support) the presets are only recorded.
#include "engine/platform/Haptics.h"

namespace engine {

class ControllerRumble : public WorldService {
public:
    explicit ControllerRumble(World& world);
    ~ControllerRumble() override;

    /// Starts SDL's controller support and plugs the rumble into the world's haptics. False (with one log
    /// line) when SDL cannot start it; the haptics then go on recording.
    static bool Install(World& world);

    struct Pattern {
        float low, high; ///< motor strengths 0..1
        int milliseconds;
    };
    static Pattern PatternOf(HapticTypes type);

private:
    void Poll();
    void Rumble(HapticTypes type);

    bool started_ = false;
    void* controller_ = nullptr; // SDL_GameController*, kept opaque so the header stays free of SDL
    double nextScan_ = 0;
};

} // namespace engine

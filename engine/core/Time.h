#pragma once
// Game time, read from the current world. `deltaTime` is scaled (the fixed step inside FixedUpdate).
#include <cstdint>

namespace engine {

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int rate);
    /// Asks the main loop to quit after this frame (quit handlers run, settings are saved).
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();
    /// True in a development build (`--dev`).
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool dev);
};

} // namespace engine

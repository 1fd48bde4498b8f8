/*
 * Reads and sets the clock and frame rate of the current world, narrowing its times to float
 * except in timeAsDouble. The quit and development flags are kept here instead, outside any world,
 * so a change of world leaves them as they are.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::time() { return static_cast<float>(World::Current().time()); }
// For long sessions: from 131072 seconds on, a float can only move in steps of 1/64 second or
// more.
double Time::timeAsDouble() { return World::Current().time(); }
float Time::deltaTime() { return static_cast<float>(World::Current().deltaTime()); }
float Time::unscaledDeltaTime() { return static_cast<float>(World::Current().unscaledDeltaTime()); }
float Time::unscaledTime() { return static_cast<float>(World::Current().unscaledTime()); }
float Time::fixedDeltaTime() { return static_cast<float>(World::Current().fixedDeltaTime()); }
void Time::SetFixedDeltaTime(float seconds) { World::Current().SetFixedDeltaTime(seconds); }
float Time::fixedTime() { return static_cast<float>(World::Current().fixedTime()); }
float Time::timeScale() { return static_cast<float>(World::Current().timeScale()); }
void Time::SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
int64_t Time::frameCount() { return World::Current().frameCount(); }

namespace {
bool g_quitRequested = false;
bool g_developmentBuild = false;
} // namespace

int Application::targetFrameRate() { return World::Current().targetFrameRate(); }
void Application::SetTargetFrameRate(int rate) { World::Current().SetTargetFrameRate(rate); }
// Only raises a flag, which stays up until ClearQuitRequest; the code after the call still runs.
void Application::Quit() { g_quitRequested = true; }
bool Application::quitRequested() { return g_quitRequested; }
void Application::ClearQuitRequest() { g_quitRequested = false; }
bool Application::isDevelopmentBuild() { return g_developmentBuild; }
void Application::SetDevelopmentBuild(bool dev) { g_developmentBuild = dev; }

} // namespace engine

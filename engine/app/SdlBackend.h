#pragma once
// The SDL2 window backend: one resizable window with an OpenGL 3.3 core context (GLES 3.0 on Android) and
// vsync, and the translation of SDL events into the engine: mouse and first finger → the primary pointer
// (drawable pixels, origin bottom-left), keys and text → input, resizes → the screen size, close → quit,
// going to the background (or losing focus on the desktop) → settings saved, pause notified, sound muted.
// Limits: one window, one pointer. A resolution the game asks for resizes the desktop window to it.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class World;

class SdlBackend {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "tower";
        /// A hidden window: the screenshot path and tests. Pair it with SDL_VIDEODRIVER=offscreen
        /// (Mesa EGL) or run under Xvfb when there is no display.
        bool hidden = false;
        bool vsync = true;
    };

    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Opens the window and its context and makes the context current; null with the reason in `error`.
    static std::unique_ptr<SdlBackend> Open(const Options& options, std::string& error);

    /// Feeds every waiting event to `world` (which must be the current world).
    void PumpEvents(World& world);
    /// Blocks up to `milliseconds` for one event and handles it (used while in the background).
    void WaitEvents(World& world, int milliseconds);
    void SwapBuffers();
    glm::ivec2 drawableSize() const;
    /// Whether the swap waits for the display; when false the main loop paces frames itself.
    bool vsync() const { return vsync_; }
    bool inBackground() const { return background_; }
    /// Where events about going to the background are ignored (hidden windows never pause).
    void SetPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }

    /// From now on a screen size the game sets (Screen::SetResolution) resizes the window to match, as on the
    /// desktop the window is the screen.
    void FollowScreenSize(World& world);

    /// SDL keycode to the engine's key; KeyCode::None when the game has no use for it.
    static KeyCode KeyFromSdl(int sdlKeycode);

private:
    SdlBackend() = default;
    void Handle(World& world, const SDL_Event& event);
    void EnterBackground(World& world, bool background);
    glm::vec2 WindowToPixels(float x, float y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool background_ = false;
    bool pauseOnBackground_ = true;
    bool mouseHeld_ = false;
    long long finger_ = -1;     // the finger acting as the primary pointer, -1 when none
    bool resizing_ = false;     // a size change that came from the window itself
    World* followed_ = nullptr; // the world whose screen size the window follows
    size_t screenListener_ = 0;
};

} // namespace engine

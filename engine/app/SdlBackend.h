#pragma once
// The SDL2 window backend: one resizable window with an OpenGL 3.3 core context (GLES 3.0 on Android) and
// vsync, and the translation of SDL events into the engine: mouse and first finger → the primary pointer
// (screen pixels, origin bottom-left), keys and text → input, resizes → the screen size, close → quit,
// going to the background (or losing focus on the desktop) → settings saved, pause notified, sound muted.
// The settings are also saved the moment SDL is told the app goes to the background or ends, before the
// queue is read. The game's wish for text input (a focused input field) starts and stops SDL's.
// The window keeps its size when the game sets a lower resolution: the render system scales the frame up to
// the drawable, and pointer positions are mapped back through the same letterbox. Limits: one window, one
// pointer.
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

    /// SDL keycode to the engine's key; KeyCode::None when the game has no use for it.
    static KeyCode KeyFromSdl(int sdlKeycode);

private:
    SdlBackend() = default;
    void Handle(World& world, const SDL_Event& event);
    /// Starts or stops SDL's text input (a phone's keyboard) when the game's wish for it changed.
    void ApplyTextInput(World& world);
    void EnterBackground(World& world, bool background);
    /// Window coordinates (origin top left) to screen pixels.
    glm::vec2 WindowToScreen(World& world, float x, float y) const;
    /// Drawable pixels (origin bottom left) to screen pixels, as the render system shows the frame.
    glm::vec2 DrawableToScreen(World& world, glm::vec2 drawable) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool background_ = false;
    bool pauseOnBackground_ = true;
    bool mouseHeld_ = false;
    long long finger_ = -1;        // the finger acting as the primary pointer, -1 when none
    unsigned long gameThread_ = 0; // the thread that opened the window: the one that may touch the game
    bool textInput_ = false;       // SDL's text input as this backend last set it
};

} // namespace engine

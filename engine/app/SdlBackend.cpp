/*
 * Owns the SDL window and its GL context, and turns SDL's event queue into engine input, screen
 * size and pause changes. Open does the setup; after that PumpEvents and WaitEvents take events
 * off the queue and pass them to Handle. Mouse and finger positions both end in DrawableToScreen,
 * so they share one mapping to the game's pixels. Presses, the active finger and the background
 * state are remembered between events, which lets unmatched or repeated ones be dropped. Saving
 * preferences also has a path of its own, an event watch that runs before the queue is read.
 */
#include "engine/render/Gl.h" // before any SDL header, for the GL loader's sake

#include "engine/app/SdlBackend.h"

#include <algorithm>

#include <SDL.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Letterbox.h"

namespace engine {

namespace {

// SDL calls this as each event comes in, before anyone polls it: a phone may stop the process in the
// background before the game reads its queue again. It saves only on the game's own thread; elsewhere (a
// phone ends the app from its Java thread) the store is not ours to touch, and the quit that SDL sends
// along saves it in the main loop.
int SDLCALL SaveOnAppEvent(void* gameThread, SDL_Event* event) {
    // SDL ignores what an event watch returns, so 0 does not remove the event; Handle still gets
    // it from the queue.
    if (event->type != SDL_APP_WILLENTERBACKGROUND && event->type != SDL_APP_TERMINATING) return 0;
    if (SDL_ThreadID() == *static_cast<const unsigned long*>(gameThread)) PlayerPrefs::Save();
    return 0;
}

} // namespace

SdlBackend::~SdlBackend() {
    // The watch goes first because it holds a pointer into this object; SDL finds it by the same
    // function and pointer that Open registered. The context goes before its window, and the video
    // subsystem last. The null checks matter because Open destroys a half-built backend when a
    // later step fails.
    SDL_DelEventWatch(SaveOnAppEvent, &gameThread_);
    if (textInput_) SDL_StopTextInput();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlBackend> SdlBackend::Open(const Options& options, std::string& error) {
#ifdef __ANDROID__
    // Fingers arrive as finger events; mouse events made from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // From here on, each early return destroys the backend, and its destructor undoes what has
    // been set up so far, including the SDL_InitSubSystem above.
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    // The thread id must be stored before the watch is added, since the watch reads it through
    // this pointer. It also means Open has to be called on the game's own thread.
    backend->gameThread_ = SDL_ThreadID();
    SDL_AddEventWatch(SaveOnAppEvent, &backend->gameThread_);
#ifdef __ANDROID__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // GL attributes count only if set before the window and context are created. The bit sizes are
    // minimums, so the driver may give more.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // ALLOW_HIGHDPI lets the drawable have more pixels than the window has units, which is why
    // WindowToScreen scales mouse positions.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    backend->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!backend->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    backend->context_ = SDL_GL_CreateContext(backend->window_);
    if (!backend->context_) {
        error = std::string("cannot make an OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval set below applies to the current context, so the context has to be current
    // first.
    SDL_GL_MakeCurrent(backend->window_, static_cast<SDL_GLContext>(backend->context_));
    // Adaptive vsync first, plain vsync next; without either the main loop paces itself.
    backend->vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Set explicitly because a driver may start with vsync on. vsync_ is already false here, as
    // the && above stops at options.vsync.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    backend->pauseOnBackground_ = !options.hidden;
    return backend;
}

glm::ivec2 SdlBackend::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void SdlBackend::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void SdlBackend::PumpEvents(World& world) {
    // Applied once per pump, before the queue is drained; a wish that changes later reaches SDL at
    // the next pump.
    ApplyTextInput(world);
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(world, event);
}

void SdlBackend::WaitEvents(World& world, int milliseconds) {
    SDL_Event event;
    // A successful wait takes the event off the queue, so it must be handled here or it would be
    // lost. After a timeout `event` holds nothing to handle, but the pump below still runs.
    if (SDL_WaitEventTimeout(&event, milliseconds)) Handle(world, event);
    PumpEvents(world);
}

void SdlBackend::ApplyTextInput(World& world) {
    // Only changes go to SDL: until the game first asks, SDL's own start state stands (on at the desktop,
    // off on a phone), and text already waiting in the queue is not thrown away.
    const bool wanted = world.Service<InputState>().textInputWanted();
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

glm::vec2 SdlBackend::WindowToScreen(World& world, float x, float y) const {
    // The drawable may be larger than the window on high-density displays.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 d = drawableSize();
    // A window size of zero falls back to a scale of 1 instead of dividing by zero.
    const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
    // Scales to drawable pixels and flips y. With a 540x960 window on a 1080x1920 drawable, a
    // click at (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    return DrawableToScreen(world, {x * sx, static_cast<float>(d.y) - y * sy});
}

glm::vec2 SdlBackend::DrawableToScreen(World& world, glm::vec2 drawable) const {
    const ScreenState& screen = world.Service<ScreenState>();
    // The fit is worked out anew for each position, so a resize or a new game resolution counts
    // from the next event.
    return Letterbox::Fit({screen.width(), screen.height()}, drawableSize()).SurfaceToFrame(drawable);
}

void SdlBackend::EnterBackground(World& world, bool background) {
    // Losing focus and going to the background can both report the same change; only the first
    // gets through, so the game is notified once per change. While pausing is off, events in both
    // directions are dropped and background_ keeps its value.
    if (!pauseOnBackground_ || background == background_) return;
    background_ = background;
    AudioSystem* audio = world.FindService<AudioSystem>();
    if (background) {
        PlayerPrefs::Save();
        world.NotifyPause(true);
        // Mute the device itself: the game's own master volume stays as the game set it.
        if (audio) audio->device().SetMasterVolume(0);
    } else {
        // The volume is read from the audio system now, so a change made during the pause is
        // respected. Sound comes back before the game is told it resumes.
        if (audio) audio->device().SetMasterVolume(audio->masterVolume());
        world.NotifyPause(false);
    }
}

void SdlBackend::Handle(World& world, const SDL_Event& event) {
    InputState& input = world.Service<InputState>();
    switch (event.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        EnterBackground(world, true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        EnterBackground(world, false);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The size is asked for in drawable pixels, because the event carries window units,
            // which can be fewer on high-density displays.
            const glm::ivec2 d = drawableSize();
            ScreenState& screen = world.Service<ScreenState>();
            screen.SetResolution(d.x, d.y, screen.fullScreen());
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
#ifndef __ANDROID__
        case SDL_WINDOWEVENT_FOCUS_LOST:
            EnterBackground(world, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            EnterBackground(world, false);
            break;
#endif
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        // Remembered so that a left-button release with no queued press before it is dropped
        // below.
        mouseHeld_ = true;
        input.QueuePointer(PointerAction::Down, WindowToScreen(world, static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
            break;
        mouseHeld_ = false;
        input.QueuePointer(PointerAction::Up, WindowToScreen(world, static_cast<float>(event.button.x),
                                                             static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        // Moves are queued whether or not the button is held.
        input.QueuePointer(PointerAction::Move, WindowToScreen(world, static_cast<float>(event.motion.x),
                                                               static_cast<float>(event.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
#ifndef __ANDROID__
        break; // the desktop gets the same touches as mouse events
#else
        const auto id = static_cast<long long>(event.tfinger.fingerId);
        const glm::ivec2 d = drawableSize();
        // Finger positions run from 0 to 1 with the origin at the top left, so they scale straight
        // to the drawable. On 1080x1920, a touch at (0.5, 0.25) becomes (540, 1440).
        const glm::vec2 p = DrawableToScreen(world, {event.tfinger.x * static_cast<float>(d.x),
                                                     static_cast<float>(d.y) * (1.0f - event.tfinger.y)});
        // The first finger down owns the pointer until it lifts. If finger 1 lands while finger 0
        // is held, its events are ignored, and they stay ignored after finger 0 lifts, until
        // finger 1 touches down again.
        if (event.type == SDL_FINGERDOWN && finger_ < 0) {
            finger_ = id;
            input.QueuePointer(PointerAction::Down, p);
        } else if (id == finger_ && event.type == SDL_FINGERMOTION) {
            input.QueuePointer(PointerAction::Move, p);
        } else if (id == finger_ && event.type == SDL_FINGERUP) {
            finger_ = -1;
            input.QueuePointer(PointerAction::Up, p);
        }
        break;
#endif
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so holding a key queues a single press.
        if (event.key.repeat) break;
        const KeyCode key = KeyFromSdl(event.key.keysym.sym);
        if (key != KeyCode::None) input.QueueKey(key, event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_TEXTINPUT:
        // Typed characters arrive here as UTF-8, apart from the key events, with keyboard layout
        // and modifiers already applied.
        input.QueueText(event.text.text);
        break;
    default:
        break;
    }
}

KeyCode SdlBackend::KeyFromSdl(int k) {
    // The arithmetic here and in the two ranges below needs KeyCode to list its letters, digits
    // and function keys in SDL's order without gaps. SDLK_d is 3 past SDLK_a, so it gives
    // KeyCode::A + 3.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the phone's back button
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    // Handle queues nothing for None, so a key not listed here has no effect as a key, though it
    // may still produce text.
    default:
        return KeyCode::None;
    }
}

} // namespace engine

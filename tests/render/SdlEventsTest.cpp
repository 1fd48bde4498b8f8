// SDL events as the game sees them: the mouse as the primary pointer in screen pixels from the bottom
// left, keys, text, quit, and going to the background. Events are pushed into SDL's own queue of an
// offscreen window; skipped where no window can be made.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/SdlBackend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "support/WorldFixture.h"

namespace {

struct PauseProbe : engine::Component {
    int pauses = 0, resumes = 0;
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

class SdlEventsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlBackend::Options options;
        options.width = 100;
        options.height = 200;
        options.hidden = true;
        std::string error;
        backend_ = engine::SdlBackend::Open(options, error);
        if (!backend_) GTEST_SKIP() << error;
        // As the main loop starts: the screen is the window's drawable.
        const glm::ivec2 drawable = backend_->drawableSize();
        world->Service<engine::ScreenState>().SetResolution(drawable.x, drawable.y, false);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::Application::ClearQuitRequest();
    }
    void TearDown() override {
        world.reset();
        backend_.reset();
        engine::Application::ClearQuitRequest();
    }
    /// Pushes the events, lets the backend read them, and runs the frame that applies them.
    void Deliver(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        backend_->PumpEvents(*world);
        world->Frame(kFrame);
    }
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    engine::InputState& input() { return world->Service<engine::InputState>(); }

    std::unique_ptr<engine::SdlBackend> backend_;
};

TEST_F(SdlEventsTest, MouseIsThePrimaryPointerFromTheBottomLeft) {
    const glm::ivec2 size = backend_->drawableSize();
    Deliver({Button(SDL_MOUSEBUTTONDOWN, 10, 20)});
    EXPECT_TRUE(input().wentDown());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(10, size.y - 20));
    SDL_Event touchMade = Button(SDL_MOUSEBUTTONUP, 30, 40);
    touchMade.button.which = SDL_TOUCH_MOUSEID; // a copy of a finger event: not a second press
    Deliver({touchMade});
    EXPECT_TRUE(input().held());
    Deliver({Button(SDL_MOUSEBUTTONUP, 30, 40)});
    EXPECT_TRUE(input().wentUp());
    EXPECT_EQ(input().upPosition(), glm::vec2(30, size.y - 40));
}

TEST_F(SdlEventsTest, KeysTextAndQuit) {
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_r);
    repeat.key.repeat = 1;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "hé");
    Deliver({Key(SDL_KEYDOWN, SDLK_p), repeat, Key(SDL_KEYDOWN, SDLK_F9), text});
    EXPECT_TRUE(input().KeyWentDown(engine::KeyCode::P));
    EXPECT_TRUE(input().KeyWentDown(engine::KeyCode::F9));
    EXPECT_FALSE(input().KeyWentDown(engine::KeyCode::R));
    EXPECT_EQ(input().textThisFrame(), "hé");
    EXPECT_EQ(engine::SdlBackend::KeyFromSdl(SDLK_7), engine::KeyCode::Alpha7);
    EXPECT_EQ(engine::SdlBackend::KeyFromSdl(SDLK_AC_BACK), engine::KeyCode::Escape);
    EXPECT_EQ(engine::SdlBackend::KeyFromSdl(SDLK_CAPSLOCK), engine::KeyCode::None);

    EXPECT_FALSE(engine::Application::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Deliver({quit});
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(SdlEventsTest, BackgroundPausesOnceAndForegroundResumes) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
    SDL_Event away{}, back{};
    away.type = SDL_APP_WILLENTERBACKGROUND;
    back.type = SDL_APP_DIDENTERFOREGROUND;
    Deliver({away});
    EXPECT_FALSE(backend_->inBackground()); // a hidden window never pauses
    backend_->SetPauseOnBackground(true);
    Deliver({away, away});
    EXPECT_TRUE(backend_->inBackground());
    EXPECT_EQ(probe->pauses, 1);
    Deliver({back});
    EXPECT_FALSE(backend_->inBackground());
    EXPECT_EQ(probe->resumes, 1);
}

} // namespace

namespace {

TEST_F(SdlEventsTest, AResolutionTheGameSetsLeavesTheWindowAloneAndTheWindowsOwnSizeSetsIt) {
    const glm::ivec2 drawable = backend_->drawableSize();
    engine::Screen::SetResolution(75, 150, false);
    backend_->PumpEvents(*world);
    EXPECT_EQ(backend_->drawableSize(), drawable);
    EXPECT_EQ(engine::Screen::width(), 75);
    EXPECT_EQ(engine::Screen::height(), 150);
    // The pointer is in screen pixels: the frame is scaled up to the window, so is the mouse scaled down.
    Deliver({Button(SDL_MOUSEBUTTONDOWN, drawable.x / 2, drawable.y / 2)});
    EXPECT_EQ(input().pointerPosition(), glm::vec2(37.5f, 75));

    // Resizing the window itself resets the screen to the new drawable.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 120, 240);
    backend_->PumpEvents(*world);
    EXPECT_EQ(backend_->drawableSize(), glm::ivec2(120, 240));
    EXPECT_EQ(engine::Screen::width(), 120);
    EXPECT_EQ(engine::Screen::height(), 240);

    // The window may close before the world does: the screen must not call into it afterwards.
    backend_.reset();
    engine::Screen::SetResolution(80, 160, false);
    EXPECT_EQ(engine::Screen::width(), 80);
}

} // namespace

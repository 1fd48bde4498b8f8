// The window backend and the app's life on a phone: the settings are on disk the moment SDL is told the app
// goes to the background or ends, before anyone reads the queue (a phone may kill it there), and a focused
// input field turns SDL's text input on and losing the focus turns it off. Events are pushed into SDL's
// own queue of an offscreen window; skipped where no window can be made.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/UiFixture.h"
#include "engine/app/SdlBackend.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/Processes.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class AppEventsTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SdlBackend::Options options;
        options.width = 100;
        options.height = 200;
        options.hidden = true;
        std::string error;
        backend = SdlBackend::Open(options, error);
        if (!backend) GTEST_SKIP() << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        PlayerPrefs::Open(dir.path());
    }
    void TearDown() override {
        world.reset();
        backend.reset();
        PlayerPrefs::Close();
        Application::ClearQuitRequest();
    }
    static void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    std::string Saved() const { return testing_support::ReadText(dir / "prefs.json"); }

    testing_support::TempDir dir;
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(AppEventsTest, SettingsReachTheDiskWhenTheAppLeavesOrEndsBeforeTheQueueIsRead) {
    struct Case {
        const char* name;
        Uint32 type;
        bool saves;
    };
    const std::vector<Case> cases = {
        {"going to the background", SDL_APP_WILLENTERBACKGROUND, true},
        {"ending", SDL_APP_TERMINATING, true},
        {"already in the background", SDL_APP_DIDENTERBACKGROUND, false},
        {"low memory", SDL_APP_LOWMEMORY, false},
    };
    int coins = 0;
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("PlayerCoin", ++coins);
        Push(c.type);
        EXPECT_EQ(!PlayerPrefs::IsDirty(), c.saves) << c.name;
        if (c.saves) {
            EXPECT_NE(Saved().find("\"PlayerCoin\":" + std::to_string(coins)), std::string::npos) << c.name;
        }
        backend->PumpEvents(*world);
        PlayerPrefs::Save();
    }
}

TEST_F(AppEventsTest, GoingToTheBackgroundStillStopsGameTime) {
    backend->SetPauseOnBackground(true);
    PlayerPrefs::SetInt("PlayerCoin", 77);
    Push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_FALSE(PlayerPrefs::IsDirty()); // on disk before the event is polled
    EXPECT_FALSE(backend->inBackground());
    backend->PumpEvents(*world);
    EXPECT_TRUE(backend->inBackground());
}

TEST_F(AppEventsTest, AnEventFromAnotherThreadLeavesTheStoreToTheGame) {
    // A phone sends the end of the app from its own thread while the game may be changing the store.
    PlayerPrefs::SetInt("PlayerCoin", 5);
    std::thread other([] { Push(SDL_APP_TERMINATING); });
    other.join();
    EXPECT_TRUE(PlayerPrefs::IsDirty());
}

TEST_F(AppEventsTest, TheWatchGoesWithTheBackend) {
    // Keep SDL's events running past the window, as another part of the app could.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    backend.reset();
    PlayerPrefs::SetInt("PlayerCoin", 9);
    Push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(AppEventsTest, AFocusedInputFieldTurnsTextInputOnAndLosingTheFocusTurnsItOff) {
    auto* field = MakeImage("Field", root(), {0, 0}, {400, 100})->gameObject()->AddComponent<InputField>();
    field->textComponent =
        MakeRect("Text", field->transform(), {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
    auto frame = [&] {
        backend->PumpEvents(*world);
        world->Frame(kFrame);
        backend->PumpEvents(*world); // what the game asked for in this frame reaches SDL
    };
    struct Step {
        const char* what;
        glm::vec2 press;
        bool active;
    };
    const std::vector<Step> steps = {
        {"press on the field", {270, 480}, true},
        {"press on the field again", {270, 480}, true},
        {"press on nothing", {20, 20}, false},
        {"press on the field once more", {270, 480}, true},
    };
    for (const Step& s : steps) {
        input().QueuePointer(PointerAction::Down, s.press);
        frame();
        input().QueuePointer(PointerAction::Up, s.press);
        frame();
        EXPECT_EQ(SDL_IsTextInputActive() == SDL_TRUE, s.active) << s.what;
    }
    // Typing still arrives while it is on.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "7", sizeof text.text.text);
    SDL_PushEvent(&text);
    frame();
    EXPECT_EQ(field->text(), "7");
    // The window going leaves no text input behind it (SDL's events kept running to see it).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    backend.reset();
    EXPECT_FALSE(SDL_IsTextInputActive());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace

// The developer option screen: its three gestures in game time, the taps on the option button, the typed
// level, its entries, and a build that is not a development build, where none of it reacts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "content/KitObjects.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "kit/GameManager.h"

using engine::GameObject;
using engine::KeyCode;
using VarnelKit::GameManager;

namespace {

// Plays the gestures that open the developer option screen, frame by frame, and then uses the
// entries on that screen. MakeScene builds the kit objects and clears the log, the helpers queue
// input or click the button at a chosen distance in frames, and Shown and Log tell what came of
// it. A frame is 1/64 s, a value that adds up without rounding, so limits such as exactly 2 s can
// be tested on the very frame. The build kind and the screen manager's instance are static, so
// TearDown puts both back for the next test.
class OptionScreenTest : public kit_testing::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Has to come before a test builds its scene: in a build that is not a development build
        // the option button is already hidden after the first frame.
        engine::Application::SetDevelopmentBuild(true);
        // The top-right area is then x 670 to 1000 by y 1600 to 2000.
        engine::Screen::SetResolution(1000, 2000, false);
    }
    void TearDown() override {
        engine::Application::SetDevelopmentBuild(false);
        Dunmarch::UIManager::instance = nullptr;
        KitTest::TearDown();
    }

    /// The kit objects of a scene on a canvas, through their first frame.
    GameManager* MakeScene() {
        content::AddKitObjects(*MakeCanvas());
        world->Frame(kFrame);
        // What building the scene logged is dropped, so the tests can compare the whole log with
        // what their gestures wrote.
        engine::Debug::Clear();
        return GameManager::Instance.get();
    }

    void Frames(int n) { world->StepFrames(n, kFrame); }

    /// F9 goes down in the frame `frames` frames after the last one it went down in (at least 2).
    void F9After(int frames) {
        // PressKey takes two frames, down and then up. After the last press one frame went to its
        // release, so frames - 2 idle frames and the new down frame make exactly `frames`; a
        // smaller value than 2 would ask for a negative number of idle frames.
        Frames(frames - 2);
        PressKey(KeyCode::F9);
    }

    void Pointer(engine::PointerAction action, glm::vec2 at) {
        // This only queues the event; a frame has to be stepped before the manager can react to
        // it.
        world->Service<engine::InputState>().QueuePointer(action, at);
    }

    /// Taps on the option button, `frames` frames after the last one.
    void TapAfter(int frames) {
        Frames(frames);
        GameManager::Instance->optionBtn->GetComponent<engine::Button>()->Click();
    }

    static bool Shown() {
        // The object and the flag must agree for true. A false result does not say which of them
        // is off, so the test of closing checks each on its own.
        const GameManager* manager = GameManager::Instance.get();
        return manager->optionScreen->activeSelf() && manager->isOptionScreenOpen;
    }

    static std::vector<std::string> Log() {
        std::vector<std::string> lines;
        for (const auto& line : engine::Debug::Lines()) lines.push_back(line.text);
        return lines;
    }

    static constexpr int kSecond = 64; // frames of kFrame
};

TEST_F(OptionScreenTest, ThreeF9PressesWithGapsOfAtMostTwoSecondsOpenTheScreen) {
    GameManager* manager = MakeScene();
    PressKey(KeyCode::F9);
    // 96 frames are 1.5 s. The third press comes 3 s after the first and still opens the screen,
    // so the limit applies to the gap between neighbouring presses and not to the whole series.
    F9After(kSecond * 3 / 2);
    EXPECT_FALSE(Shown());
    F9After(kSecond * 3 / 2);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(manager->optionBtn->activeSelf());
    EXPECT_EQ(Log(), std::vector<std::string>{"Long press detected in the top-right corner!"});
    EXPECT_EQ(manager->f9PressCount, 0);

    // While the screen is open F9 is not counted; closed again, a count starts afresh.
    PressKey(KeyCode::F9);
    PressKey(KeyCode::F9);
    EXPECT_EQ(manager->f9PressCount, 0);
    manager->CloseOptionScreen();
    EXPECT_FALSE(manager->optionScreen->activeSelf());
    EXPECT_FALSE(manager->isOptionScreenOpen);

    // A gap of 2.5 s before the third press makes it the first of a new count.
    F9After(kSecond * 3);
    // The count goes 1, 2 and, after the long gap of 160 frames, back to 1; the presses after 128
    // and 64 frames then make it 2 and 3.
    F9After(kSecond * 3 / 2);
    F9After(kSecond * 5 / 2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(manager->f9PressCount, 1);
    F9After(kSecond * 2); // exactly 2 s still counts
    F9After(kSecond);
    EXPECT_TRUE(Shown());
}

TEST_F(OptionScreenTest, AnUnbrokenFiveSecondHoldInTheTopRightAreaOpensTheScreen) {
    MakeScene();
    const glm::vec2 at{900, 1900};
    // Lifted after 4.9 s: the next hold is timed from 0 again.
    Pointer(engine::PointerAction::Down, at);
    // 313 frames are 4.89 s. If the lift did not reset the time, the second hold would open the
    // screen after a few frames.
    Frames(313);
    Pointer(engine::PointerAction::Up, at);
    Frames(1);
    Pointer(engine::PointerAction::Down, at);
    // 319 frames stay one short of 5 s; the next one reaches it exactly and opens the screen.
    Frames(5 * kSecond - 1);
    EXPECT_FALSE(Shown());
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Log(), std::vector<std::string>{"Long press detected in the top-right corner!"});
}

TEST_F(OptionScreenTest, TheHoldCountsOnlyInsideTheAreaLeftAndBottomEdgesIncluded) {
    struct Case {
        glm::vec2 at;
        bool opens;
    };
    // The first point is the area's lower left corner; the last two lie one pixel outside its left
    // and bottom edges.
    const std::vector<Case> cases = {
        {{670, 1600}, true}, {{999, 1999}, true}, {{669, 1900}, false}, {{900, 1599}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        GameManager* manager = MakeScene();
        Pointer(engine::PointerAction::Down, c.at);
        Frames(6 * kSecond);
        EXPECT_EQ(Shown(), c.opens);
        Pointer(engine::PointerAction::Up, c.at);
        // The canvas and the manager's object are both removed, and a frame is run, so that the
        // next case starts with a manager of its own.
        engine::Destroy(GameObject::Find("Canvas"));
        engine::Destroy(manager->gameObject());
        Frames(1);
    }
}

TEST_F(OptionScreenTest, ThreeTapsOnTheOptionButtonAtMostHalfASecondApartOpenTheScreen) {
    struct Case {
        int gapFrames;
        bool opens;
    };
    // 32 frames are exactly 0.5 s and still count; 33 are 0.516 s and do not.
    const std::vector<Case> cases = {{26, true}, {32, true}, {33, false}, {38, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gapFrames) + " frames apart");
        GameManager* manager = MakeScene();
        // Stops as soon as the screen opens, which takes three taps. With gaps that are too long
        // all five taps are made, so a count that merely grew slowly would show up as well.
        for (int i = 0; i < 5 && !Shown(); ++i) TapAfter(c.gapFrames);
        EXPECT_EQ(Shown(), c.opens);
        if (c.opens) {
            EXPECT_EQ(Log(), (std::vector<std::string>{"ClickOnTopRightSideOptionBtn", "Handle Tap Method",
                                                       "ClickOnTopRightSideOptionBtn", "Handle Tap Method",
                                                       "ClickOnTopRightSideOptionBtn", "Handle Tap Method",
                                                       "Triple tap detected!"}));
            // Taps while the screen is open are logged but not counted.
            TapAfter(1);
            EXPECT_EQ(Log().back(), "ClickOnTopRightSideOptionBtn");
            EXPECT_EQ(manager->tapCount, 0);
        } else {
            // Each late tap starts a new count with itself as the first, so the fifth leaves 1 and
            // not 0 or 5.
            EXPECT_EQ(manager->tapCount, 1);
        }
        engine::Destroy(GameObject::Find("Canvas"));
        engine::Destroy(manager->gameObject());
        Frames(1);
    }
}

TEST_F(OptionScreenTest, WhileTimeStandsStillPressesAndTapsAreAlwaysQuickAndAHoldNeverEnds) {
    GameManager* manager = MakeScene();
    // With a scale of 0, frames still run but game time does not advance, so gaps of 320 frames
    // measure as 0 s.
    world->SetTimeScale(0);
    for (int i = 0; i < 3; ++i) F9After(5 * kSecond);
    EXPECT_TRUE(Shown());
    manager->CloseOptionScreen();

    for (int i = 0; i < 3; ++i) TapAfter(5 * kSecond);
    EXPECT_TRUE(Shown());
    manager->CloseOptionScreen();

    Pointer(engine::PointerAction::Down, {900, 1900});
    // The same standstill works against the hold: it adds up game time, which stays at 0 however
    // many frames pass.
    Frames(20 * kSecond);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(manager->pressTime, 0.0f);
}

TEST_F(OptionScreenTest, WithoutADevelopmentBuildNoGestureDoesAnything) {
    engine::Application::SetDevelopmentBuild(false);
    GameManager* manager = MakeScene();
    EXPECT_FALSE(manager->optionBtn->activeSelf()); // players never see it
    for (int i = 0; i < 3; ++i) PressKey(KeyCode::F9);
    Pointer(engine::PointerAction::Down, {900, 1900});
    Frames(6 * kSecond);
    Pointer(engine::PointerAction::Up, {900, 1900});
    // Called directly because the button is hidden; the method itself has to refuse, without
    // logging or counting.
    for (int i = 0; i < 3; ++i) manager->ClickOnTopRightSideOptionBtn();
    Frames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(manager->f9PressCount, 0);
    EXPECT_EQ(manager->tapCount, 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(OptionScreenTest, TheDeveloperTableMapsLevelBandsOfTenToTwoEnvironments) {
    // The levels sit on both sides of each band edge, so 10 and 11 must differ. 0 goes with the
    // first band, and INT_MAX makes sure that the largest level is handled too.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Environment1"},  {10, "Environment1"},     {11, "Environment2"}, {20, "Environment2"},
        {21, "Environment1"}, {30, "Environment1"},     {31, "Environment2"}, {40, "Environment2"},
        {41, "Environment1"}, {INT_MAX, "Environment1"}};
    for (const auto& [level, scene] : cases)
        EXPECT_EQ(GameManager::CustomLevelEnvironment(level), scene) << level;
}

TEST_F(OptionScreenTest, ATypedLevelIsStoredAndItsEnvironmentLoaded) {
    world->RegisterScene("Menu", 0, [] { content::AddKitObjects(*MakeCanvas()); });
    world->RegisterScene("Environment1", 1, [] {});
    // Registered so that picking the wrong environment would load a real scene and fail on its
    // name.
    world->RegisterScene("Environment2", 2, [] {});
    world->LoadSceneNow("Menu");
    world->Frame(kFrame);
    GameManager::Instance->OpenOptionScreen();
    // Cleared after the screen is opened, so the list below holds just what the click and the load
    // wrote.
    engine::Debug::Clear();
    GameManager::Instance->customLevelInputField->SetText("25");
    GameObject::Find("PlayGameCustomLevelBtn")->GetComponent<engine::Button>()->Click();
    world->Frame(kFrame);
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 25);
    // 25 lies in the band from 21 to 30, which belongs to Environment1. The level is stored as
    // typed, not as a band.
    EXPECT_EQ(world->activeScene().name, "Environment1");
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"Custom Level is : 25", "Conversion successful! The integer is: 25",
                                        "Add Custom event to Play Game Custom Level"}));
}

TEST_F(OptionScreenTest, TextThatIsNoLevelChangesNothing) {
    struct Case {
        const char* text;
        bool invalid; // false: an empty field, which writes only the first line
    };
    // 2147483648 is one more than INT_MAX and must be turned down, not wrapped. "12abc" and "1.5"
    // begin with a valid number, so reading has to cover the whole text.
    const std::vector<Case> cases = {{"", false},     {"abc", true}, {"-3", true}, {"2147483648", true},
                                     {"12abc", true}, {"1.5", true}, {"+", true},  {"+-3", true}};
    GameManager* manager = MakeScene();
    // A known level is stored first, so that any write by a rejected text would show as something
    // other than 7.
    PlayerDataPrefs::SetCurrentLevel(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        engine::Debug::Clear();
        manager->customLevelInputField->SetText(c.text);
        manager->PlayGameCustomLevel();
        std::vector<std::string> expected{std::string("Custom Level is : ") + c.text};
        if (c.invalid) expected.push_back("INVALID INPUT");
        EXPECT_EQ(Log(), expected);
        EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 7);
    }
    // What a number reader takes besides digits: blanks around it and a plus sign.
    int level = 0;
    // The leading zeros are plain decimal: the result is 25, not the 21 that an octal reading of
    // 025 would give.
    EXPECT_TRUE(GameManager::ParseCustomLevel(" +0025 ", level));
    EXPECT_EQ(level, 25);
}

TEST_F(OptionScreenTest, TheEntriesLogAndCallTheScreenManagerAndCoinsStopAtTheLargestBalance) {
    GameManager* manager = MakeScene();
    // Without a screen manager the entries only log.
    manager->Add1000Coins();
    manager->GameWinScreen();
    manager->GameLoseScreen();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Add Custom event to Add 1000 Coins",
                                               "Add Custom event to Game Win Screen",
                                               "Add Custom event to Game Lose Screen"}));

    GameObject* screensObject = GameObject::Create("UIManager");
    // The instance is set although the component is disabled at once, as the next check confirms,
    // so the entries can reach it.
    screensObject->AddComponent<Dunmarch::UIManager>()->SetEnabled(false);
    ASSERT_NE(Dunmarch::UIManager::instance.get(), nullptr);
    PlayerDataPrefs::SetPlayerCoin(500);
    manager->OpenOptionScreen();
    GameObject::Find("Add1000CoinsBtn")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 1500);
    // Adding 1000 to INT_MAX - 10 would overflow an int; the balance must stop at INT_MAX instead
    // of turning negative.
    PlayerDataPrefs::SetPlayerCoin(INT_MAX - 10);
    manager->Add1000Coins();
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), INT_MAX);
}

} // namespace

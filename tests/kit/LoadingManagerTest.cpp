// The scene loader: progress text, the fade sequence around the activation, and loads that never start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "content/KitObjects.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/LoadingManager.h"
#include "kit/VarnelUtilities.h"

using engine::GameObject;
using VarnelKit::LoadingManager;

namespace {

// Drives the scene loader from a menu built afresh in SetUp to a target scene with a single
// marker, and checks what is on screen on the way. Record hooks the render phase and stores one
// Reading per frame; the tests search these afterwards, because the menu's objects are gone once
// the scene switches. The loader pointer is good only while its menu is loaded, so tests that load
// the menu again fetch it again from LoadingManager::instance.
class LoadingManagerTest : public kit_testing::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        world->RegisterScene("Menu", 0, [] {
            GameObject* canvas = MakeCanvas();
            content::AddKitObjects(*canvas);
            content::AddLoadingObjects(*canvas);
        });
        world->RegisterScene("Target", 1, [] { GameObject::Create("TargetMarker"); });
        world->LoadSceneNow("Menu");
        world->Frame(kFrame);
        loader = LoadingManager::instance.get();
        ASSERT_NE(loader, nullptr);
        engine::Debug::Clear();
    }

    // Holds plain copies, so a reading stays valid after the objects it was taken from are
    // destroyed.
    struct Reading {
        double time;
        std::string scene, text, fadeState;
        bool screenShown, faderShown;
    };
    /// What the player sees at the end of each frame's work, before a scene switch.
    void Record() {
        // The hook gets its own references instead of going through loader, which does not survive
        // the scene switch while the hook does.
        const engine::Ref<engine::Text> text = loader->loadingText;
        const engine::Ref<GameObject> screen = loader->loadingScreen;
        const engine::Ref<engine::Animator> fader = loader->sceneFadder;
        world->AddPhaseHook(engine::Phase::Render, [this, text, screen, fader] {
            // The text goes away with the menu, and that ends the recording. It also silences a
            // hook left from an earlier case, so calling Record again for a new menu gives no
            // double readings.
            if (!text) return;
            readings.push_back({world->time(), world->activeScene().name, text->text(), fader->currentState(),
                                screen->activeSelf(), fader->gameObject()->activeSelf()});
        });
    }

    LoadingManager* loader = nullptr;
    std::vector<Reading> readings;
};

TEST_F(LoadingManagerTest, ALoadReadyAtOnceFadesInAfterTheFirstWaitWithTheFirstReadingShown) {
    loader->loadingScreen->SetActive(true); // whoever starts a load shows the screen
    Record();
    const double start = world->time();
    loader->LoadScene("Target");
    // The text is written inside LoadScene, before any frame has run.
    EXPECT_EQ(loader->loadingText->text(), "Loading... 0%");

    while (world->activeScene().name == "Menu" && world->time() < start + 2) world->Frame(kFrame);
    ASSERT_EQ(world->activeScene().name, "Target");
    EXPECT_NE(GameObject::Find("TargetMarker"), nullptr);
    EXPECT_EQ(LoadingManager::instance.get(), nullptr);

    ASSERT_FALSE(readings.empty());
    // The size stands for "not found", so the ASSERT_LT checks below fail if the fader never shows
    // or the screen never hides.
    size_t fadeIn = readings.size(), activation = readings.size();
    for (size_t i = 0; i < readings.size(); ++i) {
        const Reading& r = readings[i];
        EXPECT_EQ(r.text, "Loading... 0%") << "at " << r.time - start;
        if (fadeIn == readings.size() && r.faderShown) fadeIn = i;
        if (activation == readings.size() && !r.screenShown) activation = i;
    }
    ASSERT_LT(fadeIn, readings.size());
    // The fader first shows 32 frames of 1/64 s after the call, even though the load has nothing
    // left to wait for.
    EXPECT_NEAR(readings[fadeIn].time - start, 0.5, 1e-9);
    EXPECT_EQ(readings[fadeIn].fadeState, "SceneFadeIn");
    EXPECT_TRUE(readings[fadeIn].screenShown);
    ASSERT_LT(activation, readings.size());
    // Recording ends when the text is destroyed, so being the last reading means that the menu did
    // not live for another frame.
    EXPECT_EQ(activation, readings.size() - 1); // the switch comes at the end of that very frame
    // Ten frames after the fade in began it is 0.656 s, still too early; the eleventh gives 0.672
    // s.
    EXPECT_NEAR(readings[activation].time - start, 0.5 + 11 * kFrame, 1e-9); // first frame past 0.666 s
    EXPECT_EQ(readings[activation].fadeState, "SceneFadeOut");
    EXPECT_TRUE(readings[activation].faderShown);
}

TEST_F(LoadingManagerTest, AButtonBoundToLoadSceneLoadsItBehindTheProgressTextAndFade) {
    struct Case {
        const char* label;
        void (*bind)(engine::Button&, LoadingManager&);
    };
    // The listener finds its method by name, and the type of the bound argument, string or int,
    // decides which LoadScene runs.
    const std::vector<Case> cases = {
        {"by name",
         [](engine::Button& b, LoadingManager& l) {
             b.onClick.AddPersistentListener(l, "LoadScene", std::string("Target"));
         }},
        {"by index",
         [](engine::Button& b, LoadingManager& l) { b.onClick.AddPersistentListener(l, "LoadScene", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The first case ends in Target, so the menu, its loader and the button have to be made
        // again for the second.
        world->LoadSceneNow("Menu");
        world->Frame(kFrame);
        engine::Debug::Clear();
        readings.clear();
        loader = LoadingManager::instance.get();
        ASSERT_NE(loader, nullptr);
        loader->loadingScreen->SetActive(true);
        Record();
        auto* button = GameObject::Create("PlayTargetBtn")->AddComponent<engine::Button>();
        c.bind(*button, *loader);

        button->Click();
        world->StepFrames(128, kFrame);
        EXPECT_EQ(world->activeScene().name, "Target");
        bool faded = false, textShown = false;
        for (const Reading& r : readings) {
            textShown = textShown || (r.screenShown && r.text == "Loading... 0%");
            faded = faded || (r.faderShown && r.fadeState == "SceneFadeIn" && r.screenShown);
        }
        EXPECT_TRUE(textShown);
        EXPECT_TRUE(faded);
        // Stricter than looking for errors: a log line of any level fails the case.
        EXPECT_TRUE(engine::Debug::Lines().empty());
    }
}

TEST_F(LoadingManagerTest, LoadsByIndexAndNothingForAnEmptyOrUnknownTarget) {
    struct Case {
        const char* label;
        void (*start)(LoadingManager&);
        const char* scene;
        bool errorLogged;
    };
    // An empty name and index -1 are passed over silently, while an unknown name is logged as an
    // error; all three stay in the menu. Index 1 is the one Target was registered under.
    const std::vector<Case> cases = {
        {"empty name", [](LoadingManager& l) { l.LoadScene(std::string()); }, "Menu", false},
        {"index -1", [](LoadingManager& l) { l.LoadScene(-1); }, "Menu", false},
        {"unknown name", [](LoadingManager& l) { l.LoadScene(std::string("Nowhere")); }, "Menu", true},
        {"index 1", [](LoadingManager& l) { l.LoadScene(1); }, "Target", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        world->LoadSceneNow("Menu");
        world->Frame(kFrame);
        engine::Debug::Clear();
        LoadingManager* current = LoadingManager::instance.get();
        ASSERT_NE(current, nullptr);
        c.start(*current);
        // A load that is turned down must leave the text blank as well, so the check comes before
        // the target is accepted and "0%" is written.
        if (std::string(c.scene) == "Menu") {
            EXPECT_EQ(current->loadingText->text(), "");
        }
        world->StepFrames(128, kFrame);
        EXPECT_EQ(world->activeScene().name, c.scene);
        bool error = false;
        for (const auto& line : engine::Debug::Lines())
            error = error || line.level == engine::LogLevel::Error;
        EXPECT_EQ(error, c.errorLogged);
    }
}

TEST_F(LoadingManagerTest, TheKitObjectsLeaveNoEditorReferenceEmpty) {
    EXPECT_EQ(world->CheckReferences(), std::vector<std::string>{});
    EXPECT_NE(VarnelKit::VarnelUtilities::instance.get(), nullptr);
    // Both start hidden, which is why the tests that look at the screen show it themselves before
    // starting a load.
    EXPECT_FALSE(loader->loadingScreen->activeSelf());
    EXPECT_FALSE(loader->sceneFadder->gameObject()->activeSelf());
}

TEST_F(LoadingManagerTest, ProgressTextIsTheShortestFormOfThePercentage) {
    // Progress counts as complete at 0.9 and the result is held between 0 and 100: 0.5 / 0.9 gives
    // 55.5556 and 0.45 / 0.9 a plain 50, while 1.0 stays at 100 and -0.2 at 0. The number has at
    // most six significant digits and no trailing zeros.
    const std::vector<std::pair<float, const char*>> cases = {
        {0.0f, "Loading... 0%"},       {0.9f, "Loading... 100%"}, {1.0f, "Loading... 100%"},
        {0.5f, "Loading... 55.5556%"}, {0.45f, "Loading... 50%"}, {-0.2f, "Loading... 0%"},
    };
    for (const auto& [progress, text] : cases)
        EXPECT_EQ(LoadingManager::ProgressText(progress), text) << progress;
}

} // namespace

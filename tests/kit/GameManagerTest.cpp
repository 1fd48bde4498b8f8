// The kit game manager: the resolution it lowers, the three settings it reads and saves, and the pause
// panel that P opens and R closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "content/KitObjects.h"
#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "kit/GameManager.h"
#include "kit/VarnelUtilities.h"
#include "support/Processes.h"
#include "support/TempDir.h"

using engine::GameObject;
using engine::KeyCode;
using engine::PlayerPrefs;
using engine::Screen;
using VarnelKit::GameManager;
using VarnelKit::SettingPreset;

namespace {

// Tests the game manager at two depths. MakeManager builds a bare manager with a chosen resolution
// rate, for the screen size, the settings and the single instance. MakeScene puts the kit objects
// on a canvas and runs one frame, for the pause panel, which is then driven by key presses and
// button clicks. Creation already lowers the resolution, while the settings are read on the first
// frame, so most tests run a frame before they look at the rest.
class GameManagerTest : public kit_testing::KitTest {
protected:
    /// A scene's kit objects on a canvas, through their first frame.
    GameManager* MakeScene() {
        MakeCanvas();
        GameObject* canvas = GameObject::Find("Canvas");
        content::AddKitObjects(*canvas);
        world->Frame(kFrame);
        return GameManager::Instance.get();
    }
    // Returns with the resolution already lowered, but with the settings unread until the next
    // frame.
    static GameManager* MakeManager(int rate) {
        GameObject* go = GameObject::Create("GameManager");
        // The object is inactive while the component is added, so its start-up waits for
        // SetActive(true). The rate must be in place by then, because start-up is when it is used.
        go->SetActive(false);
        auto* manager = go->AddComponent<GameManager>();
        manager->decreaseResolutionRate = rate;
        go->SetActive(true);
        return manager;
    }
    // Walks all objects instead of using Find, which returns a single object and could not reveal
    // a second panel.
    static std::vector<GameObject*> Panels() {
        std::vector<GameObject*> panels;
        engine::World::Current().ForEachObject([&](GameObject& go) {
            if (go.name() == "KitPausePanel") panels.push_back(&go);
        });
        return panels;
    }
    // Returns null when the object is missing or has no Button.
    static engine::Button* PanelButton(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
};

struct ResolutionCase {
    int width, height, rate;
    int expectedWidth, expectedHeight;
};

TEST_F(GameManagerTest, CreationLowersTheResolutionBySinglePrecisionFactorTruncated) {
    // A rate of 25 keeps 0.75 of each side: 1080 becomes 810 and 2400 becomes 1800. For 33 exact
    // arithmetic gives 670 and 1340, but the single-precision factor falls just short of 0.67 and
    // the fraction is cut off, not rounded, which leaves 669 and 1339.
    const std::vector<ResolutionCase> cases = {
        {1080, 2400, 25, 810, 1800},
        {1080, 2400, 0, 1080, 2400},
        {1000, 2000, 33, 669, 1339},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + "% of " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        Screen::SetResolution(c.width, c.height, true);
        GameObject* go = MakeManager(c.rate)->gameObject();
        EXPECT_EQ(Screen::width(), c.expectedWidth);
        EXPECT_EQ(Screen::height(), c.expectedHeight);
        EXPECT_TRUE(Screen::fullScreen());
        // The manager must be gone before the next case, or the next one would be created as a
        // duplicate. The frame completes the removal.
        engine::Destroy(go);
        world->Frame(kFrame);
    }
}

TEST_F(GameManagerTest, ADuplicateRemovesItselfButStillLowersTheSizeLeftByTheFirst) {
    Screen::SetResolution(1080, 2400, false);
    GameManager* first = MakeManager(25);
    MakeManager(25);
    // The duplicate works on the size the first one left: 810 * 0.75 = 607.5, cut to 607, and 1800
    // * 0.75 = 1350.
    EXPECT_EQ(Screen::width(), 607); // 0.75 of 810
    EXPECT_EQ(Screen::height(), 1350);
    world->Frame(kFrame);
    EXPECT_EQ(GameManager::Instance.get(), first);
    EXPECT_EQ(world->FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(GameManagerTest, FirstFrameReadsTheSettingsAndTheTopRightArea) {
    Screen::SetResolution(1000, 2000, false);
    MakeManager(0);
    // Creation alone does not read the settings. Code that runs before the manager's first frame
    // has to cope with a null record.
    EXPECT_EQ(GameManager::settingPreset, nullptr);
    world->Frame(kFrame);
    ASSERT_NE(GameManager::settingPreset, nullptr);
    EXPECT_EQ(GameManager::settingPreset->IsSoundEnable, 1);
    EXPECT_EQ(GameManager::settingPreset->IsHapticEnable, 1);
    EXPECT_EQ(GameManager::settingPreset->IsMusicEnable, 1);
    // On a 1000 by 2000 screen the area covers the last 33% of the width and the last 20% of the
    // height. 670 + 330 and 1600 + 400 reach the far edges, so y grows towards the top.
    const engine::Rect area = GameManager::Instance->topRightArea;
    EXPECT_FLOAT_EQ(area.x, 670);
    EXPECT_FLOAT_EQ(area.y, 1600);
    EXPECT_FLOAT_EQ(area.width, 330);
    EXPECT_FLOAT_EQ(area.height, 400);

    // A later scene's manager replaces the record with what the store holds then.
    PlayerPrefs::SetInt("IsHapticEnable", 0);
    // Holding the old record keeps its memory in use, so the new one cannot get the same address
    // and the comparison below means something.
    std::shared_ptr<SettingPreset> old = GameManager::settingPreset;
    engine::Destroy(GameManager::Instance->gameObject());
    world->Frame(kFrame);
    MakeManager(0);
    world->Frame(kFrame);
    EXPECT_NE(GameManager::settingPreset, old);
    EXPECT_EQ(GameManager::settingPreset->IsHapticEnable, 0);
}

// Ties a stored key to its setter and its field through member pointers, so one loop can cover all
// three settings and a setter that wrote a neighbour's key would be caught.
struct ToggleCase {
    const char* key;
    void (GameManager::*set)(bool);
    int SettingPreset::*field;
};

TEST_F(GameManagerTest, EachToggleStoresItsKeyAndSavesAtOnce) {
    const std::vector<ToggleCase> cases = {
        {"IsSoundEnable", &GameManager::ShouldEnableGameSound, &SettingPreset::IsSoundEnable},
        {"IsHapticEnable", &GameManager::ShouldEnableGameHaptic, &SettingPreset::IsHapticEnable},
        {"IsMusicEnable", &GameManager::ShouldEnableGameMusic, &SettingPreset::IsMusicEnable},
    };
    testing_support::TempDir dir;
    // Opened before the manager exists, so its first frame reads from this store and the toggles
    // write to files the probe can reach.
    PlayerPrefs::Open(dir.path());
    GameManager* manager = MakeManager(0);
    world->Frame(kFrame);
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.key);
        (manager->*c.set)(false);
        // shared_ptr has no ->* operator, so the record is dereferenced first and the member
        // pointer applied with .*.
        EXPECT_EQ((*GameManager::settingPreset).*c.field, 0);
        EXPECT_FALSE(PlayerPrefs::IsDirty());
        // Another process reads the file, so the value reached the disk.
        EXPECT_EQ(testing_support::RunProbe(dir.path(), std::string("get-int ") + c.key), "0\n");
        (manager->*c.set)(true);
        EXPECT_EQ((*GameManager::settingPreset).*c.field, 1);
        EXPECT_EQ(testing_support::RunProbe(dir.path(), std::string("get-int ") + c.key), "1\n");
    }
    // Closes the store while its folder still exists: the temporary directory goes away at the end
    // of the test.
    PlayerPrefs::Close();
}

TEST_F(GameManagerTest, PThenRPausesWithThePanelAndRestoresTheSavedTimeScale) {
    GameManager* manager = MakeScene();
    ASSERT_NE(manager, nullptr);
    // A scale other than 1 tells restoring the saved value apart from simply resetting to normal
    // speed.
    world->SetTimeScale(1.5);

    PressKey(KeyCode::P);
    EXPECT_EQ(world->timeScale(), 0);
    EXPECT_FLOAT_EQ(manager->GameTimeScale, 1.5f);
    ASSERT_EQ(Panels().size(), 1u);
    GameObject* panel = Panels()[0];
    EXPECT_EQ(panel->transform()->parent(), GameObject::Find("Canvas")->transform());
    // While the panel is open, the manager's PauseScreenPrefab refers to the panel on the canvas,
    // not to the template it was made from.
    EXPECT_EQ(manager->PauseScreenPrefab.get(), panel);
    EXPECT_EQ(manager->ResumeButton.get(), PanelButton("Resume Button"));
    EXPECT_EQ(manager->RestartButton.get(), PanelButton("Restart Button"));
    EXPECT_EQ(manager->QuitButton.get(), PanelButton("Home Button"));

    PressKey(KeyCode::P); // a second P while open opens no second panel
    EXPECT_EQ(Panels().size(), 1u);
    // Time already stands at 0 at the second P. Saving again would overwrite 1.5 with 0, and R
    // could no longer restore the speed.
    EXPECT_FLOAT_EQ(manager->GameTimeScale, 1.5f);

    PressKey(KeyCode::R);
    EXPECT_EQ(world->timeScale(), 1.5);
    EXPECT_TRUE(Panels().empty());

    PressKey(KeyCode::R); // R with no panel open changes nothing
    EXPECT_EQ(world->timeScale(), 1.5);
}

TEST_F(GameManagerTest, PAndRTypedIntoATextFieldAreText) {
    MakeScene();
    GameObject* field = GameObject::Create("LevelField", GameObject::Find("Canvas")->transform());
    field->AddComponent<engine::RectTransform>();
    auto* input = field->AddComponent<engine::InputField>();
    input->ActivateInputField();
    PressKey(KeyCode::P);
    EXPECT_TRUE(Panels().empty());
    EXPECT_EQ(world->timeScale(), 1);
    // Dropping the focus is the one thing that changes before the same key is pressed again, so
    // the focus is what held the shortcut back.
    world->Service<engine::UISystem>().SetFocus(nullptr);
    PressKey(KeyCode::P);
    EXPECT_EQ(Panels().size(), 1u);
}

TEST_F(GameManagerTest, PWhileTimeIsAlreadyStoppedSavesZeroAndRRestoresZero) {
    GameManager* manager = MakeScene();
    // P saves whatever scale it finds, including 0. Closing the panel therefore does not start
    // time that something else had stopped.
    world->SetTimeScale(0); // the screen manager's own pause
    PressKey(KeyCode::P);
    EXPECT_EQ(Panels().size(), 1u);
    EXPECT_EQ(manager->GameTimeScale, 0.0f);
    PressKey(KeyCode::R);
    EXPECT_EQ(world->timeScale(), 0);
    EXPECT_TRUE(Panels().empty());
}

TEST_F(GameManagerTest, PanelButtonsRestartAndHomeOnlyLogAndResumeCloses) {
    MakeScene();
    PressKey(KeyCode::P);
    // Empties the log so the exact comparison below sees just what the two clicks write.
    engine::Debug::Clear();
    PanelButton("Restart Button")->Click();
    PanelButton("Home Button")->Click();
    // Extra frames give a delayed scene change or quit time to show up before the state is
    // checked.
    world->StepFrames(4, kFrame);
    std::vector<std::string> lines;
    for (const auto& line : engine::Debug::Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Restarting Game", "Quitting Game"}));
    EXPECT_EQ(world->timeScale(), 0);
    EXPECT_EQ(Panels().size(), 1u);

    PanelButton("Resume Button")->Click();
    // The clicked panel needs a frame to disappear before the panels are counted.
    world->Frame(kFrame);
    EXPECT_EQ(world->timeScale(), 1);
    EXPECT_TRUE(Panels().empty());
}

TEST_F(GameManagerTest, WithoutACanvasPPausesWithoutAPanelAndRRestores) {
    GameObject* canvas = MakeCanvas();
    content::AddKitObjects(*canvas);
    // The name "Canvas" stays and just the tag changes, so this shows that the manager looks for
    // its canvas by tag. The kit objects are already attached and keep working.
    canvas->SetTag("Untagged");
    world->Frame(kFrame);

    PressKey(KeyCode::P);
    EXPECT_EQ(world->timeScale(), 0);
    EXPECT_TRUE(Panels().empty());
    EXPECT_EQ(GameManager::Instance->PauseScreenPrefab.get(), nullptr);
    PressKey(KeyCode::R);
    EXPECT_EQ(world->timeScale(), 1);
}

TEST_F(GameManagerTest, APanelTemplateMissingAButtonGetsNoListenersAndRStillCloses) {
    GameManager* manager = MakeScene();
    auto* utilities = VarnelKit::VarnelUtilities::instance.get();
    GameObject* home =
        VarnelKit::VarnelUtilities::FindChildByName(utilities->PauseScreenPrefab->transform(), "Home Button");
    // Changes the template itself, before P makes a panel from it, so the new panel has no child
    // called "Home Button".
    home->SetName("Exit Button");

    PressKey(KeyCode::P);
    ASSERT_EQ(Panels().size(), 1u);
    EXPECT_EQ(manager->QuitButton.get(), nullptr);
    // Wiring is all or nothing: one missing button leaves the Resume Button without a listener
    // too, even though it was found. The click below therefore does nothing, and R remains the way
    // to close the panel.
    EXPECT_EQ(PanelButton("Resume Button")->onClick.listenerCount(), 0u);
    PanelButton("Resume Button")->Click();
    EXPECT_EQ(world->timeScale(), 0);
    PressKey(KeyCode::R);
    EXPECT_EQ(world->timeScale(), 1);
    EXPECT_TRUE(Panels().empty());
}

TEST_F(GameManagerTest, PanelOperationsCanBeReachedByName) {
    // Buttons can bind to a method by its name as text, as the StopAudio test does, so renaming
    // one of these would break such a binding without a compile error.
    const engine::MethodTable& methods = engine::ComponentTypeOf<GameManager>().methods;
    for (const char* name : {"PauseGame", "ResumeGame", "RestartGame", "QuitGame"})
        EXPECT_NE(methods.Find(name), nullptr) << name;
}

} // namespace

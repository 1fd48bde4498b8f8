// The environment scenes as the game loads them: the splash once per process, the home screen's prices,
// chapter title, energy-fill widget, button groups and booster lock, the automatic Play after a restart, and
// every environment loading clean with its whole screen list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ScreenLookup.h"
#include "Script/BuildingManager.h"
#include "Script/CameraManager.h"
#include "Script/EnemyManager.h"
#include "Script/FollowMainCamera.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "content/GameDataReader.h"
#include "content/Scenes.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kit/GameManager.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

using Dunmarch::UIManager;
using engine::GameObject;
using screens_test::Shown;

namespace {

// Loads the environment scenes with different stored progress and checks what the screen manager
// has put on display after the first frames. A test writes its preferences first, then loads a
// scene, since the manager reads them while it starts. Several tests load scenes again and again
// in one world, so they fetch the manager anew after each load. Static start and restart flags and
// a shared game data asset outlive a scene, which is why the fixture saves them and puts them
// back.
class HomeScreenTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::Close(); // memory only, first start
        // Points the game's data folder at a temporary directory before any scene is loaded, so a
        // saved tower from elsewhere cannot influence the result.
        engine::DataFolder::SetPath(dataDir.path());
        VarnelKit::GameManager::settingPreset.reset();
        savedStart = UIManager::isGameStartFromStart;
        savedRestart = UIManager::isRestartGame;
        // With both flags off a load shows neither the splash nor the automatic Play and goes
        // straight to the home screen. Tests about those two paths switch the flag on themselves.
        UIManager::isGameStartFromStart = false;
        UIManager::isRestartGame = false;
        gameData = LoadGameDataAsset(nullptr);
        ASSERT_NE(gameData, nullptr);
        // Loading a scene writes the stored energy rate into this shared asset. Its value is
        // remembered here so that one test's rate does not carry over into the next.
        savedFill = gameData->energyFillValue;
        content::RegisterScenes(*world);
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::PlayerPrefs::Close();
        VarnelKit::GameManager::settingPreset.reset();
        UIManager::isGameStartFromStart = savedStart;
        UIManager::isRestartGame = savedRestart;
        gameData->energyFillValue = savedFill;
    }

    /// Loads the scene and runs its first frame; returns its screen manager.
    UIManager* Load(const std::string& scene) {
        // The stored progress has to be written before this call. The returned pointer is good
        // only until the next load, which replaces the scene and its manager.
        EXPECT_TRUE(world->LoadSceneNow(scene));
        world->Frame(kFrame);
        UIManager* screens = UIManager::instance.get();
        EXPECT_NE(screens, nullptr);
        return screens;
    }

    // Takes a point on the world's clock, not a duration; callers that want a span add the current
    // time. The small margin stops rounding in the summed frame times from costing an extra frame.
    void RunUntil(double seconds) {
        while (world->time() + 1e-9 < seconds) world->Frame(kFrame);
    }

    // Covers the log since it was last cleared, so a test that loads several scenes clears it
    // before each one to tie an error to its load.
    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> errors;
        for (const engine::LogLine& line : engine::Debug::Lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        return errors;
    }

    testing_support::TempDir dataDir;
    std::shared_ptr<GameData> gameData;

private:
    bool savedStart = true, savedRestart = false;
    float savedFill = 0;
};

TEST_F(HomeScreenTest, TheSplashFillsInStepsOncePerProcessThenTheHomeScreenOpens) {
    UIManager::isGameStartFromStart = true;
    UIManager* screens = Load("Environment1");
    // The load itself uses up the flag, which is why the second load at the end of this test skips
    // the splash.
    EXPECT_FALSE(UIManager::isGameStartFromStart);
    engine::Slider* bar = screens->splashSlider.get();
    ASSERT_NE(bar, nullptr);

    // 0 to 50 % in 2 s, hold 0.5 s, to 90 % in 1.5 s, hold 0.25 s, to 100 % in 1 s, then home. Each step
    // hands over to the next at a frame's end, so the marks may come a few frames late.
    struct Mark {
        const char* what;
        double at;
        // A negative time means not seen yet. Only the first frame that meets the condition is
        // recorded, so a condition that stays true does not move the mark.
        double seen = -1;
    };
    std::vector<Mark> marks = {{"reaches 50 %", 2.0}, {"leaves 50 %", 2.5},    {"reaches 90 %", 4.0},
                               {"leaves 90 %", 4.25}, {"reaches 100 %", 5.25}, {"home screen", 5.25}};
    // Readings inside the ramps and holds.
    const std::vector<std::pair<double, float>> readings = {
        {1.0, 0.25f}, {2.25, 0.5f}, {3.25, 0.7f}, {4.1, 0.9f}, {4.8, 0.95f}};
    size_t next = 0;
    while (world->time() < 5.6) {
        world->Frame(kFrame);
        const double t = world->time();
        const float v = bar->value();
        // The entries must stay in the order of the marks, since both are read with the same
        // index. Leaving a hold is seen as the first value above it, so "leaves 50 %" uses > where
        // "reaches 50 %" uses >=.
        const bool conditions[] = {v >= 0.5f, v > 0.5f,  v >= 0.9f,
                                   v > 0.9f,  v >= 1.0f, Shown(*screens, ScreenName::HomeScreen)};
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i].seen < 0 && conditions[i]) marks[i].seen = t;
        // Each reading is taken once, on the first frame at or after its time. At 3.25 s the
        // second ramp is half done: 0.75 of 1.5 s gives 0.5 + 0.2 = 0.7. At 4.8 s the ideal value
        // is 0.955, and the tolerance around 0.95 leaves room for late handovers between steps.
        if (next < readings.size() && t >= readings[next].first - 1e-9) {
            EXPECT_NEAR(v, readings[next].second, 0.006f) << "at " << t;
            ++next;
        }
        // Holds on every frame of the loop: exactly one of the two screens is shown, with no gap
        // and no overlap at the handover.
        EXPECT_EQ(Shown(*screens, ScreenName::SplashScreen), !Shown(*screens, ScreenName::HomeScreen));
        EXPECT_EQ(screens->sliderPercentageText->text(), std::to_string(std::lrint(v * 100.0f)) + "%") << t;
        // 12.5 % exactly, a quarter of the way: halves go to the even neighbour.
        if (std::abs(t - 0.5) < 1e-9) {
            EXPECT_EQ(screens->sliderPercentageText->text(), "12%");
        }
    }
    for (const Mark& m : marks) {
        // A mark may never come early, but each handover can cost a frame, so up to five frames of
        // delay are accepted. A mark that was never reached still holds -1 and fails here.
        EXPECT_GE(m.seen, m.at - 1e-9) << m.what;
        EXPECT_LE(m.seen, m.at + 5 * kFrame) << m.what;
    }
    EXPECT_EQ(screens->sliderPercentageText->text(), "100%");

    // Every later load of the process goes straight to the home screen.
    screens = Load("Environment1");
    EXPECT_TRUE(Shown(*screens, ScreenName::HomeScreen));
    EXPECT_FALSE(Shown(*screens, ScreenName::SplashScreen));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(HomeScreenTest, TheHomeScreenShowsPricesBalancesAndTheChapter) {
    struct Case {
        int level;
        const char* chapter;
    };
    // Level 0 has a title of its own; the others carry their number. Coins from a thousand up are
    // shortened, 1500 to "1.5k", while a balance of 35 is written out.
    for (const Case& c : {Case{0, "Tutorial"}, Case{7, "Chapter 7"}, Case{10, "Chapter 10"}}) {
        SCOPED_TRACE(c.level);
        PlayerDataPrefs::SetCurrentLevel(c.level);
        PlayerDataPrefs::SetPlayerCoin(1500);
        PlayerDataPrefs::SetPlayerDiamond(35);
        UIManager* screens = Load("Environment1");
        EXPECT_EQ(screens->currentChapterText->text(), c.chapter);
        EXPECT_EQ(screens->homeCoinText->text(), "1.5k");
        EXPECT_EQ(screens->gameCoinText->text(), "1.5k");
        EXPECT_EQ(screens->homeDiamondText->text(), "35");
        EXPECT_EQ(screens->buildingAddCoinText->text(), std::to_string(gameData->buildingPrice));
        EXPECT_EQ(screens->buildingUpgradeCoinValue, gameData->buildingPrice);
        EXPECT_FALSE(screens->boosterButton->interactable());
        EXPECT_EQ(screens->firstSceneLevelNo, 10);
        EXPECT_EQ(screens->secondSceneLevelNo, 10);
        EXPECT_EQ(screens->thirdSceneLevelNo, 10);
    }
}

TEST_F(HomeScreenTest, TheEnergyFillWidgetShowsTheNextUpgradeUntilTheTenth) {
    struct Case {
        int level;
        const char *multiplier, *price;
        bool coinIcon;
    };
    // The price is 100 times the next level, so level 3 asks 400, and the multiplier grows by a
    // tenth per level, 1 + 3 / 10 = 1.3. Level 9 is the last that can be upgraded; at 10 the price
    // gives way to "Max" and the button is disabled.
    for (const Case& c : {Case{0, "1.0X", "100", true}, Case{3, "1.3X", "400", true},
                          Case{9, "1.9X", "1000", true}, Case{10, "2X", "Max", false}}) {
        SCOPED_TRACE(c.level);
        PlayerDataPrefs::SetEnergyFillLevel(c.level);
        // The rate is stored separately from the level. Level 3 gives 0.05 + 0.015 = 0.065, a
        // different value in each round, so a rate left over from the round before would show.
        PlayerDataPrefs::SetEnergyFillRate(0.05f + 0.005f * static_cast<float>(c.level));
        UIManager* screens = Load("Environment1");
        EXPECT_EQ(screens->energyFillUpgradeText->text(), c.multiplier);
        EXPECT_EQ(screens->energyUpdateCoinValueText->text(), c.price);
        EXPECT_EQ(screens->energyUpdateCoinIcon->activeSelf(), c.coinIcon);
        EXPECT_EQ(screens->energyUpdateCoinButton->interactable(), c.coinIcon);
        // The stored rate is the truth; the shared asset and the manager follow it.
        EXPECT_FLOAT_EQ(screens->energyFillValue, PlayerDataPrefs::EnergyFillRate());
        EXPECT_FLOAT_EQ(gameData->energyFillValue, PlayerDataPrefs::EnergyFillRate());
        EXPECT_FLOAT_EQ(screens->energySlider->value(), 0);
    }
}

TEST_F(HomeScreenTest, TheButtonGroupsFollowTheTutorialTheLevelAndTheTowerSize) {
    struct Case {
        bool tutorialComplete;
        int level, buildings;
        bool add, others, tutorialPopUp;
    };
    // Before the tutorial is done no group shows and the hint is open. After it, levels 0 and 1
    // still hide them all and level 2 opens them. Adding a storey also depends on the tower: five
    // buildings still allow it, six do not, while the other groups stay.
    const std::vector<Case> cases = {
        {false, 2, 1, false, false, true}, {false, 0, 0, false, false, true},
        {true, 1, 1, false, false, false}, {true, 0, 1, false, false, false},
        {true, 2, 1, true, true, false},   {true, 2, 6, false, true, false},
        {true, 12, 5, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tutorial " << c.tutorialComplete << ", level " << c.level
                                          << ", " << c.buildings << " buildings");
        PlayerDataPrefs::SetIsTutorialComplete(c.tutorialComplete);
        PlayerDataPrefs::SetCurrentLevel(c.level);
        PlayerDataPrefs::SetPlayerBuildCount(c.buildings);
        // Level 12 belongs to the second environment.
        UIManager* screens = Load(c.level > 10 ? "Environment2" : "Environment1");
        EXPECT_TRUE(Shown(*screens, ScreenName::HomeScreen));
        EXPECT_EQ(Shown(*screens, ScreenName::TutorialScreen), c.tutorialPopUp);
        EXPECT_EQ(screens->addBuildingBase->activeSelf(), c.add);
        EXPECT_EQ(screens->upgradeEnergyBase->activeSelf(), c.others);
        EXPECT_EQ(screens->weaponLevelUpBase->activeSelf(), c.others);
        EXPECT_EQ(screens->selectGunBase->activeSelf(), c.others);
        // The hint opens on top of the home screen without closing it, so both are shown and the
        // manager names the hint as the current one.
        EXPECT_EQ(screens->currentScreenName,
                  c.tutorialPopUp ? ScreenName::TutorialScreen : ScreenName::HomeScreen);
    }
}

TEST_F(HomeScreenTest, TheBoosterLockShowsUntilTheBoosterIsBought) {
    for (bool bought : {false, true}) {
        PlayerDataPrefs::SetIsEnergyBooster(bought);
        UIManager* screens = Load("Environment1");
        EXPECT_EQ(screens->energyBoosterLockIcon->gameObject()->activeSelf(), !bought) << bought;
    }
}

TEST_F(HomeScreenTest, ARestartWithTheTutorialDonePressesPlayByItselfAndKeepsTheHomeScreenClosed) {
    PlayerDataPrefs::SetIsTutorialComplete(true);
    PlayerDataPrefs::SetCurrentLevel(3);
    UIManager::isRestartGame = true;
    UIManager* screens = Load("Environment1");
    EXPECT_FALSE(Shown(*screens, ScreenName::HomeScreen));
    EXPECT_TRUE(Shown(*screens, ScreenName::GameScreen)) << "the scene's own state until Play";
    EXPECT_TRUE(screens->upgradeEnergyBase->activeSelf());
    // Play is queued by name and not called at once, so the pending call can be observed before
    // and after it is due.
    EXPECT_TRUE(screens->IsInvoking("OnPlayBtnClick"));
    // The clock starts with this test's world, so 1.2 and 1.3 bracket the call due 1.25 s after
    // the first frame.
    RunUntil(1.2);
    EXPECT_TRUE(screens->IsInvoking("OnPlayBtnClick"));
    RunUntil(1.3);
    EXPECT_FALSE(screens->IsInvoking("OnPlayBtnClick")) << "called 1.25 s after the first frame";
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();

    EXPECT_FALSE(UIManager::isRestartGame) << "the automatic Play has cleared it";

    // Before the tutorial is done a restart opens the home screen and its hint as usual.
    UIManager::isRestartGame = true;
    // The automatic Play above has cleared the restart flag, so it was set again for this load.
    // With the tutorial open the load must neither queue Play nor use up the flag.
    PlayerDataPrefs::SetIsTutorialComplete(false);
    screens = Load("Environment1");
    EXPECT_TRUE(Shown(*screens, ScreenName::HomeScreen));
    EXPECT_TRUE(Shown(*screens, ScreenName::TutorialScreen));
    EXPECT_FALSE(screens->IsInvoking("OnPlayBtnClick"));
    EXPECT_TRUE(UIManager::isRestartGame) << "cleared only by Play";
}

TEST_F(HomeScreenTest, EveryEnvironmentLoadsCleanWithItsScreensWaveSetAndLook) {
    struct Case {
        const char* load;
        int level;
        const char* scene; // where the level is played
        int index;         // its wave set in that scene
    };
    // The last two cases ask for one scene while the level is played in another: Environment1 at
    // level 45 must end up in Environment2. The wave set is counted by its own index, so level 15
    // uses set 5 and level 45 uses set 65.
    const std::vector<Case> cases = {
        {"Environment1", 0, "Environment1", 0},   {"Environment2", 15, "Environment2", 5},
        {"Environment3", 25, "Environment3", 25}, {"Environment1", 45, "Environment2", 65},
        {"Environment2", 60, "Environment3", 90},
    };
    std::set<std::tuple<float, float, float>> grounds;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.load << " at level " << c.level);
        engine::Debug::Clear();
        PlayerDataPrefs::SetCurrentLevel(c.level);
        ASSERT_TRUE(world->LoadSceneNow(c.load));
        // Leaves two seconds of game time for a redirect to the right scene to finish, and for
        // errors from its first frames to reach the log.
        RunUntil(world->time() + 2);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, c.scene);
        EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();

        BuildingManager* tower = BuildingManager::instance.get();
        ASSERT_NE(tower, nullptr);
        // Inside the scene this field holds the index of the wave set, not the player's level, and
        // the active enemy manager is the object named after that index.
        EXPECT_EQ(tower->currentLevel, c.index);
        ASSERT_NE(tower->currentLevelEnemyManager.get(), nullptr);
        EXPECT_EQ(tower->currentLevelEnemyManager->gameObject()->name(), "Level" + std::to_string(c.index));
        EXPECT_TRUE(tower->currentLevelEnemyManager->gameObject()->activeSelf());
        EXPECT_NE(CameraManager::instance.get(), nullptr);
        EXPECT_NE(FollowMainCamera::Instance.get(), nullptr);

        // Every screen under the canvas, named after it and listed in value order.
        const UIManager* screens = UIManager::instance.get();
        ASSERT_NE(screens, nullptr);
        ASSERT_EQ(screens->gameScreens.size(), static_cast<size_t>(kScreenNameCount));
        for (int i = 0; i < kScreenNameCount; ++i) {
            // The list position must equal the enum value. An entry added to one and not the
            // other, or put in a different order, fails here by size, name or object.
            const Dunmarch::Screens& entry = screens->gameScreens[i];
            EXPECT_EQ(entry.name, static_cast<ScreenName>(i));
            ASSERT_NE(entry.screenObject.get(), nullptr);
            EXPECT_EQ(entry.screenObject->name(), ScreenObjectName(entry.name));
            EXPECT_EQ(entry.screenObject->transform()->parent()->gameObject()->name(), "Canvas");
        }
        const GameObject* ground = GameObject::Find("Ground");
        ASSERT_NE(ground, nullptr);
        const glm::vec4 color = ground->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
        // A set keeps each colour once, so the five loads must come down to three entries: visits
        // to the same environment agree, and different environments differ.
        grounds.insert({color.r, color.g, color.b});
    }
    EXPECT_EQ(grounds.size(), 3u) << "each environment has a ground of its own";
}

} // namespace

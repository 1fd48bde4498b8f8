// The level flow in the environment scenes: Play and its gun check, pause and resume with the setting
// icons, quit, restart and the automatic Play that follows it, the two result screens, the claim with the
// tutorial tower given up once, the environment of the next level, the booster hint, and what the
// publisher's SDK hears of each level.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "EnvironmentSceneTest.h"
#include "ScreenLookup.h"
#include "Script/Actions.h"
#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/BuildingUIData.h"
#include "Script/CameraManager.h"
#include "Script/EnemyManager.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "content/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/LumenarSdk.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"
#include "support/KitRecords.h"
#include "support/WorldFixture.h"

using Dunmarch::UIManager;
using engine::GameObject;
using screens_test::Shown;

namespace {

using screens_test::kNoGun;

/// One level notification as the SDK saw it.
struct LevelCall {
    std::string event;
    int levelType;
    int64_t level;
    // Comparing whole vectors of calls with EXPECT_EQ relies on this memberwise equality.
    bool operator==(const LevelCall&) const = default;
};

// gtest finds this operator through the type's own namespace and prints a failed comparison as,
// for example, LevelStarted(0, 3) instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const LevelCall& c) {
    return os << c.event << "(" << c.levelType << ", " << c.level << ")";
}

// Adds two recorders to the environment fixture: the level notifications filtered out of the SDK's
// call log, and the raises of OnStartGame with their time and tower size. Tests save progress and
// a tower first, then load the level, act on the screen manager, and go through NextScene after
// anything that reloads the scene.
class LevelFlowTest : public screens_test::EnvironmentSceneTest {
protected:
    void SetUp() override {
        EnvironmentSceneTest::SetUp();
        // The list is static and outlives each test object, so it is emptied before the recorder
        // is subscribed.
        starts.clear();
        Actions::OnStartGame.Subscribe(&RecordStart);
    }
    void TearDown() override {
        // The event outlives the test as well. Left subscribed, the recorder would be added again
        // by the next SetUp and each start would be counted twice.
        Actions::OnStartGame.Unsubscribe(&RecordStart);
        EnvironmentSceneTest::TearDown();
    }

    // Keeps the order of the log and drops its other events. Tests that care only about one step
    // clear the SDK's calls just before it.
    static std::vector<LevelCall> LevelCalls() {
        std::vector<LevelCall> calls;
        for (const engine::LumenarCall& c : engine::LumenarSdk::GetApi().calls())
            if (c.event == "LevelStarted" || c.event == "LevelCompleted")
                calls.push_back({c.event, c.levelType, c.level});
        return calls;
    }

    /// A raise of OnStartGame: when, and how many buildings were standing then.
    struct Start {
        double time;
        // Tells whether the level began before the tower was complete.
        size_t buildings;
    };
    // Static because RecordStart is subscribed as a plain function and has no test object to write
    // to.
    static inline std::vector<Start> starts;
    static void RecordStart() {
        // Without a tower the start is still recorded, with a count of 0.
        const BuildingManager* t = tower();
        starts.push_back({engine::Time::timeAsDouble(), t ? t->buildingsList.size() : 0});
    }
};

TEST_F(LevelFlowTest, TheNextLevelIsPlayedInTheEnvironmentOfItsBand) {
    struct Case {
        int level;
        const char* scene;
    };
    // Bands of 10: the first three environments, then the first two again, then the third for good.
    const std::vector<Case> cases = {
        {0, "Environment1"},  {10, "Environment1"}, {11, "Environment2"}, {20, "Environment2"},
        {21, "Environment3"}, {30, "Environment3"}, {31, "Environment1"}, {40, "Environment1"},
        {41, "Environment2"}, {50, "Environment2"}, {51, "Environment3"}, {500, "Environment3"},
    };
    Progress(0);
    UIManager* screens = LoadLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level is changed behind the running scene, and quitting then picks the environment
        // from the stored value. The cases sit on both sides of each band's edge: 10 still belongs
        // to Environment1, 11 is the first of Environment2.
        PlayerDataPrefs::SetCurrentLevel(c.level);
        screens->OnQuitBtnClick();
        // Quitting replaces the scene, so the manager of the new one has to be used from here on.
        screens = NextScene();
        ASSERT_NE(screens, nullptr);
        EXPECT_EQ(Scene(), c.scene);
    }
}

TEST_F(LevelFlowTest, PlayOpensTheGameScreenStartsTheWavesAndTellsTheSdk) {
    for (bool booster : {false, true}) {
        SCOPED_TRACE(booster ? "booster bought" : "no booster");
        Progress(3);
        PlayerDataPrefs::SetIsEnergyBooster(booster);
        SaveTower(2, static_cast<int>(BuildingType::BulletBuilding));
        UIManager* screens = LoadLevel();
        // Calls and sounds from loading are dropped, so the exact lists below hold only what Play
        // caused.
        engine::LumenarSdk::GetApi().ClearCalls();
        engine::Audio::System().nullDevice()->ClearPlays();
        starts.clear();
        // The hand is switched on and the bar half filled on purpose: Play has to hide the one and
        // empty the other, which would go unnoticed from their resting state.
        screens->playBtnHandIcon->SetActive(true);
        screens->waveSlider->SetMaxValue(4);
        screens->waveSlider->SetValue(2);
        EnemyManager* waves = tower()->currentLevelEnemyManager.get();
        ASSERT_NE(waves, nullptr);
        ASSERT_FALSE(waves->waves.empty());

        screens->OnPlayBtnClick();
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Bg1", "ButtonClick"}));
        EXPECT_FALSE(screens->playBtnHandIcon->activeSelf());
        // Goes through every screen name, so a second screen left open fails as surely as a
        // missing game screen.
        for (int i = 0; i < kScreenNameCount; ++i)
            EXPECT_EQ(Shown(*screens, static_cast<ScreenName>(i)),
                      i == static_cast<int>(ScreenName::GameScreen))
                << ScreenObjectName(static_cast<ScreenName>(i));
        EXPECT_EQ(screens->boostBase->activeSelf(), booster);
        EXPECT_FLOAT_EQ(screens->waveSlider->value(), 0);
        EXPECT_TRUE(screens->isFilling);
        // The camera is chosen by tower height, counted from zero: two buildings raise entry 1 to
        // priority 10 and leave entry 0 at 0.
        EXPECT_EQ(CameraManager::instance->gameScreenVirtualCameras[1]->Priority(), 10) << "two storeys";
        EXPECT_EQ(CameraManager::instance->gameScreenVirtualCameras[0]->Priority(), 0);
        EXPECT_EQ(starts.size(), 1u);
        EXPECT_EQ(screens->chapterText->text(), "Chapter 3");
        EXPECT_EQ(LevelCalls(), (std::vector<LevelCall>{{"LevelStarted", 0, 3}}));

        // The first enemies come once the schedule's first wait is over.
        for (int i = 0; i < 64 * 30 && waves->enemies.empty(); ++i) world->Frame(kFrame);
        EXPECT_FALSE(waves->enemies.empty());
    }
}

TEST_F(LevelFlowTest, PlayWithoutAGunShowsTheAlertAndStartsNothing) {
    Progress(3);
    // The tower does have a building, so it is the missing gun and not an empty tower that makes
    // Play refuse.
    SaveTower(1, kNoGun);
    UIManager* screens = LoadLevel();
    ASSERT_TRUE(Shown(*screens, ScreenName::HomeScreen));
    engine::LumenarSdk::GetApi().ClearCalls();
    engine::Audio::System().nullDevice()->ClearPlays();
    screens->playBtnHandIcon->SetActive(true);

    screens->OnPlayBtnClick();
    world->Frame(kFrame);
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Choose at least one gun"}));
    // The music, the hand and the booster group are done before the check; nothing after it.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Bg1"}));
    EXPECT_FALSE(screens->playBtnHandIcon->activeSelf());
    EXPECT_TRUE(screens->boostBase->activeSelf()) << "the tutorial is complete";
    EXPECT_TRUE(Shown(*screens, ScreenName::HomeScreen));
    EXPECT_FALSE(Shown(*screens, ScreenName::GameScreen));
    EXPECT_FALSE(screens->isFilling);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(LevelCalls().empty());
    // Waves begin only after a wait, so an empty field right after the click would prove little;
    // five more seconds do.
    Run(5);
    EXPECT_TRUE(tower()->currentLevelEnemyManager->enemies.empty()) << "no waves";
}

TEST_F(LevelFlowTest, TheSdkHearsEachLevelAsTutorialOrRegularAndTheWinRaisesTheLevel) {
    struct Case {
        bool saveDataFirstTime;
        int level;
        bool win;
        std::vector<LevelCall> calls;
    };
    // The level type is 1 only for the tutorial, which is level 0 before the first save. Losing it
    // still reports a start of type 1 but an end of type 0, while winning it reports 1 both times.
    // Regular levels report 0 throughout, and the end carries the level just played, not the
    // raised one.
    const std::vector<Case> cases = {
        {false, 0, false, {{"LevelStarted", 1, 0}, {"LevelCompleted", 0, 0}}},
        {false, 0, true, {{"LevelStarted", 1, 0}, {"LevelCompleted", 1, 0}}},
        {true, 4, true, {{"LevelStarted", 0, 4}, {"LevelCompleted", 0, 4}}},
        {true, 10, false, {{"LevelStarted", 0, 10}, {"LevelCompleted", 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.win ? " won" : " lost")
                                          << ", first time " << c.saveDataFirstTime);
        // Both tutorial flags follow the same case value, so a case is either wholly inside the
        // tutorial phase or wholly past it.
        Progress(c.level, c.saveDataFirstTime, /*secondTutorialDone=*/c.saveDataFirstTime);
        // Read after Progress has set up the stored data, as the baseline for the check that
        // neither result pays anything by itself.
        const int coins = PlayerDataPrefs::PlayerCoin();
        SaveTower(2, static_cast<int>(BuildingType::LaserBuilding));
        UIManager* screens = LoadLevel();
        engine::LumenarSdk::GetApi().ClearCalls();
        // A level of one empty group: the win check finds the field empty at once.
        EnemyManager* waves = tower()->currentLevelEnemyManager.get();
        ASSERT_NE(waves, nullptr);
        // The waves are swapped before Play, which is what sets them going.
        waves->waves = {Wave{{EnemyDetail{false, EnemyType::Type1, 0, 1}}}};
        screens->OnPlayBtnClick();
        // Known rewards make the result texts predictable. The win screen adds the level's own
        // diamond reward to the 3, whereas the game over screen shows 3 as it is.
        screens->winRewardCoinValue = 120;
        screens->winRewardDiamondValue = 3;

        if (c.win) {
            // The win comes from the running waves and not from a direct call, so frames are run
            // until the screen appears, 640 at most.
            for (int i = 0; i < 64 * 10 && !Shown(*screens, ScreenName::WinScreen); ++i) world->Frame(kFrame);
            ASSERT_TRUE(Shown(*screens, ScreenName::WinScreen));
            EXPECT_FALSE(Shown(*screens, ScreenName::GameScreen)) << "the win screen replaces it";
            EXPECT_EQ(screens->winScreenCoinText->text(), "120");
            EXPECT_EQ(screens->winScreenDiamondText->text(),
                      std::to_string(3 + waves->levelDiamondRewardValue));
            EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), c.level + 1) << "raised after the report";
            EXPECT_EQ(PlayerDataPrefs::IsSecondUpgradeTutorialComplete(), true);
        } else {
            Run(0.5);
            // Removing a building changes the tower's list, so the loop runs over a copy. Taking
            // down the last one is what ends the level as lost.
            std::vector<engine::Ref<Building>> standing = tower()->buildingsList;
            for (const engine::Ref<Building>& b : standing) tower()->RemoveBuilding(b.get(), false);
            EXPECT_TRUE(Shown(*screens, ScreenName::GameOverScreen));
            EXPECT_TRUE(Shown(*screens, ScreenName::GameScreen)) << "laid over the game screen";
            EXPECT_EQ(screens->gameOverScreenCoinText->text(), "120");
            EXPECT_EQ(screens->gameOverScreenDiamondText->text(), "3");
            // A lost level is to be played again, so the stored number stays.
            EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), c.level);
            EXPECT_EQ(PlayerDataPrefs::IsSecondUpgradeTutorialComplete(), c.saveDataFirstTime)
                << "a loss leaves the tutorial phase as it was";
        }
        EXPECT_EQ(LevelCalls(), c.calls);
        EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), coins) << "nothing paid before the claim";
    }
}

TEST_F(LevelFlowTest, TheFirstClaimGivesUpTheTutorialTowerOnceAndEveryClaimPays) {
    // Starts inside the tutorial phase with both flags off, the state in which a claim gives the
    // tower up.
    Progress(0, /*saveDataFirstTime=*/false, /*secondTutorialDone=*/false);
    PlayerDataPrefs::SetPlayerCoin(500);
    PlayerDataPrefs::SetPlayerDiamond(7);
    SaveTower(1, static_cast<int>(BuildingType::BulletBuilding));
    UIManager* screens = LoadLevel();
    // The booster's start may have completed the tutorial already; the claim does it otherwise.
    PlayerDataPrefs::SetIsTutorialComplete(false);

    screens->OpenGameWinScreen();
    EXPECT_TRUE(PlayerDataPrefs::IsSecondUpgradeTutorialComplete());
    PlayerDataPrefs::SetCurrentLevel(1); // as the wave scheduler does after the win screen
    // The rewards are set after the win screen has opened, so the claim pays exactly these: 500 +
    // 250 = 750 coins and 7 + 4 = 11 diamonds.
    screens->winRewardCoinValue = 250;
    screens->winRewardDiamondValue = 4;
    screens->OnClaimBtnClick();
    EXPECT_FALSE(engine::Files::Exists(layoutPath())) << "the tutorial tower is given up";
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 0);
    EXPECT_TRUE(PlayerDataPrefs::IsSaveDataFirstTime());
    EXPECT_TRUE(PlayerDataPrefs::IsTutorialComplete());
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 750);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 11);
    // The claim empties the pending rewards, so a repeated claim would have nothing left to pay.
    EXPECT_EQ(screens->winRewardCoinValue, 0);
    EXPECT_EQ(screens->winRewardDiamondValue, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // The next level starts with one new building; its win and claim keep the tower.
    screens = NextScene();
    // The building count is final only once the restore has finished.
    RunUntilRestored();
    EXPECT_EQ(tower()->buildingsList.size(), 1u);
    // Puts a layout back on disk, so that the second claim has something it could wrongly delete.
    // The claim must leave both the file and the count of 3.
    SaveTower(3, static_cast<int>(BuildingType::BulletBuilding));
    screens->OpenGameWinScreen();
    screens->winRewardCoinValue = 10;
    screens->OnClaimBtnClick();
    EXPECT_TRUE(engine::Files::Exists(layoutPath()));
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 3);
    // 750 + 10 = 760. No diamonds were set for this claim, so their balance stays at 11.
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 760);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 11);
}

TEST_F(LevelFlowTest, PauseShowsTheSettingIconsAndStopsTimeUntilResume) {
    struct Case {
        bool preset;
        int sound, music, haptic;
        const char *soundSprite, *musicSprite, *hapticSprite;
    };
    // Only the value 1 shows an "on" icon; the third case gives haptic a 2 to show that other
    // non-zero values count as off. The mixed cases also catch icons that are wired to each
    // other's setting.
    const std::vector<Case> cases = {
        {true, 1, 1, 1, "on-sound", "on-music", "on-haptic"},
        {true, 0, 1, 0, "off-sound", "on-music", "off-haptic"},
        {true, 1, 0, 2, "on-sound", "off-music", "off-haptic"},
        // No settings read yet: the icons keep the look they have.
        {false, 0, 0, 0, "as-built", "as-built", "as-built"},
    };
    Progress(2);
    SaveTower(1, static_cast<int>(BuildingType::BulletBuilding));
    UIManager* screens = LoadLevel();
    screens->OnPlayBtnClick();
    // Six different names, so a sprite taken from the wrong pair cannot pass by accident.
    screens->unmuteSound = "on-sound";
    screens->muteSound = "off-sound";
    screens->unmuteMusic = "on-music";
    screens->muteMusic = "off-music";
    screens->unmuteVibration = "on-haptic";
    screens->muteVibration = "off-haptic";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "sound " << c.sound << ", music " << c.music << ", haptic " << c.haptic);
        // The preset is shared by the whole program, so the previous case's value has to go before
        // this one is set up.
        VarnelKit::GameManager::settingPreset.reset();
        // SettingPreset takes sound, haptic, music, an order that differs from the fields of Case.
        if (c.preset)
            VarnelKit::GameManager::settingPreset = std::make_shared<VarnelKit::SettingPreset>(
                VarnelKit::SettingPreset{c.sound, c.haptic, c.music});
        // The marker shows whether pausing touched the icon at all, which the case without a
        // preset depends on.
        for (engine::Image* icon :
             {screens->soundImage.get(), screens->musicImage.get(), screens->hapticImage.get()})
            icon->sprite = "as-built";

        screens->OnPauseBtnClick();
        EXPECT_EQ(engine::Time::timeScale(), 0);
        EXPECT_TRUE(Shown(*screens, ScreenName::PauseScreen));
        EXPECT_TRUE(Shown(*screens, ScreenName::GameScreen));
        EXPECT_EQ(screens->currentScreenName, ScreenName::PauseScreen);
        EXPECT_EQ(screens->soundImage->sprite, c.soundSprite);
        EXPECT_EQ(screens->musicImage->sprite, c.musicSprite);
        EXPECT_EQ(screens->hapticImage->sprite, c.hapticSprite);
        // Frames still run during the pause, but at time scale 0 they add nothing to game time, so
        // the two readings must be exactly equal.
        const double frozen = world->time();
        for (int i = 0; i < 8; ++i) world->Frame(kFrame);
        EXPECT_EQ(world->time(), frozen) << "game time stands still";

        screens->OnResumeBtnClick();
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(Shown(*screens, ScreenName::PauseScreen));
        // Closing the pause screen makes the game screen beneath it current again, though it was
        // never closed.
        EXPECT_EQ(screens->currentScreenName, ScreenName::GameScreen);
    }
}

TEST_F(LevelFlowTest, QuittingWhilePausedPaysNothingAndReloadsTheEnvironment) {
    Progress(15);
    PlayerDataPrefs::SetPlayerCoin(300);
    PlayerDataPrefs::SetPlayerDiamond(2);
    SaveTower(1, static_cast<int>(BuildingType::TeslaBuilding));
    UIManager* screens = LoadLevel();
    ASSERT_EQ(Scene(), "Environment2");
    screens->OnPlayBtnClick();
    Run(3);
    // Rewards earned so far are pending only. Quitting must drop them, so the balances of 300 and
    // 2 come through unchanged.
    screens->winRewardCoinValue = 90;
    screens->winRewardDiamondValue = 6;
    screens->OnPauseBtnClick();
    ASSERT_EQ(engine::Time::timeScale(), 0);

    screens->OnQuitBtnClick();
    // Time has to run again before the reload, or the next scene would open frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Checked before NextScene, while the camera manager of the scene being left is still the one
    // in place.
    EXPECT_EQ(CameraManager::instance->homeScreenStartCamera->Priority(), 10);
    screens = NextScene();
    EXPECT_EQ(Scene(), "Environment2");
    EXPECT_TRUE(Shown(*screens, ScreenName::HomeScreen));
    EXPECT_EQ(screens->winRewardCoinValue, 0);
    EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 300);
    EXPECT_EQ(PlayerDataPrefs::PlayerDiamond(), 2);
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 15);
    EXPECT_EQ(LevelCalls(), (std::vector<LevelCall>{{"LevelStarted", 0, 15}})) << "a quit reports no end";
}

TEST_F(LevelFlowTest, ARestartStartsTheLevelByItselfWithoutTheGunCheckEvenFromThePause) {
    for (bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause ? "restart from the pause screen" : "restart after a loss");
        // The recorded starts are static and would otherwise carry over from the first pass to the
        // second.
        starts.clear();
        Progress(6);
        // The restored tower carries no gun: a Play by hand would be refused.
        SaveTower(1, kNoGun);
        UIManager* screens = LoadLevel();
        if (fromPause) {
            // Pausing stops time, so this pass also shows that a restart sets it going again.
            screens->OnPauseBtnClick();
        } else {
            std::vector<engine::Ref<Building>> standing = tower()->buildingsList;
            for (const engine::Ref<Building>& b : standing) tower()->RemoveBuilding(b.get(), false);
            ASSERT_TRUE(Shown(*screens, ScreenName::GameOverScreen));
        }
        // Anything reported up to here is dropped; the list at the end must hold only the start
        // made by the automatic Play.
        engine::LumenarSdk::GetApi().ClearCalls();

        screens->OnRestartBtnClick();
        // The request has to outlive the scene, so it sits in a static flag. The new scene's
        // manager acts on it and clears it, otherwise a later load would start by itself too.
        EXPECT_TRUE(UIManager::isRestartGame);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        screens = NextScene();
        // Taken as soon as the new scene is there, because the delay of the automatic Play is
        // measured from this moment.
        const double opened = world->time();
        EXPECT_FALSE(Shown(*screens, ScreenName::HomeScreen));
        Run(2);
        ASSERT_EQ(starts.size(), 1u);
        // With a single building the restore is done at 0.8 s, so the fixed delay of 1.25 s
        // decides. Two frames of tolerance cover the steps in which time advances.
        EXPECT_NEAR(starts[0].time - opened, 1.25, 2 * kFrame);
        EXPECT_TRUE(Shown(*screens, ScreenName::GameScreen));
        EXPECT_FALSE(Shown(*screens, ScreenName::GameOverScreen));
        EXPECT_FALSE(UIManager::isRestartGame);
        // An alert here would mean the automatic Play had gone through the gun check, which this
        // tower fails.
        EXPECT_TRUE(Alerts().empty());
        EXPECT_EQ(LevelCalls(), (std::vector<LevelCall>{{"LevelStarted", 0, 6}}));
    }
}

TEST_F(LevelFlowTest, TheAutomaticPlayWaitsUntilTheRestoreHasPlacedEveryBuilding) {
    // The restore places the first building 0.8 s after the scene opens and one more every 0.2 s.
    struct Case {
        int buildings;
        double earliest;
    };
    // The last of n buildings lands at 0.8 + 0.2 * (n - 1) seconds, and the start never comes
    // before 1.25. Two buildings stand at 1.0, so 1.25 applies; four stand at 1.4 and six at 1.8,
    // so there the restore decides.
    for (const Case& c : {Case{2, 1.25}, Case{4, 1.4}, Case{6, 1.8}}) {
        SCOPED_TRACE(c.buildings);
        starts.clear();
        Progress(8);
        SaveTower(c.buildings, static_cast<int>(BuildingType::FireBuilding));
        UIManager* screens = LoadLevel();
        screens->OnRestartBtnClick();
        NextScene();
        const double opened = world->time();
        Run(3);
        ASSERT_EQ(starts.size(), 1u);
        // The count was taken at the moment of the start, not at the end of the run, so a start
        // that came too early shows up here.
        EXPECT_EQ(starts[0].buildings, static_cast<size_t>(c.buildings)) << "every saved building stands";
        // The tiny allowance absorbs rounding in the summed frame times; the upper bound leaves a
        // tenth of a second to notice that the restore is done.
        EXPECT_GE(starts[0].time - opened, c.earliest - 1e-9);
        EXPECT_LE(starts[0].time - opened, c.earliest + 0.1);
    }
}

TEST_F(LevelFlowTest, TheBoosterHintSlidesTheHandOntoTheBoosterAndLetsItStart) {
    Progress(0, false, false);
    SaveTower(1, static_cast<int>(BuildingType::BulletBuilding));
    UIManager* screens = LoadLevel();
    screens->OnPlayBtnClick();
    // During the tutorial Play leaves the booster group hidden, so its appearance below is the
    // work of OpenTutorialScreen.
    ASSERT_FALSE(screens->boostBase->activeSelf());
    GameObject* hand = screens->boosterHandIcon.get();
    // Puts the hand about 172 units from its target, the local origin, so that the slide can be
    // measured.
    hand->transform()->SetLocalPosition({140, -100, 0});

    screens->OpenTutorialScreen();
    EXPECT_TRUE(Shown(*screens, ScreenName::TutorialScreen));
    EXPECT_TRUE(Shown(*screens, ScreenName::GameScreen));
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(screens->boostBase->activeSelf());
    EXPECT_TRUE(screens->canWeBoostGameInTutorial);
    Run(0.5);
    // Halfway check: at 0.5 s the hand must still be on its way, so a jump straight to the booster
    // fails. After 1.1 s in all it must have arrived.
    EXPECT_GT(glm::length(hand->transform()->localPosition()), 1);
    Run(0.6);
    EXPECT_NEAR(glm::length(hand->transform()->localPosition()), 0, 1e-4);
}

} // namespace

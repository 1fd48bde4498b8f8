#pragma once
// An environment scene as the game loads it, for the screen manager's tests: progress set up in the
// settings store, a saved tower, the scene loaded and run until its tower is restored, and what the player
// heard and read (sounds played, floating alerts).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Script/BuildingManager.h"
#include "Script/BuildingUIData.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "content/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"
#include "support/KitRecords.h"
#include "support/WorldFixture.h"

namespace screens_test {

inline constexpr int kNoGun = static_cast<int>(BuildingType::None);

class EnvironmentSceneTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::Close(); // memory only, first start
        VarnelKit::GameManager::settingPreset.reset();
        Dunmarch::UIManager::instance = nullptr;
        BuildingManager::instance = nullptr;
        Dunmarch::UIManager::isGameStartFromStart = false;
        Dunmarch::UIManager::isRestartGame = false;
        content::RegisterScenes(*world);
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::PlayerPrefs::Close();
        VarnelKit::GameManager::settingPreset.reset();
        Dunmarch::UIManager::isGameStartFromStart = true;
        Dunmarch::UIManager::isRestartGame = false;
    }

    /// Past the tutorial, at `level`, in the environment the level is played in (so the tower is kept).
    static void Progress(int level, bool saveDataFirstTime = true, bool secondTutorialDone = true) {
        PlayerDataPrefs::SetIsTutorialComplete(true);
        PlayerDataPrefs::SetCurrentLevel(level);
        PlayerDataPrefs::SetIsSaveDataFirstTime(saveDataFirstTime);
        PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(secondTutorialDone);
        PlayerDataPrefs::SetLastLoadedSceneName(BuildingManager::EnvironmentSceneName(level, 10, 10, 10));
    }

    /// A saved tower of `buildings` storeys, each with gun `gunIndex` (kNoGun for none).
    void SaveTower(int buildings, int gunIndex) const { SaveTower(std::vector<int>(buildings, gunIndex)); }
    /// A saved tower of storeys carrying `guns` (kNoGun: none), top first, at level 1 with `health`.
    void SaveTower(const std::vector<int>& guns, int health = 100, int upgradeValue = 0) const {
        BuildUIDataListWrapper wrapper;
        for (size_t i = 0; i < guns.size(); ++i) {
            BuildUIData b;
            b.buildIndex = static_cast<int>(i) + 1;
            b.buildLevel = 1;
            b.hpValue = health;
            b.upgradeValue = upgradeValue;
            b.isContainGun = guns[i] != kNoGun;
            b.gunIndex = guns[i];
            wrapper.buildUIDataList.push_back(b);
        }
        ASSERT_TRUE(engine::Files::WriteAllText(layoutPath(), engine::JsonRecord::ToJson(wrapper)));
        PlayerDataPrefs::SetPlayerBuildCount(static_cast<int>(guns.size()));
    }
    std::filesystem::path layoutPath() const { return worldDataDir->path() / "Building.json"; }

    /// Loads the scene of the stored level and runs until its tower is restored.
    Dunmarch::UIManager* LoadLevel() {
        const char* scene =
            BuildingManager::EnvironmentSceneName(PlayerDataPrefs::CurrentLevel(), 10, 10, 10);
        EXPECT_TRUE(world->LoadSceneNow(scene));
        world->Frame(kFrame);
        RunUntilRestored();
        Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get();
        EXPECT_NE(screens, nullptr);
        return screens;
    }
    /// Runs the frame that carries out a pending load and the new scene's first frame.
    Dunmarch::UIManager* NextScene() {
        const engine::Ref<Dunmarch::UIManager> before = Dunmarch::UIManager::instance;
        world->Frame(kFrame);
        world->Frame(kFrame);
        EXPECT_FALSE(before) << "the scene has been replaced";
        return Dunmarch::UIManager::instance.get();
    }
    void RunUntilRestored() {
        for (int i = 0; i < 1000 && !(tower() && tower()->isTowerRestored()); ++i) world->Frame(kFrame);
        ASSERT_TRUE(tower() && tower()->isTowerRestored());
    }
    /// Game time; while time stands still, as many frames as the seconds would take.
    void Run(double seconds) {
        const double end = world->time() + seconds;
        for (int i = 0; i <= static_cast<int>(seconds / kFrame) && world->time() + 1e-9 < end; ++i)
            world->Frame(kFrame);
    }

    static BuildingManager* tower() { return BuildingManager::instance.get(); }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name; }

    static std::vector<std::string> Sounds() { return testing_support::PlayedSounds(); }
    static std::vector<std::string> Alerts() { return testing_support::AlertsOnScreen(); }
};

} // namespace screens_test

#pragma once
// A level as the benchmarks play it: the first environment with six armed buildings at building level 5,
// Play pressed, and a wave set that brings `count` enemies of every kind onto the field at once, in a data
// folder of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Script/BuildingManager.h"
#include "Script/BuildingUIData.h"
#include "Script/EnemyManager.h"
#include "Script/GameData.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "content/GameDataReader.h"
#include "content/Scenes.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/PlayerPrefs.h"

namespace bench {

constexpr double kFrame = 1.0 / 60.0;
// A level that has not ended by then is cut off (and says so).
constexpr double kLevelCap = 400;

/// A data folder of its own, removed afterwards.
struct DataDir {
    DataDir() : path(std::filesystem::temp_directory_path() / ("tower-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

/// Six storeys at building level 5, each gun at its last level and step; the bottom ones carry the guns
/// that hold a crowd (flame, blade), the upper ones the long-range guns.
inline void SaveArmedTower(const GameData& data, const std::filesystem::path& file) {
    const BuildingType guns[] = {BuildingType::LaserBuilding,   BuildingType::TeslaBuilding,
                                 BuildingType::GrenadeBuilding, BuildingType::BulletBuilding,
                                 BuildingType::FireBuilding,    BuildingType::ChakriBuilding};
    BuildUIDataListWrapper tower;
    for (int i = 0; i < 6; ++i) {
        const int gun = static_cast<int>(guns[i]);
        const weaponData& weapon = data.weapons[static_cast<size_t>(gun)];
        BuildUIData b;
        b.buildIndex = i + 1;
        b.buildLevel = 5;
        b.hpValue = weapon.buildData.back().health;
        b.isContainGun = true;
        b.gunIndex = gun;
        b.gunLevel = static_cast<int>(weapon.levelData.size()) - 1;
        b.gunUpgradeValue = static_cast<int>(weapon.levelData.back().weaponLevelDetailData.size()) - 1;
        tower.buildUIDataList.push_back(b);
    }
    engine::Files::WriteAllText(file, engine::JsonRecord::ToJson(tower));
}

/// The first wave: every ordinary kind in turn, `count` enemies in all, the groups starting a frame apart
/// and each placing its enemies over 5 s. A second wave places nothing and holds the schedule 10 s, so
/// the win check starts once the field is full.
inline std::vector<Wave> Crowd(int count) {
    Wave crowd;
    const int kinds = 6;
    for (int k = 0; k < kinds; ++k) {
        const int n = count / kinds + (k < count % kinds ? 1 : 0);
        if (n > 0) crowd.followers.push_back({k > 0, static_cast<EnemyType>(k), n, 5});
    }
    Wave hold;
    hold.followers.push_back({false, EnemyType::Type1, 0, 10});
    return {crowd, hold};
}

inline bool LevelOver(const Dunmarch::UIManager& screens) {
    for (const Dunmarch::Screens& s : screens.gameScreens)
        if ((s.name == ScreenName::WinScreen || s.name == ScreenName::GameOverScreen) && s.screenObject &&
            s.screenObject->activeSelf())
            return true;
    return false;
}

/// A level brought up to the moment Play is pressed with `count` enemies to come; null (and the benchmark
/// skipped) when it does not come up. The world, data folder and window live in the caller.
struct Level {
    BuildingManager* tower = nullptr;
    Dunmarch::UIManager* screens = nullptr;
    EnemyManager* waves = nullptr;
};

inline bool StartLevel(benchmark::State& state, engine::World& world, const DataDir& dir, int count,
                       Level* level) {
    engine::PlayerPrefs::Close(); // memory only
    engine::DataFolder::SetPath(dir.path);
    const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
    if (!data) {
        state.SkipWithError("GameData.json cannot be read");
        return false;
    }
    PlayerDataPrefs::SetIsTutorialComplete(true);
    PlayerDataPrefs::SetIsStoryComplete(true);
    PlayerDataPrefs::SetIsSaveDataFirstTime(true);
    PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(true);
    PlayerDataPrefs::SetCurrentLevel(5);
    PlayerDataPrefs::SetPlayerBuildCount(6);
    PlayerDataPrefs::SetLastLoadedSceneName("Environment1");
    SaveArmedTower(*data, dir.path / "Building.json");

    world.Seed(1);
    content::RegisterScenes(world);
    Dunmarch::UIManager::isGameStartFromStart = false;
    Dunmarch::UIManager::isRestartGame = false;
    world.LoadSceneNow("Environment1");
    for (int i = 0; i < 600; ++i) {
        world.Frame(kFrame);
        if (BuildingManager::instance && BuildingManager::instance->isTowerRestored()) break;
    }
    level->tower = BuildingManager::instance.get();
    level->screens = Dunmarch::UIManager::instance.get();
    level->waves = level->tower ? level->tower->currentLevelEnemyManager.get() : nullptr;
    if (!level->waves || !level->screens || level->tower->buildingsList.size() != 6) {
        state.SkipWithError("the level did not come up with its six buildings");
        return false;
    }
    world.Frame(kFrame); // the buildings' first frame
    level->waves->waves = Crowd(count);
    level->screens->OnPlayBtnClick();
    return true;
}

} // namespace bench

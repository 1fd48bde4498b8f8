// A whole level played headless at a fixed 60 Hz, as the game runs it: the first environment with six
// armed buildings at building level 5, Play pressed, and a wave set that brings 10, 100 or 1,000 enemies
// of every kind onto the field at once; the level runs until its win or game-over screen opens. Reported
// per size: simulated seconds per wall second over the whole level, the frame time (median, p99) while
// the field holds that many living enemies, the crowd's own step (dtCrowd::update) in the same frames,
// and the process's peak memory so far. The aims: at 100 living enemies a frame of at most 1 ms median,
// and at every size at most 1.3 times the crowd's own step.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
#include "bench/BenchStats.h"
#include "content/GameDataReader.h"
#include "content/Scenes.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
// A level that has not ended by then is cut off (and says so).
constexpr double kLevelCap = 400;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

/// A data folder of its own, removed afterwards.
struct DataDir {
    DataDir() : path(std::filesystem::temp_directory_path() / ("level_bench-" + std::to_string(getpid()))) {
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
void SaveArmedTower(const GameData& data, const std::filesystem::path& file) {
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
std::vector<Wave> Crowd(int count) {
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

bool LevelOver(const Dunmarch::UIManager& screens) {
    for (const Dunmarch::Screens& s : screens.gameScreens)
        if ((s.name == ScreenName::WinScreen || s.name == ScreenName::GameOverScreen) && s.screenObject &&
            s.screenObject->activeSelf())
            return true;
    return false;
}

void BM_Level(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DataDir dir;
        engine::PlayerPrefs::Close(); // memory only
        engine::DataFolder::SetPath(dir.path);
        const std::shared_ptr<GameData> data = LoadGameDataAsset(nullptr);
        if (!data) {
            state.SkipWithError("GameData.json cannot be read");
            return;
        }
        PlayerDataPrefs::SetIsTutorialComplete(true);
        PlayerDataPrefs::SetIsStoryComplete(true);
        PlayerDataPrefs::SetIsSaveDataFirstTime(true);
        PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(true);
        PlayerDataPrefs::SetCurrentLevel(5);
        PlayerDataPrefs::SetPlayerBuildCount(6);
        PlayerDataPrefs::SetLastLoadedSceneName("Environment1");
        SaveArmedTower(*data, dir.path / "Building.json");

        engine::World world;
        world.Seed(1);
        content::RegisterScenes(world);
        Dunmarch::UIManager::isGameStartFromStart = false;
        Dunmarch::UIManager::isRestartGame = false;
        world.LoadSceneNow("Environment1");
        for (int i = 0; i < 600; ++i) {
            world.Frame(kFrame);
            if (BuildingManager::instance && BuildingManager::instance->isTowerRestored()) break;
        }
        BuildingManager* tower = BuildingManager::instance.get();
        Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get();
        EnemyManager* waves = tower ? tower->currentLevelEnemyManager.get() : nullptr;
        if (!waves || !screens || tower->buildingsList.size() != 6) {
            state.SkipWithError("the level did not come up with its six buildings");
            return;
        }
        world.Frame(kFrame); // the buildings' first frame
        waves->waves = Crowd(count);
        screens->OnPlayBtnClick();

        engine::NavMesh& nav = world.Service<engine::NavMesh>();
        std::vector<double> frames, crowd, waits, navOwn, allFrames;
        size_t peakLiving = 0;
        const double start = world.time();
        const Clock::time_point wallStart = Clock::now();
        while (!LevelOver(*screens) && world.time() - start < kLevelCap) {
            const Clock::time_point t0 = Clock::now();
            world.Frame(kFrame);
            const double frame = Seconds(t0, Clock::now());
            allFrames.push_back(frame);
            const size_t living = waves->enemies.size();
            peakLiving = std::max(peakLiving, living);
            // "At this size": the field holds at least nine tenths of the crowd.
            if (10 * living >= 9 * static_cast<size_t>(count)) {
                frames.push_back(frame);
                crowd.push_back(nav.lastCrowdSeconds());
                waits.push_back(nav.lastWaitSeconds());
                navOwn.push_back(nav.lastUpdateSeconds() - nav.lastWaitSeconds());
            }
        }
        const double wall = Seconds(wallStart, Clock::now());
        const double simulated = world.time() - start;

        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double median = bench::Percentile(frames, 0.5), crowdMedian = bench::Percentile(crowd, 0.5);
        const double p99 = bench::Percentile(frames, 0.99), crowdP99 = bench::Percentile(crowd, 0.99);
        state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
        state.counters["level_s"] = simulated;
        state.counters["won"] = LevelOver(*screens) && screens->currentScreenName == ScreenName::WinScreen;
        state.counters["peak_living"] = static_cast<double>(peakLiving);
        state.counters["frames_at_size"] = static_cast<double>(frames.size());
        state.counters["frame_median_us"] = median * 1e6;
        state.counters["frame_p99_us"] = p99 * 1e6;
        state.counters["crowd_median_us"] = crowdMedian * 1e6;
        state.counters["crowd_p99_us"] = crowdP99 * 1e6;
        // The crowd steps on a worker while the game thread goes on; this is the game thread's wait for it.
        state.counters["wait_median_us"] = bench::Percentile(waits, 0.5) * 1e6;
        // What the navigation update itself costs the game thread: reading the step, steering, starting.
        state.counters["nav_game_thread_median_us"] = bench::Percentile(navOwn, 0.5) * 1e6;
        state.counters["ratio_median"] = crowdMedian > 0 ? median / crowdMedian : 0;
        state.counters["level_frame_median_us"] = bench::Percentile(allFrames, 0.5) * 1e6;
        state.counters["level_frame_p99_us"] = bench::Percentile(allFrames, 0.99) * 1e6;
        // Kilobytes on Linux; the sizes run smallest first, so each figure is that run's own peak.
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.SetIterationTime(wall);
    }
}
// One full level per size: a second run would only repeat the same deterministic level.
BENCHMARK(BM_Level)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

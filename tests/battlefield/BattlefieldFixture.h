#pragma once
// A battlefield in a test world: a memory-only settings store, a fresh data folder for "/Building.json",
// the shared game data, and stand-ins for the three environment scenes. Each holds a tower manager as the
// editor sets it up (the building template, ground slot (0, 0.5, 0), slot spacing 2.3, band lengths
// 10/10/10, one inactive wave set per level index) and, when asked, a screen manager with a Play button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/EnemyManager.h"
#include "Script/GameData.h"
#include "Script/HealthController.h"
#include "Script/UIManager.h"
#include "content/BuildingTemplate.h"
#include "content/GameDataReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace battlefield_testing {

class BattlefieldTest : public testing_support::WorldTest {
protected:
    /// Frames of 10 ms land on the tower's timings (0.25 s, 0.2 s, 0.6 s ...) within the engine's tolerance.
    static constexpr double kStep = 0.01;

    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::Close(); // memory only, first start
        engine::DataFolder::SetPath(dataDir.path());
        BuildingManager::instance = nullptr;
        Dunmarch::UIManager::instance = nullptr;
        gameData = LoadGameDataAsset(nullptr);
        ASSERT_NE(gameData, nullptr);
        for (const char* name : {"Environment1", "Environment2", "Environment3"})
            world->RegisterScene(name, world->sceneCountInBuildSettings() + 1,
                                 [this] { BuildEnvironment(); });
    }

    void TearDown() override {
        WorldTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    /// Loads an environment now (outside a frame): the manager has woken and been enabled, and its first
    /// frame comes with the next step.
    BuildingManager* LoadEnvironment(const std::string& name = "Environment1") {
        EXPECT_TRUE(world->LoadSceneNow(name));
        return manager();
    }

    static BuildingManager* manager() { return BuildingManager::instance.get(); }

    /// Steps 10 ms frames until game time reaches `seconds`.
    void RunUntil(double seconds) {
        while (world->time() + 1e-7 < seconds) world->Frame(kStep);
    }
    void Run(double seconds) { RunUntil(world->time() + seconds); }

    std::filesystem::path layoutPath() const { return dataDir / "Building.json"; }
    void WriteLayout(const std::string& text) const {
        ASSERT_TRUE(engine::Files::WriteAllText(layoutPath(), text));
    }
    std::string ReadLayout() const {
        std::string text;
        engine::Files::ReadAllText(layoutPath(), text);
        return text;
    }
    /// Names of the files in the data folder that start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// The standing building named `name`, or null.
    static Building* BuildingNamed(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<Building>() : nullptr;
    }

    /// A saved storey with the health and level price its gun table gives (gun 6: none, the template's).
    BuildUIData Record(int buildIndex, int gun, int gunLevel = 0, int step = 0, int level = 1,
                       int booked = 0) const {
        BuildUIData r;
        r.buildIndex = buildIndex;
        r.buildLevel = level;
        r.isContainGun = gun != 6;
        r.gunIndex = gun;
        r.gunLevel = gunLevel;
        r.gunUpgradeValue = step;
        r.totalCoinSpend = booked;
        const std::vector<buildingData>& rows =
            gun != 6 ? gameData->weapons[gun].buildData : gameData->buildData;
        r.hpValue = rows[std::min(level, 4) - 1].health;
        r.upgradeValue = rows[std::min(level, 4) - 1].upgradeCost;
        return r;
    }

    static int ErrorLines() {
        return static_cast<int>(
            std::count_if(engine::Debug::Lines().begin(), engine::Debug::Lines().end(),
                          [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; }));
    }
    /// Log lines that contain `fragment`.
    static int LinesWith(const std::string& fragment) {
        return static_cast<int>(std::count_if(
            engine::Debug::Lines().begin(), engine::Debug::Lines().end(),
            [&](const engine::LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
    }
    /// Error lines of the tower manager: its own, and the engine's when one of its calls failed.
    static int ManagerErrorLines() {
        return static_cast<int>(std::count_if(
            engine::Debug::Lines().begin(), engine::Debug::Lines().end(), [](const engine::LogLine& l) {
                return l.level == engine::LogLevel::Error &&
                       (l.text.find("BuildingManager") != std::string::npos ||
                        l.text.find("tower layout") != std::string::npos);
            }));
    }

    // What the next environment load builds.
    int levelListSize = 100;
    bool withScreenManager = false;
    std::vector<int> editorGunNumbers;

    testing_support::TempDir dataDir;
    std::shared_ptr<GameData> gameData;
    engine::Ref<engine::GameObject> playBtn;

private:
    void BuildEnvironment() {
        engine::GameObject* templ = content::BuildBuildingTemplate(gameData);
        if (!templ) ADD_FAILURE() << "no building template";
        engine::GameObject* object = engine::GameObject::Create("BuildingManager");
        object->SetActive(false); // the editor's values are in place before it wakes
        auto* m = object->AddComponent<BuildingManager>();
        m->buildingPrefab = templ;
        m->spawnPoint = {0, 0.5f, 0};
        m->spawnOffcet = {0, 2.3f, 0};
        m->firstSceneLevelNo = m->secondSceneLevelNo = m->thirdSceneLevelNo = 10;
        m->unlockGunNumber = editorGunNumbers;
        for (int i = 0; i < levelListSize; ++i) {
            engine::GameObject* level = engine::GameObject::Create("Level" + std::to_string(i));
            level->SetActive(false);
            m->levelList.emplace_back(level->AddComponent<EnemyManager>());
        }
        object->SetActive(true);

        if (withScreenManager) {
            engine::GameObject* button = engine::GameObject::Create("PlayBtn");
            button->SetTag("PlayBtn");
            playBtn = button;
            // Switched off, so its own first frame (splash, home screen, restore) stays out of these tests;
            // the tower calls it as a service.
            engine::GameObject* screens = engine::GameObject::Create("UIManager");
            screens->SetActive(false);
            auto* ui = screens->AddComponent<Dunmarch::UIManager>();
            ui->playBtn = button;
            ui->SetEnabled(false);
            screens->SetActive(true);
            Dunmarch::UIManager::instance = ui;
        }
    }
};

} // namespace battlefield_testing

// The tower manager: the level's wave set and environment at start-up, the environment reset, the spawn
// (heights, index, name, the first building's drop from the sky), the slot lookups, the drag step, and
// buildings leaving the tower by sale or destruction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "BattlefieldFixture.h"
#include "Script/Actions.h"
#include "Script/PlayerDataPrefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using battlefield_testing::BattlefieldTest;
using engine::GameObject;

namespace {

// What the hub tells the buildings, as the tests see it.
std::vector<bool> removeButtonStates;
// Plain functions can't reach the fixture, so the recorders write to vectors at namespace scope,
// which keep their contents from one test to the next until SetUp clears them.
void RecordRemoveButton(bool active) { removeButtonStates.push_back(active); }

// One announcement from a drag: `y` is the slot the building has come to, `actualPos` the slot it
// was picked up from, and `obj` the building being dragged.
struct Swap {
    float y, actualPos;
    GameObject* obj;
};
std::vector<Swap> swaps;
void RecordSwap(float y, float actualPos, GameObject* obj) { swaps.push_back({y, actualPos, obj}); }

// Attaches the two recorders to the global actions for the length of one test and builds towers
// through the real spawn path, so the tests can compare what was announced with where the
// buildings stand.
class TowerManagerTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        // Clear before subscribing: entries left by an earlier test would otherwise count towards
        // the exact sizes and sequences checked here.
        removeButtonStates.clear();
        swaps.clear();
        Actions::BuildRemoveBtnAction.Subscribe(&RecordRemoveButton);
        Actions::OnSwapBuildPosition.Subscribe(&RecordSwap);
    }
    void TearDown() override {
        // The actions outlive the fixture, so the recorders must be taken off again. Doing it
        // before the base TearDown also keeps anything announced while the world is dismantled out
        // of the vectors.
        Actions::BuildRemoveBtnAction.Unsubscribe(&RecordRemoveButton);
        Actions::OnSwapBuildPosition.Unsubscribe(&RecordSwap);
        BattlefieldTest::TearDown();
    }

    /// A tower of `n` new buildings, each spawned after the previous one has settled.
    std::vector<Building*> BuildTower(int n) {
        // The wait of 0.3 s outlasts the 0.25 s a building takes to change slot. Without it the
        // next spawn would start while the tower is still moving, and the heights the tests rely
        // on would not be settled.
        for (int i = 0; i < n; ++i) {
            manager()->SpawnBuilding(true, 0, true, false);
            Run(0.3);
        }
        // The result is a snapshot in list order, top building first, because each new building
        // joins at the ground. It keeps that order when the manager's own list later shrinks, so
        // tests can still name a building by its old place.
        std::vector<Building*> tower;
        for (const auto& b : manager()->buildingsList) tower.push_back(b.get());
        return tower;
    }

    static float Y(const Building* b) { return b->transform()->position().y; }
    /// Slot k above the ground, computed as the tower computes it.
    static float Slot(int k) { return 2.3f * static_cast<float>(k) + 0.5f; }
};

// Scenes repeat every 30 levels in bands of ten, while the index shifts by a fixed amount per
// band. Levels 11 to 20 subtract 10 (11 gives 1), 21 to 30 use the level itself, 31 to 40 add 10
// (31 gives 41), 41 to 50 add 20, and level 51 adds 30 to give 81.
TEST_F(TowerManagerTest, LevelPicksItsWaveSetAndEnvironment) {
    struct Row {
        int level, index;
        const char* scene;
    };
    // Band lengths 10, 10, 10; the first four rule rows add S and T, as the scenes' wave lists expect.
    const Row rows[] = {
        {0, 0, "Environment1"},   {10, 10, "Environment1"}, {11, 1, "Environment2"},
        {20, 10, "Environment2"}, {21, 21, "Environment3"}, {30, 30, "Environment3"},
        {31, 41, "Environment1"}, {40, 50, "Environment1"}, {41, 61, "Environment2"},
        {50, 70, "Environment2"}, {51, 81, "Environment3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        PlayerDataPrefs::SetCurrentLevel(row.level);
        LoadEnvironment("Environment1");
        world->Frame(kStep); // first frame; a wrong environment is left at its end
        world->Frame(kStep); // the right environment's manager runs its first frame
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, row.scene);
        // Fetch the manager only now: for rows that belong to another scene, the one
        // LoadEnvironment created went away with Environment1.
        BuildingManager* m = manager();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->currentLevel, row.index);
        ASSERT_TRUE(m->currentLevelEnemyManager);
        EXPECT_EQ(m->currentLevelEnemyManager.get(), m->levelList[row.index].get());
        EXPECT_TRUE(m->levelList[row.index]->gameObject()->activeSelf());
        // The neighbouring wave set must stay off, which catches an index that is wrong by one.
        // The list therefore needs an entry beyond the highest index tested: row 81 reads entry
        // 82.
        EXPECT_FALSE(m->levelList[row.index + 1]->gameObject()->activeSelf());
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    }
    EXPECT_EQ(ManagerErrorLines(), 0);
}

TEST_F(TowerManagerTest, NewEnvironmentStartsTheTowerAnewHalfASecondIn) {
    struct Row {
        const char* lastScene;
        bool reset;
    };
    // Level 11 plays in Environment2. A last scene of Environment1 means the player has just moved
    // on, so the tower is reset; a last scene of Environment2 means a return to the same place, so
    // everything is kept.
    for (const Row row : {Row{"Environment1", true}, Row{"Environment2", false}}) {
        SCOPED_TRACE(row.lastScene);
        PlayerDataPrefs::SetLastLoadedSceneName(row.lastScene);
        PlayerDataPrefs::SetCurrentLevel(11); // played in Environment2
        // Each value differs from what the reset writes, so a kept value and a reset one can't be
        // confused. Coins and level are set as well because they must survive in both rows.
        PlayerDataPrefs::SetEnergyFillRate(0.3f);
        PlayerDataPrefs::SetEnergyFillLevel(4);
        PlayerDataPrefs::SetPlayerBuildCount(3);
        PlayerDataPrefs::SetIsLavaOn(true);
        PlayerDataPrefs::SetIsSandOn(true);
        PlayerDataPrefs::SetIsSpikeOn(true);
        PlayerDataPrefs::SetIsWallOn(true);
        PlayerDataPrefs::SetPlayerCoin(5000);
        WriteLayout(R"({"buildUIDataList":[]})");

        LoadEnvironment("Environment1");
        world->Frame(kStep);
        world->Frame(kStep);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Environment2");
        // The half second counts from the first frame of Environment2's manager, not from the load
        // of Environment1, so the clock is read after both frames.
        const double started = world->time();
        // Stopping one step short proves that the layout and preferences are still untouched just
        // before the deadline; the next RunUntil crosses it.
        RunUntil(started + 0.5 - kStep);
        EXPECT_TRUE(engine::Files::Exists(layoutPath()));
        EXPECT_FLOAT_EQ(PlayerDataPrefs::EnergyFillRate(), 0.3f);

        RunUntil(started + 0.5);
        EXPECT_EQ(engine::Files::Exists(layoutPath()), !row.reset);
        EXPECT_FLOAT_EQ(PlayerDataPrefs::EnergyFillRate(), row.reset ? 0.05f : 0.3f);
        EXPECT_EQ(PlayerDataPrefs::EnergyFillLevel(), row.reset ? 0 : 4);
        EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), row.reset ? 0 : 3);
        EXPECT_EQ(PlayerDataPrefs::IsLavaOn(), !row.reset);
        EXPECT_EQ(PlayerDataPrefs::IsSandOn(), !row.reset);
        EXPECT_EQ(PlayerDataPrefs::IsSpikeOn(), !row.reset);
        EXPECT_EQ(PlayerDataPrefs::IsWallOn(), !row.reset);
        // The scene name is stored in both rows, so a later start in Environment2 compares equal
        // and leaves the tower alone.
        EXPECT_EQ(PlayerDataPrefs::LastLoadedSceneName(), "Environment2");
        EXPECT_EQ(PlayerDataPrefs::PlayerCoin(), 5000);
        EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 11);
    }
}

TEST_F(TowerManagerTest, LevelWithoutAWaveSetIsLoggedOnceAndTheStartGoesOn) {
    struct Row {
        int listSize, level;
    };
    // The two ways to miss the list: level 8 is past the end of a list of 5, and level -3 is below
    // its start even though the list has 100 entries.
    for (const Row row : {Row{5, 8}, Row{100, -3}}) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        levelListSize = row.listSize;
        PlayerDataPrefs::SetCurrentLevel(row.level);
        PlayerDataPrefs::SetLastLoadedSceneName("Environment1");
        LoadEnvironment("Environment1");
        // Cleared after loading but before the manager's first frame, so the counts below cover
        // only what the start-up itself logs.
        engine::Debug::Clear();
        // Running 0.6 s goes past the half-second environment check, so a message repeated at that
        // later stage would be counted too.
        Run(0.6);
        EXPECT_EQ(ManagerErrorLines(), 1);
        EXPECT_EQ(LinesWith("no wave set"), 1);
        EXPECT_FALSE(manager()->currentLevelEnemyManager);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Environment1");
        for (const auto& waveSet : manager()->levelList) EXPECT_FALSE(waveSet->gameObject()->activeSelf());
    }
}

// The slot goes to the first manager and a second one neither replaces it nor is destroyed. Once
// the holder is gone the slot reads as null, and the waiting duplicate does not step in; only a
// newly created manager claims it, as soon as it is added and before any frame runs.
TEST_F(TowerManagerTest, SecondManagerStaysAliveUnregisteredAndAStaleSlotIsTakenOver) {
    BuildingManager* first = LoadEnvironment();
    world->Frame(kStep);
    GameObject* duplicate = GameObject::Create("SecondBuildingManager");
    duplicate->AddComponent<BuildingManager>();
    world->Frame(kStep);
    EXPECT_EQ(manager(), first);
    EXPECT_NE(duplicate->GetComponent<BuildingManager>(), nullptr);

    engine::Destroy(first->gameObject());
    world->Frame(kStep);
    EXPECT_EQ(manager(), nullptr);
    auto* third = GameObject::Create("ThirdBuildingManager")->AddComponent<BuildingManager>();
    EXPECT_EQ(manager(), third);
}

TEST_F(TowerManagerTest, FourthBuildingJoinsAtTheGroundAndPushesTheTowerUp) {
    LoadEnvironment();
    world->Frame(kStep);
    const std::vector<Building*> three = BuildTower(3);
    ASSERT_EQ(three.size(), 3u);
    // One announcement arrives per spawn: false while a single building stands, true from the
    // second on, so the last building is never offered for removal.
    EXPECT_EQ(removeButtonStates, (std::vector<bool>{false, true, true}));

    // No frame runs between this spawn and the checks below, so they see the starting state: at
    // the ground slot and scaled to zero, before it grows.
    manager()->SpawnBuilding(true, 0, true, false);
    Building* fourth = manager()->buildingsList.back().get();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->gameObject()->name(), "Building4");
    EXPECT_EQ(fourth->buildData->buildIndex, 4);
    EXPECT_EQ(fourth->transform()->position(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(fourth->transform()->localScale(), glm::vec3(0));
    EXPECT_EQ(fourth->buildingType, BuildingType::None);

    // The push up lasts 0.25 s. At 0.24 s the top building is still short of 7.4, its new slot,
    // and the last 0.01 s must bring it there exactly.
    Run(0.24);
    EXPECT_LT(Y(three[0]), 2.3f * 3 + 0.5f);
    Run(0.01);
    EXPECT_FLOAT_EQ(Y(three[0]), 2.3f * 3 + 0.5f);
    EXPECT_FLOAT_EQ(Y(three[1]), 2.3f * 2 + 0.5f);
    EXPECT_FLOAT_EQ(Y(three[2]), 2.3f * 1 + 0.5f);
    EXPECT_FLOAT_EQ(Y(fourth), 0.5f);
    EXPECT_EQ(fourth->transform()->localScale(), manager()->buildingPrefab->transform()->localScale());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(three[i]->gameObject()->name(), "Building" + std::to_string(i + 1));

    // Slots are listed from the ground up, the reverse of buildingsList, which starts at the top.
    // The exact comparison of floats works because Slot repeats the tower's own arithmetic.
    EXPECT_EQ(manager()->buildingYPositions, (std::vector<float>{Slot(0), Slot(1), Slot(2), Slot(3)}));
    ASSERT_EQ(manager()->buildingUIData.size(), 4u);
    // Compares pointers, not contents: the layout and the building must share one record, or
    // changes made through one would not reach the other.
    EXPECT_EQ(manager()->buildingUIData[3], fourth->buildData);
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 4);
    EXPECT_FALSE(manager()->canWeStartPlayGame);
    EXPECT_EQ(removeButtonStates.back(), true);
}

TEST_F(TowerManagerTest, FirstBuildingOfTheTutorialDropsFromTheSky) {
    // The tutorial phase throws the layout away and starts one building, whatever the count was.
    for (const int countBefore : {1, 0}) {
        SCOPED_TRACE("PlayerBuildCount " + std::to_string(countBefore));
        PlayerDataPrefs::SetIsTutorialComplete(false);
        PlayerDataPrefs::SetIsStoryComplete(false);
        PlayerDataPrefs::SetPlayerBuildCount(countBefore);
        WriteLayout(
            R"({"buildUIDataList":[{"buildIndex":1,"upgradeValue":0,"hpValue":0,"buildLevel":1,)"
            R"("isContainGun":false,"gunIndex":6,"gunUpgradeValue":0,"gunLevel":0,"totalCoinSpend":0}]})");
        BuildingManager* m = LoadEnvironment();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // All times below count from here: the building appears at 0.6 s, falls from 20 to 0.5 for
        // 3 s, and lands at 3.6 s. Each change is checked one step before it is due and again when
        // it is.
        const double start = world->time();
        m->FetchGameData();

        RunUntil(start + 0.6 - kStep);
        EXPECT_TRUE(m->buildingsList.empty());
        EXPECT_TRUE(engine::Files::Exists(layoutPath()));
        RunUntil(start + 0.6);
        ASSERT_EQ(m->buildingsList.size(), 1u);
        Building* first = m->buildingsList[0].get();
        EXPECT_EQ(first->gameObject()->name(), "Building1");
        EXPECT_FLOAT_EQ(Y(first), 20);
        EXPECT_FALSE(engine::Files::Exists(layoutPath()));
        EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 1);
        EXPECT_TRUE(camera->orthographic());
        ASSERT_TRUE(first->buildData->buildingDataContainer);
        ASSERT_TRUE(first->buildingRocketParticle);
        ASSERT_TRUE(first->buildingSmokeParticle);
        EXPECT_FALSE(first->buildData->buildingDataContainer->activeSelf());
        EXPECT_TRUE(first->buildingRocketParticle->activeSelf());

        // At 3.0 s the fall is 2.4 s old, which is 0.8 of its length. Out-quart leaves 0.2 to the
        // fourth power, 0.0016, of the 19.5 drop, so the building should be about 0.03 above the
        // ground slot.
        RunUntil(start + 3.0);
        EXPECT_GT(Y(first), 0.5f);
        EXPECT_LT(Y(first), 0.6f); // out-quart: nearly there
        RunUntil(start + 3.6 - kStep);
        EXPECT_FALSE(first->buildData->buildingDataContainer->activeSelf());
        EXPECT_TRUE(first->buildingRocketParticle->activeSelf());
        // The story counts as complete only on landing, so quitting during the fall leaves it
        // unfinished.
        EXPECT_FALSE(PlayerDataPrefs::IsStoryComplete());

        RunUntil(start + 3.6);
        EXPECT_FLOAT_EQ(Y(first), 0.5f);
        EXPECT_FALSE(first->buildingRocketParticle->activeSelf());
        EXPECT_TRUE(first->buildingSmokeParticle->activeSelf());
        EXPECT_TRUE(first->buildData->buildingDataContainer->activeSelf());
        EXPECT_TRUE(PlayerDataPrefs::IsStoryComplete());

        // The raised spawn point stays for the rest of the scene.
        m->SpawnBuilding(true, 0, true, false);
        EXPECT_FLOAT_EQ(Y(m->buildingsList.back().get()), 20);
    }
}

TEST_F(TowerManagerTest, SlotLookups) {
    BuildingManager* m = LoadEnvironment();
    struct Nearest {
        std::vector<float> slots;
        float target, expected;
    };
    // A slot counts when it is at most 1.25 from the target, and -1 means that none does. For 4.2
    // the slot at 5.1 wins, being 0.9 away against 1.4 for the one at 2.8.
    const Nearest nearest[] = {
        {{1, 3}, 2, 3},        // a tie goes to the later slot of the list
        {{3, 1}, 2, 1},        // ... in list order, not by height
        {{0.5f}, 1.75f, 0.5f}, // exactly 1.25 away still counts
        {{0.5f}, 1.76f, -1},   // just beyond
        {{}, 0.5f, -1},        // no slots at all
        {{0.5f, 2.8f, 5.1f}, 4.2f, 5.1f},
        {{0.5f, 2.8f, 5.1f}, -0.7f, 0.5f},
    };
    for (const Nearest& row : nearest) {
        m->buildingYPositions = row.slots;
        EXPECT_EQ(m->FindNearestValue(row.target), row.expected) << "target " << row.target;
    }

    m->buildingYPositions = {0.5f, 2.8f, 5.1f};
    // Indexes count from the top, starting at 1, so with three slots the ground at 0.5 gives 3 and
    // 5.1 gives 1. A height that matches no slot gives the count plus one, here 4. Matching allows
    // for float rounding but not for 0.1.
    const std::pair<float, int> swapIndex[] = {
        {0.5f, 3}, {2.8f, 2}, {5.1f, 1}, {std::nextafter(2.8f, 3.0f), 2}, {7.4f, 4}, {2.9f, 4},
    };
    for (const auto& [pos, index] : swapIndex) EXPECT_EQ(m->FindSwapObjectIndex(pos), index) << "pos " << pos;
}

TEST_F(TowerManagerTest, DraggedBuildingFollowsThePointerAndAnnouncesEachNewSlotOnce) {
    engine::Screen::SetResolution(540, 960, false);
    BuildingManager* m = LoadEnvironment();
    world->Frame(kStep);
    const std::vector<Building*> tower = BuildTower(3);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10);

    // Camera at the origin looking down +z: the pointer's world point is (x, y, 0), and the building
    // stands at (y - 1.5) cos 23° once the view's tilt is taken out.
    auto pointerFor = [&](float height) {
        // Undoes the drag formula to find where the pointer must be for a wanted height: for 2.5
        // that is 2.5 / cos 23° + 1.5, about 4.22 in the world.
        const float worldY = height / std::cos(glm::radians(23.0f)) + 1.5f;
        const glm::vec3 screen = camera->WorldToScreenPoint(glm::vec3(0, worldY, 0));
        return glm::vec2(screen.x, screen.y);
    };
    engine::InputState& input = world->Service<engine::InputState>();
    GameObject* dragged = tower[2]->gameObject(); // the bottom one
    // Sets by hand the state a pick-up leaves behind: which building is held, that a drag is
    // running, and the slot it came from, which returns as `actualPos` in the announcement.
    m->dragBuildingReference = dragged;
    m->isStartDragging = true;
    m->SelectedBuildYPosition = 0.5f;

    input.QueuePointer(engine::PointerAction::Down, pointerFor(2.5f));
    world->Frame(kStep);
    EXPECT_NEAR(dragged->transform()->position().y, 2.5f, 1e-3f);
    EXPECT_EQ(dragged->transform()->position().z, 0);
    // Height 2.5 is 0.3 from the slot at 2.8, so that slot is announced. lastValue then remembers
    // it, which is what keeps the next frame at the same height quiet.
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0].y, Slot(1));
    EXPECT_EQ(swaps[0].actualPos, 0.5f);
    EXPECT_EQ(swaps[0].obj, dragged);
    EXPECT_EQ(m->lastValue, Slot(1));

    world->Frame(kStep); // same slot again: nothing new
    EXPECT_EQ(swaps.size(), 1u);

    input.QueuePointer(engine::PointerAction::Move, pointerFor(12.0f)); // far above every slot
    world->Frame(kStep);
    // The building follows the pointer even where there is no slot. The top slot, 5.1, is far more
    // than 1.25 below 12, so nothing is announced and lastValue keeps the last real slot.
    EXPECT_NEAR(dragged->transform()->position().y, 12.0f, 1e-3f);
    EXPECT_EQ(swaps.size(), 1u);
    EXPECT_EQ(m->lastValue, Slot(1));

    m->isStartDragging = false; // the drop: the manager lets go of the building
    // Height 5 lies next to the slot at 5.1, so a drag still running would both move the building
    // and announce a second swap.
    input.QueuePointer(engine::PointerAction::Move, pointerFor(5.0f));
    world->Frame(kStep);
    EXPECT_NEAR(dragged->transform()->position().y, 12.0f, 1e-3f);
    EXPECT_EQ(swaps.size(), 1u);
}

TEST_F(TowerManagerTest, SoldBuildingLeavesBothListsAndTheOnesAboveDropASlot) {
    BuildingManager* m = LoadEnvironment();
    world->Frame(kStep);
    const std::vector<Building*> tower = BuildTower(3); // heights 5.1, 2.8, 0.5
    // Copied before the sale, so the expected list can be built from the original records and
    // shows that the middle one went and the order held.
    const std::vector<std::shared_ptr<BuildingUIData>> records = m->buildingUIData;

    // A record the layout does not hold changes nothing.
    m->SellBuildingUsingCoin(std::make_shared<BuildingUIData>(), tower[1]);
    EXPECT_EQ(m->buildingUIData.size(), 3u);
    EXPECT_EQ(m->buildingsList.size(), 3u);

    m->SellBuildingUsingCoin(tower[1]->buildData, tower[1]);
    EXPECT_EQ(m->buildingUIData, (std::vector<std::shared_ptr<BuildingUIData>>{records[0], records[2]}));
    ASSERT_EQ(m->buildingsList.size(), 2u);
    EXPECT_EQ(m->buildingsList[0].get(), tower[0]);
    EXPECT_EQ(m->buildingsList[1].get(), tower[2]);
    // Lists and slots shrink at once, within the call; only the movement takes time. The top
    // building then slides from 5.1 to 2.8 while the bottom one stays.
    EXPECT_EQ(m->buildingYPositions, (std::vector<float>{Slot(0), Slot(1)}));
    Run(0.25);
    EXPECT_FLOAT_EQ(Y(tower[0]), 2.8f);
    EXPECT_FLOAT_EQ(Y(tower[2]), 0.5f);

    // A new building after the sale: the slots are those of the three standing, none repeated.
    m->SpawnBuilding(true, 0, true, false);
    EXPECT_EQ(m->buildingYPositions, (std::vector<float>{Slot(0), Slot(1), Slot(2)}));
    EXPECT_EQ(m->FindSwapObjectIndex(Slot(2)), 1);
    EXPECT_EQ(m->FindSwapObjectIndex(Slot(0)), 3);
}

TEST_F(TowerManagerTest, DestroyedBuildingsLeaveOnlyTheStandingListAndEnemiesAimAtTheBottom) {
    withScreenManager = true;
    BuildingManager* m = LoadEnvironment();
    world->Frame(kStep);
    EXPECT_EQ(m->GetTargetForEnemy(), nullptr);
    EXPECT_EQ(m->GetSecondTargetForEnemy(), nullptr);
    const std::vector<Building*> tower = BuildTower(3);
    // Enemies aim at the last entry of the list, the building on the ground, and the second target
    // is the one just above it. With fewer buildings than that, the lookups return null.
    EXPECT_EQ(m->GetTargetForEnemy(), tower[2]);
    EXPECT_EQ(m->GetSecondTargetForEnemy(), tower[1]);

    m->RemoveBuilding(tower[2], false);
    // Unlike a sale, destruction keeps the record and the build count; only the standing list and
    // its slots shrink.
    EXPECT_EQ(m->buildingUIData.size(), 3u); // back at the next scene load
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 3);
    EXPECT_EQ(m->buildingYPositions, (std::vector<float>{Slot(0), Slot(1)}));
    Run(0.25);
    EXPECT_FLOAT_EQ(Y(tower[0]), 2.8f);
    EXPECT_FLOAT_EQ(Y(tower[1]), 0.5f);
    EXPECT_EQ(m->GetTargetForEnemy(), tower[1]);
    EXPECT_EQ(m->GetSecondTargetForEnemy(), tower[0]);

    // A building no longer in the tower moves nothing.
    m->RemoveBuilding(tower[2], false);
    Run(0.25);
    EXPECT_FLOAT_EQ(Y(tower[0]), 2.8f);

    m->RemoveBuilding(tower[1], false);
    EXPECT_EQ(m->GetSecondTargetForEnemy(), nullptr);
    m->RemoveBuilding(tower[0], false); // the last one: the level is lost
    EXPECT_TRUE(m->buildingsList.empty());
    EXPECT_TRUE(m->buildingYPositions.empty());
    EXPECT_EQ(m->GetTargetForEnemy(), nullptr);
    EXPECT_EQ(ManagerErrorLines(), 0);
}

TEST_F(TowerManagerTest, BuildingKilledInTheFightFallsAndGivesItsEnemyBack) {
    withScreenManager = true;
    BuildingManager* m = LoadEnvironment();
    world->Frame(kStep);
    EnemyManager* level = m->currentLevelEnemyManager.get();
    ASSERT_NE(level, nullptr);
    const std::vector<Building*> tower = BuildTower(2);
    // Refs turn false when their object is destroyed, which a raw pointer can't show; the check
    // after the run depends on that.
    const engine::Ref<Building> top(tower[0]), bottom(tower[1]);
    GameObject* enemy = GameObject::Create("Enemy");
    // The bottom building holds this enemy as its target, so its death must put the enemy back on
    // the level's list for others to take.
    bottom->targetEnemy = enemy;

    bottom->healthController->TakeDamage(1e6f, false, true);
    EXPECT_TRUE(bottom->healthBar->activeSelf()) << "a hit shows the bar";
    // No frame has run since the fatal hit, so the building still exists and can be hit again. The
    // enemy must not be listed twice, nor the building above removed.
    bottom->healthController->TakeDamage(1, false, true); // repeats the death event
    ASSERT_EQ(level->enemiesList.size(), 1u) << "given back once";
    EXPECT_EQ(level->enemiesList[0].get(), enemy);
    ASSERT_EQ(m->buildingsList.size(), 1u);
    EXPECT_EQ(m->buildingUIData.size(), 2u) << "its record stays for the next scene load";
    Run(0.3);
    EXPECT_FALSE(bottom) << "destroyed at once";
    // The survivor moves from 2.8 down to the ground slot, and the 0.3 s run covers the 0.25 s
    // this takes.
    EXPECT_FLOAT_EQ(Y(top.get()), Slot(0));
    EXPECT_EQ(m->GetTargetForEnemy(), top.get());

    top->healthController->TakeDamage(1e6f, false, true);
    EXPECT_TRUE(m->buildingsList.empty());
    // Both buildings have fallen, yet the count is still 2, in line with the records that stay for
    // the next load.
    EXPECT_EQ(PlayerDataPrefs::PlayerBuildCount(), 2);
}

} // namespace

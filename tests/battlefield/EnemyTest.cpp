// The enemy: the range and walk tests, the attack relay (buildings and the wall), the defences it meets,
// its death (rewards, lists, head, fade), the nine templates and the reader of their stats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "Script/Actions.h"
#include "Script/AutoDestroy.h"
#include "Script/Building.h"
#include "Script/BuildingManager.h"
#include "Script/BulletHole.h"
#include "Script/DefenceData.h"
#include "Script/EnemyAttack.h"
#include "Script/EnemyBullet.h"
#include "Script/EnemyController.h"
#include "Script/EnemyManager.h"
#include "Script/HealthController.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/ThrowHeadObject.h"
#include "Script/UIManager.h"
#include "Script/Wall.h"
#include "content/EnemyDataReader.h"
#include "content/EnemyTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/MeshAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;

class EnemyTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::Close(); // memory only
        BuildingManager::instance = nullptr;
        Dunmarch::UIManager::instance = nullptr;
        tower = Dormant<BuildingManager>("BuildingManager");
        BuildingManager::instance = tower;
        data = LoadEnemyDataAsset(nullptr);
        ASSERT_NE(data, nullptr);
        templates = content::BuildEnemyTemplates(*data);
    }
    void TearDown() override {
        BuildingManager::instance = nullptr;
        Dunmarch::UIManager::instance = nullptr;
        WorldTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    /// A component whose own lifecycle stays out of the test: it is there to be called.
    template <class T> static T* Dormant(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        T* component = object->AddComponent<T>();
        component->SetEnabled(false);
        object->SetActive(true);
        return component;
    }

    /// A storey standing at `position`, put under the ones already there (the last entry is the bottom).
    Building* AddBuilding(glm::vec3 position, float health = 200) {
        GameObject* object = GameObject::Create("Building" + std::to_string(tower->buildingsList.size() + 1));
        object->SetTag("Building");
        object->transform()->SetPosition(position);
        object->SetActive(false);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, 0.6f, 0}); // the storey stands on its slot, 0.5 below its origin
        box->SetSize({3, 2.2f, 3});
        auto* h = object->AddComponent<HealthController>();
        h->isBuilding = true;
        h->Init(object->name(), health);
        auto* b = object->AddComponent<Building>();
        b->healthController = h;
        b->SetEnabled(false);
        object->SetActive(true);
        tower->buildingsList.emplace_back(b);
        return b;
    }

    static std::shared_ptr<DefenceData> Table(DefenceType type, std::vector<float> values) {
        auto table = std::make_shared<DefenceData>();
        table->type = type;
        for (size_t level = 0; level < values.size(); ++level)
            table->data.push_back({static_cast<int>(level), values[level], "", 0, 0});
        return table;
    }

    /// A screen manager with one bought level of every defence: sand divides speed by 2, a lava tick takes
    /// 0.25, a spike hit 3, the wall has 40; level 2 of each is far stronger.
    Dunmarch::UIManager* AddScreenManager() {
        auto* screens = Dormant<Dunmarch::UIManager>("UIManager");
        Dunmarch::UIManager::instance = screens;
        screens->sandData = Table(DefenceType::Sand, {1, 2, 4});
        screens->lavaData = Table(DefenceType::Lava, {0, 0.25f, 5});
        screens->spikeData = Table(DefenceType::Spike, {0, 3, 30});
        screens->wallData = Table(DefenceType::Wall, {0, 40, 400});
        PlayerDataPrefs::SetSandLevel(1);
        PlayerDataPrefs::SetLavaLevel(1);
        PlayerDataPrefs::SetSpikeLevel(1);
        PlayerDataPrefs::SetWallLevel(1);
        return screens;
    }

    /// An enemy of `kind` placed at `position`; its first frame comes with the next step.
    EnemyController* Spawn(EnemyType kind, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject* enemy = engine::Instantiate(templates.For(kind), position, rotation);
        EXPECT_NE(enemy, nullptr);
        return enemy ? enemy->GetComponent<EnemyController>() : nullptr;
    }

    /// A collider tagged `tag` (a defence the enemy may touch).
    static engine::Collider* Touchable(const std::string& tag, glm::vec3 position = {-30, 0, -30}) {
        GameObject* object = GameObject::Create(tag);
        object->SetTag(tag);
        object->transform()->SetPosition(position);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return box;
    }

    static EnemyAttack* RelayOf(EnemyController* enemy) {
        return enemy->gameObject()->GetComponentInChildren<EnemyAttack>(true);
    }

    void Step() { world->Frame(kFrame); }
    void RunFor(double seconds) {
        const double end = world->time() + seconds;
        while (world->time() + 1e-9 < end) world->Frame(kFrame);
    }

    static int LinesWith(const std::string& fragment) {
        return static_cast<int>(std::count_if(
            engine::Debug::Lines().begin(), engine::Debug::Lines().end(),
            [&](const engine::LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
    }

    static void Kill(EnemyController* enemy, bool isChakri) {
        enemy->healthController->Init(enemy->uId, 0);
        Actions::OnDeath.Raise(enemy->uId, isChakri);
    }

    const EnemyKindData& Stats(EnemyType kind) const { return data->kinds[static_cast<size_t>(kind)]; }

    BuildingManager* tower = nullptr;
    std::shared_ptr<const EnemyData> data;
    content::EnemyTemplates templates;
};

// --- Range and walk -------------------------------------------------------------------------------

TEST_F(EnemyTest, TheBottomBuildingIsInRangeOnlyStrictlyInsideTheRangeAcrossTheGround) {
    struct Case {
        glm::vec3 enemy;
        bool inRange;
    };
    // The bottom building stands at (0, 0.5, 0); the range is 5.
    const Case cases[] = {
        {{3, 0, 4}, false},      // exactly 5 across the ground
        {{3, 0, 3.99f}, true},   // just inside
        {{0, 40, 4.99f}, true},  // far above: height does not count
        {{4.99f, -30, 0}, true}, // far below
        {{0, 0.5f, 5.01f}, false},
    };
    AddBuilding({0, 2.8f, 0}); // a storey above, at the same spot across the ground
    Building* bottom = AddBuilding({0, 0.5f, 0});
    for (const Case& c : cases) {
        EnemyController* enemy = Spawn(EnemyType::Type1, c.enemy);
        enemy->properties.range = 5;
        Step();
        EXPECT_EQ(enemy->IsTargetInRange(), c.inRange) << c.enemy.x << "," << c.enemy.y << "," << c.enemy.z;
        EXPECT_EQ(enemy->target.get(), bottom);
    }

    tower->buildingsList.clear();
    EnemyController* alone = Spawn(EnemyType::Type1, {1, 0, 0});
    alone->properties.range = 5;
    Step();
    EXPECT_FALSE(alone->IsTargetInRange());
    EXPECT_EQ(alone->target.get(), nullptr);
}

TEST_F(EnemyTest, TheWalkStopsAShooterAtFourAndAHalfAndAMeleeEnemyOnlyInsideTwo) {
    struct Case {
        EnemyType kind;
        float distance;
        float range;
        bool stopped;
    };
    const Case cases[] = {
        {EnemyType::Type3, 4.5f, 4.5f, true},  // shooter, exactly 4.5
        {EnemyType::Type3, 4.5f, 9, true},     //
        {EnemyType::Type3, 4.75f, 9, false},   // near, but not that near
        {EnemyType::Type1, 2.0f, 2.0f, false}, // melee, exactly 2.0
        {EnemyType::Type1, 1.75f, 2.0f, true}, //
        {EnemyType::Type1, 3, 2.5f, false},    // beyond the range: it walks on
    };
    Building* bottom = AddBuilding({0, 0, 0});
    for (const Case& c : cases) {
        EnemyController* enemy = Spawn(c.kind, {c.distance, 0, 0});
        enemy->properties.range = c.range;
        enemy->target = bottom;
        enemy->WalkToTarget();
        EXPECT_EQ(enemy->agent->isStopped(), c.stopped)
            << static_cast<int>(c.kind) << " at " << c.distance << " with range " << c.range;
    }
}

TEST_F(EnemyTest, WhenTheBottomBuildingFallsTheNextAttackGoesToTheNewBottom) {
    Building* top = AddBuilding({0, 2.8f, 0});
    Building* bottom = AddBuilding({0, 0.5f, 0});
    EnemyController* enemy = Spawn(EnemyType::Type1, {2, 0, 0});
    const float damage = enemy->properties.damage;
    Step();
    enemy->Attack();
    EXPECT_EQ(enemy->target.get(), bottom);
    EXPECT_FLOAT_EQ(bottom->healthController->health, 200 - damage);

    // The bottom storey is gone and the one above drops into its slot.
    tower->buildingsList.pop_back();
    engine::Destroy(bottom->gameObject());
    top->transform()->SetPosition({0, 0.5f, 0});
    Step();
    enemy->Attack();
    EXPECT_EQ(enemy->target.get(), top);
    EXPECT_FLOAT_EQ(top->healthController->health, 200 - damage);

    // No building left: the attack event only idles.
    tower->buildingsList.clear();
    enemy->Attack();
    EXPECT_TRUE(enemy->animator->GetBool("isIdel"));
    EXPECT_FALSE(enemy->animator->GetBool("isAttack"));
}

TEST_F(EnemyTest, AttackEventsOfBothModelKindsHitTheBuildingOncePerPass) {
    // Type1 is posed by an animation controller, Type2 by a mesh-animation player.
    for (EnemyType kind : {EnemyType::Type1, EnemyType::Type2}) {
        tower->buildingsList.clear();
        Building* bottom = AddBuilding({0, 0.5f, 40.0f * static_cast<float>(kind)});
        EnemyController* enemy = Spawn(kind, bottom->transform()->position() + glm::vec3(2, -0.5f, 0));
        const float pass = Stats(kind).attackSeconds;
        RunFor(2.5 * pass);
        EXPECT_FLOAT_EQ(bottom->healthController->health, 200 - 2 * enemy->properties.damage)
            << "kind " << static_cast<int>(kind);
    }
}

TEST_F(EnemyTest, SpawnedFarOffAnEnemyWalksOverTheMeshIntoRangeAndWearsTheBuildingDown) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    ground->AddComponent<engine::NavMeshSource>();
    // A controller-animated melee kind, a mesh-animated one and a shooter.
    for (EnemyType kind : {EnemyType::Type1, EnemyType::Type2, EnemyType::Type3}) {
        tower->buildingsList.clear();
        Building* bottom = AddBuilding({0, 0.5f, 0});
        EnemyController* enemy = Spawn(kind, {0, 0, 20});
        const double start = world->time();
        while (bottom->healthController->health >= 200 && world->time() < start + 30) Step();
        SCOPED_TRACE(enemy->gameObject()->name());
        EXPECT_LT(bottom->healthController->health, 200);
        const glm::vec3 offset = enemy->transform()->position() - bottom->transform()->position();
        const float across = glm::length(glm::vec2(offset.x, offset.z));
        EXPECT_LT(across, enemy->properties.range);
        EXPECT_GT(across, 1.0f);
        engine::Destroy(enemy->gameObject());
        engine::Destroy(bottom->gameObject());
        Step();
    }
}

// --- Shooting -------------------------------------------------------------------------------------

TEST_F(EnemyTest, AShotSwitchesOnTheFirstFreeBulletAimedAtTheBuildingAndSlightlyLow) {
    Building* bottom = AddBuilding({0, 0.5f, 0});
    EnemyController* enemy = Spawn(EnemyType::Type3, {6, 0, 0});
    Step();
    const int pool = Stats(EnemyType::Type3).bulletPoolSize;
    ASSERT_EQ(static_cast<int>(enemy->bulletPool.size()), pool);
    for (const auto& bullet : enemy->bulletPool) {
        EXPECT_FALSE(bullet->activeSelf());
        EXPECT_EQ(bullet->transform()->parent(), enemy->transform());
    }

    glm::vec3 aim = glm::normalize(bottom->transform()->position() - enemy->transform()->position());
    aim.y -= 0.0075f;
    const glm::vec3 muzzle = enemy->bulletSpawnPosition->transform()->position();
    for (int shot = 0; shot < pool + 1; ++shot) enemy->Attack();
    for (int i = 0; i < pool; ++i) {
        GameObject* bullet = enemy->bulletPool[static_cast<size_t>(i)].get();
        EXPECT_TRUE(bullet->activeSelf()) << i;
        auto* shot = bullet->GetComponent<EnemyBullet>();
        EXPECT_NEAR(glm::distance(shot->direction, aim), 0, 1e-6f);
        EXPECT_FLOAT_EQ(shot->damage, enemy->properties.damage);
        EXPECT_NEAR(glm::distance(bullet->transform()->position(), muzzle), 0, 1e-5f);
    }
    EXPECT_TRUE(enemy->animator->GetBool("isAttack"));

    // A landed bullet is free again and is the one the next shot takes.
    enemy->bulletPool[1]->SetActive(false);
    enemy->Attack();
    EXPECT_TRUE(enemy->bulletPool[1]->activeSelf());
}

TEST_F(EnemyTest, AShooterGrownFromNothingKeepsItsPooledBulletsInPlace) {
    Building* bottom = AddBuilding({0, 0.5f, 0});
    // Facing the tower, as it stands once it has walked there.
    EnemyController* enemy = Spawn(EnemyType::Boss2, {8, 0, 0}, engine::Transform::LookRotation({-1, 0, 0}));
    // As the wave scheduler spawns: from no size at all to the template's.
    const glm::vec3 full = enemy->transform()->localScale();
    enemy->transform()->SetLocalScale(glm::vec3(0));
    Step(); // its first frame makes the pool while it has no size
    engine::Tween::Scale(*enemy->transform(), full, 0.25);
    for (const auto& bullet : enemy->bulletPool) {
        const glm::vec3 p = bullet->transform()->localPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    RunFor(2 * Stats(EnemyType::Boss2).attackSeconds);
    EXPECT_LT(bottom->healthController->health, 200) << "its shots still land";
}

TEST_F(EnemyTest, AShooterInRangeWearsTheBuildingDownWithItsBullets) {
    Building* bottom = AddBuilding({0, 0.5f, 0});
    EnemyController* enemy = Spawn(EnemyType::Type3, {6, 0, 0});
    RunFor(3 * Stats(EnemyType::Type3).attackSeconds);
    const float lost = 200 - bottom->healthController->health;
    EXPECT_GE(lost, 2 * enemy->properties.damage);
    EXPECT_FLOAT_EQ(std::fmod(lost, enemy->properties.damage), 0);
    EXPECT_NE(GameObject::Find("BulletHole"), nullptr);
}

// --- Defences -------------------------------------------------------------------------------------

TEST_F(EnemyTest, SandSlowsFromTheBaseSpeedSoContactsDoNotStack) {
    AddScreenManager();
    EnemyController* enemy = Spawn(EnemyType::Type1, {10, 0, 10});
    enemy->properties.speed = 3;
    Step();
    engine::Collider* sand = Touchable("Sand");
    enemy->OnTriggerEnter(sand);
    enemy->OnTriggerEnter(sand);
    EXPECT_FLOAT_EQ(enemy->agent->speed(), 1.5f);
    enemy->OnTriggerExit(sand); // leaving gives nothing back
    EXPECT_FLOAT_EQ(enemy->agent->speed(), 1.5f);
    PlayerDataPrefs::SetSandLevel(2); // a stronger sand: again from the base speed
    enemy->OnTriggerEnter(sand);
    EXPECT_FLOAT_EQ(enemy->agent->speed(), 0.75f);

    // Without a screen manager there is no bought sand to read.
    Dunmarch::UIManager::instance = nullptr;
    EnemyController* other = Spawn(EnemyType::Type1, {-10, 0, 10});
    Step();
    other->OnTriggerEnter(sand);
    EXPECT_FLOAT_EQ(other->agent->speed(), other->properties.speed);
}

TEST_F(EnemyTest, EverySpikeContactIsOneHit) {
    AddScreenManager();
    EnemyController* enemy = Spawn(EnemyType::Type4, {10, 0, 10});
    Step();
    const float full = enemy->properties.health;
    engine::Collider* spike = Touchable("Spike");
    enemy->OnTriggerEnter(spike);
    EXPECT_FLOAT_EQ(enemy->healthController->health, full - 3);
    enemy->OnTriggerEnter(spike); // the spikes came down again
    EXPECT_FLOAT_EQ(enemy->healthController->health, full - 6);
    RunFor(1);
    EXPECT_FLOAT_EQ(enemy->healthController->health, full - 6);
}

TEST_F(EnemyTest, LavaRunsOneRoutinePerLifeAndADeadEnemyPaysOnce) {
    Dunmarch::UIManager* screens = AddScreenManager();
    EnemyController* enemy = Spawn(EnemyType::Type1, {10, 0, 10});
    enemy->properties.health = 1;
    Step();
    const engine::Ref<GameObject> object(enemy->gameObject());
    engine::Collider* lava = Touchable("Lava");

    const double contact = world->time();
    enemy->OnTriggerEnter(lava); // the first tick falls at the contact
    EXPECT_FLOAT_EQ(enemy->healthController->health, 0.75f);
    EXPECT_TRUE(enemy->isLavaCoroutineOn);
    RunFor(0.1);
    PlayerDataPrefs::SetLavaLevel(2); // read once, at the first contact
    enemy->OnTriggerEnter(lava);      // no second routine
    EXPECT_FLOAT_EQ(enemy->healthController->health, 0.75f);
    RunFor(0.15);
    EXPECT_FLOAT_EQ(enemy->healthController->health, 0.5f);

    while (!enemy->isDie && world->time() < 5) Step();
    ASSERT_TRUE(enemy->isDie);
    const double died = world->time();
    EXPECT_NEAR(died - contact, 0.6, 0.02); // the fourth tick of 0.25

    // The routine ticks on until the object goes; no tick pays the reward again.
    RunFor(2.4);
    ASSERT_TRUE(object);
    EXPECT_EQ(LinesWith("Add Coin "), 1);
    EXPECT_EQ(screens->winRewardCoinValue, enemy->properties.reward);
    RunFor(0.2);
    EXPECT_FALSE(object);
    EXPECT_EQ(screens->winRewardCoinValue, Stats(EnemyType::Type1).properties.reward);
}

TEST_F(EnemyTest, InWallAttackModeTheWallTakesTheHitsAndOnceItFallsTheEnemyWalksOn) {
    Building* bottom = AddBuilding({0, 0.5f, 0});
    EnemyController* enemy = Spawn(EnemyType::Type1, {2, 0, 0});
    enemy->properties.damage = 10;
    Step();
    ASSERT_TRUE(enemy->IsTargetInRange());

    engine::Collider* wallCollider = Touchable("Wall");
    auto* wall = wallCollider->gameObject()->AddComponent<Wall>();
    wall->wallHealth = 25;
    const engine::Ref<GameObject> wallObject(wall->gameObject());
    enemy->OnTriggerEnter(wallCollider);
    EXPECT_TRUE(enemy->isWallAttack);
    EXPECT_TRUE(enemy->agent->isStopped());
    EXPECT_TRUE(enemy->animator->GetBool("isAttack"));

    EnemyAttack* relay = RelayOf(enemy);
    ASSERT_NE(relay, nullptr);
    relay->AttackOnBuild("");
    relay->AttackOnBuild("");
    EXPECT_FLOAT_EQ(wall->wallHealth, 5);
    relay->AttackOnBuild("");
    EXPECT_FLOAT_EQ(bottom->healthController->health, 200) << "the building in range is left alone";
    Step();
    EXPECT_FALSE(wallObject);

    // The next event finds the wall gone: back to walking, no hit yet.
    relay->AttackOnBuild("");
    EXPECT_FALSE(enemy->isWallAttack);
    EXPECT_FALSE(enemy->agent->isStopped());
    EXPECT_TRUE(enemy->animator->GetBool("isWalking"));
    EXPECT_FLOAT_EQ(bottom->healthController->health, 200);
    relay->AttackOnBuild("");
    EXPECT_FLOAT_EQ(bottom->healthController->health, 190);
}

TEST_F(EnemyTest, AWallFallsAtZeroHealthAndStartsFullEachTimeItIsSwitchedOn) {
    struct Case {
        float health;
        std::vector<float> hits;
        bool falls;
        float left;
    };
    const Case cases[] = {
        {10, {4}, false, 6},
        {10, {4, 6}, true, 0},   // exactly 0 is down
        {10, {25}, true, -15},   // more than it had, at once
        {10, {0, 0}, false, 10}, // a hit of nothing
    };
    for (const Case& c : cases) {
        auto* wall = GameObject::Create("Wall")->AddComponent<Wall>();
        wall->wallHealth = c.health;
        const engine::Ref<GameObject> object(wall->gameObject());
        for (float hit : c.hits) wall->DecreaseHealth(hit);
        EXPECT_FLOAT_EQ(wall->wallHealth, c.left);
        Step();
        EXPECT_EQ(!object, c.falls) << c.health << " hit " << c.hits.size() << " times";
    }

    AddScreenManager();
    auto* wall = GameObject::Create("Wall")->AddComponent<Wall>();
    EXPECT_FLOAT_EQ(wall->wallHealth, 40);
    wall->DecreaseHealth(15);
    wall->gameObject()->SetActive(false);
    PlayerDataPrefs::SetWallLevel(2);
    wall->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(wall->wallHealth, 400);
}

// --- Health bar and death -------------------------------------------------------------------------

TEST_F(EnemyTest, TheHealthBarShowsForTwoSecondsAfterTheEnemysOwnHit) {
    EnemyController* enemy = Spawn(EnemyType::Type1, {10, 0, 10});
    EnemyController* other = Spawn(EnemyType::Type1, {-10, 0, 10});
    Step();
    GameObject* bar = enemy->healthBar->gameObject();
    EXPECT_FALSE(bar->activeSelf());
    Actions::OnTakeDamage.Raise(other->uId);
    EXPECT_FALSE(bar->activeSelf());
    RunFor(1);
    Actions::OnTakeDamage.Raise(enemy->uId);
    EXPECT_TRUE(bar->activeSelf());
    RunFor(1.9);
    EXPECT_TRUE(bar->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(EnemyTest, DeathPaysTheRewardOnceIntoItsTotal) {
    struct Case {
        EnemyType kind;
        int reward;
        int coins;
        int diamonds;
        int coinLines;
    };
    const Case cases[] = {
        {EnemyType::Type1, 5, 5, 0, 1}, // a coin enemy
        {EnemyType::Boss1, 3, 0, 3, 0}, // a diamond enemy
    };
    for (const Case& c : cases) {
        engine::Debug::Clear();
        Dunmarch::UIManager* screens = AddScreenManager();
        EnemyController* enemy = Spawn(c.kind, {10, 0, 10});
        enemy->properties.reward = c.reward;
        Step();
        Kill(enemy, false);
        Kill(enemy, false); // a later death event finds it dead already
        EXPECT_EQ(screens->winRewardCoinValue, c.coins);
        EXPECT_EQ(screens->winRewardDiamondValue, c.diamonds);
        EXPECT_EQ(LinesWith("Add Coin "), c.coinLines);
        if (c.coinLines) {
            EXPECT_TRUE(engine::Debug::Contains("Add Coin 5"));
        }
    }
}

TEST_F(EnemyTest, ADeathEventKillsOnlyEnemiesWithoutHealthWithThatEventsChakriFlag) {
    EnemyController* alive = Spawn(EnemyType::Type1, {10, 0, 10});
    EnemyController* empty = Spawn(EnemyType::Type2, {-10, 0, 10});
    empty->properties.health = 0; // editor data without health
    Step();
    const glm::vec3 headScale = alive->headTransform->transform()->localScale();

    Actions::OnDeath.Raise(alive->uId, true);
    EXPECT_FALSE(alive->isDie);
    EXPECT_TRUE(empty->isDie);
    EXPECT_NE(GameObject::Find("RunnerHead"), nullptr) << "the Chakri flag of the event applies";
    RunFor(0.3);
    EXPECT_EQ(alive->headTransform->transform()->localScale(), headScale);
}

TEST_F(EnemyTest, AnEnemyThatRanOutOfHealthWhileDisabledDiesAtTheFirstDeathOnceEnabled) {
    EnemyController* drained = Spawn(EnemyType::Type1, {10, 0, 10});
    EnemyController* other = Spawn(EnemyType::Type2, {-10, 0, 10});
    Step();
    drained->SetEnabled(false);
    drained->healthController->TakeDamage(drained->properties.health + 1, false, true);
    EXPECT_FALSE(drained->isDie) << "its own death event found it disabled";
    Kill(other, false);
    EXPECT_FALSE(drained->isDie) << "still disabled";
    drained->SetEnabled(true);
    Actions::OnDeath.Raise(other->uId, false);
    EXPECT_TRUE(drained->isDie);
}

TEST_F(EnemyTest, AChakriKillThrowsTheHeadAndAnyOtherKillKeepsIt) {
    for (bool isChakri : {true, false}) {
        EnemyController* enemy = Spawn(EnemyType::Type1, {10, 0, isChakri ? 10.0f : -10.0f});
        Step();
        engine::Transform* head = enemy->headTransform->transform();
        const glm::vec3 scale = head->localScale();
        const glm::vec3 above = head->position() + glm::vec3(0, 0.75f, 0);
        Kill(enemy, isChakri);
        GameObject* thrown = GameObject::Find("GruntHead");
        ASSERT_EQ(thrown != nullptr, isChakri);
        if (thrown) {
            EXPECT_NEAR(glm::distance(thrown->transform()->position(), above), 0, 1e-5f);
            EXPECT_NE(thrown->GetComponent<ThrowHeadObject>(), nullptr);
        }
        RunFor(0.1);
        if (isChakri) {
            EXPECT_GT(head->localScale().x, 0);
        }
        RunFor(0.15);
        EXPECT_EQ(head->localScale(), isChakri ? glm::vec3(0) : scale);
        RunFor(2);
        EXPECT_EQ(GameObject::Find("GruntHead"), nullptr) << "the thrown head goes by itself";
    }
}

TEST_F(EnemyTest, DeathLeavesTheListsFreesTheShooterTurnsWhiteAndEndsAtTwoAndAHalfSeconds) {
    auto* waves = Dormant<EnemyManager>("Level0");
    tower->currentLevelEnemyManager = waves;
    // Type1 is controller-animated, Type2 mesh-animated.
    for (EnemyType kind : {EnemyType::Type1, EnemyType::Type2}) {
        Building* shooter = AddBuilding({0, 0.5f, 0});
        EnemyController* enemy = Spawn(kind, {20, 0, 20});
        Step();
        GameObject* object = enemy->gameObject();
        const engine::Ref<GameObject> ref(object);
        waves->enemiesList.emplace_back(object);
        waves->enemies.emplace_back(object);
        shooter->targetEnemy = object;
        enemy->buildingReference = shooter;

        Kill(enemy, false);
        EXPECT_TRUE(waves->enemiesList.empty());
        EXPECT_TRUE(waves->enemies.empty());
        EXPECT_EQ(shooter->targetEnemy.get(), nullptr);
        EXPECT_FALSE(enemy->agent->enabled());
        EXPECT_FALSE(enemy->maincollider->enabled());
        EXPECT_FALSE(enemy->IsAnimationAlive());
        EXPECT_EQ(enemy->weaponRenderer->sharedMaterial(), enemy->whiteMaterial);
        if (kind == EnemyType::Type1) {
            EXPECT_EQ(enemy->enemySkinnedMeshRenderer->sharedMaterial(), enemy->whiteMaterial);
        } else {
            EXPECT_FALSE(enemy->meshAnimatorObject->activeSelf());
            EXPECT_TRUE(enemy->ragdollObject->activeSelf());
            EXPECT_EQ(enemy->meshAnimator->currentClipName(), "Death");
        }

        // The whole figure goes, not the body renderer alone: the limbs and head, or the ragdoll's pieces.
        GameObject* figure =
            kind == EnemyType::Type1 ? enemy->animator->gameObject() : enemy->ragdollObject.get();
        std::vector<engine::MeshRenderer*> parts = figure->GetComponentsInChildren<engine::MeshRenderer>();
        ASSERT_GE(parts.size(), 3u);
        if (kind == EnemyType::Type1) {
            for (engine::MeshRenderer* part : parts)
                EXPECT_EQ(part->sharedMaterial()->color, enemy->whiteMaterial->color)
                    << part->gameObject()->name();
        }

        RunFor(1.45);
        EXPECT_FLOAT_EQ(enemy->enemySkinnedMeshRenderer->sharedMaterial()->color.a, 1);
        RunFor(0.5);
        const float alpha = enemy->enemySkinnedMeshRenderer->sharedMaterial()->color.a;
        EXPECT_GT(alpha, 0);
        EXPECT_LT(alpha, 1);
        EXPECT_LT(enemy->weaponRenderer->sharedMaterial()->color.a, 1);
        for (engine::MeshRenderer* part : parts)
            EXPECT_NEAR(part->sharedMaterial()->color.a, alpha, 1e-4f) << part->gameObject()->name();
        RunFor(0.5);
        EXPECT_TRUE(ref) << "still fading";
        RunFor(0.1);
        EXPECT_FALSE(ref) << "kind " << static_cast<int>(kind);
        tower->buildingsList.clear();
    }
}

// --- Templates and their data ---------------------------------------------------------------------

TEST_F(EnemyTest, NineTemplatesCarryWhatTheEnemyNeeds) {
    int shooters = 0, meshAnimated = 0, controllerAnimated = 0;
    std::vector<std::string> names;
    float largestType = 0, smallestBoss = 1e9f;
    for (int i = 0; i < 9; ++i) {
        const auto kind = static_cast<EnemyType>(i);
        GameObject* templ = templates.For(kind);
        ASSERT_NE(templ, nullptr) << i;
        const EnemyKindData& stats = Stats(kind);
        auto* enemy = templ->GetComponent<EnemyController>();
        ASSERT_NE(enemy, nullptr);
        SCOPED_TRACE(templ->name());
        names.push_back(templ->name());

        EXPECT_EQ(templ->tag(), "Enemy");
        EXPECT_EQ(enemy->healthController->gameObject(), templ);
        auto* capsule = templ->GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_TRUE(capsule->isTrigger());
        EXPECT_EQ(enemy->maincollider.get(), capsule);
        ASSERT_NE(templ->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_TRUE(templ->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_NE(enemy->agent.get(), nullptr);

        EXPECT_EQ(enemy->enemyShootType, stats.enemyShootType);
        EXPECT_EQ(enemy->rewardType, stats.rewardType);
        EXPECT_FLOAT_EQ(enemy->properties.health, stats.properties.health);
        EXPECT_FLOAT_EQ(enemy->properties.range, stats.properties.range);

        // The clip whose event reaches AttackOnBuild, and its relay on the player's object.
        const engine::AnimationClip* attack = nullptr;
        if (enemy->isUseMeshAnimator) {
            ++meshAnimated;
            ASSERT_NE(enemy->meshAnimator.get(), nullptr);
            EXPECT_EQ(enemy->meshAnimator->clipNames(),
                      (std::vector<std::string>{"Walk", "Attack", "Death", "Idle"}));
            attack = &enemy->meshAnimator->clips[1];
            EXPECT_NE(enemy->meshAnimator->GetComponent<EnemyAttack>(), nullptr);
            EXPECT_NE(enemy->ragdollObject.get(), nullptr);
        } else {
            ++controllerAnimated;
            ASSERT_NE(enemy->animator.get(), nullptr);
            attack = enemy->animator->clip("Attack");
            EXPECT_NE(enemy->animator->GetComponent<EnemyAttack>(), nullptr);
        }
        ASSERT_NE(attack, nullptr);
        ASSERT_EQ(attack->events.size(), 1u);
        EXPECT_EQ(attack->events[0].functionName, "AttackOnBuild");
        EXPECT_FLOAT_EQ(attack->length, stats.attackSeconds);

        EXPECT_TRUE(enemy->canWeShowHealthBar);
        ASSERT_NE(enemy->healthBar.get(), nullptr);
        EXPECT_FALSE(enemy->healthBar->gameObject()->activeSelf());
        EXPECT_NE(enemy->healthController->healthSlider.get(), nullptr);
        EXPECT_NE(enemy->fireParticle.get(), nullptr);
        EXPECT_NE(enemy->whiteMaterial, nullptr);
        EXPECT_NE(enemy->enemySkinnedMeshRenderer.get(), nullptr);
        EXPECT_NE(enemy->weaponRenderer.get(), nullptr);
        EXPECT_NE(enemy->headTransform.get(), nullptr);

        GameObject* head = enemy->headPrefab.get();
        ASSERT_NE(head, nullptr);
        EXPECT_NE(head->GetComponent<ThrowHeadObject>()->rb.get(), nullptr);
        EXPECT_TRUE(head->GetComponent<AutoDestroy>()->isHead);

        if (stats.enemyShootType == EnemyShootingType::ShootingEnemy) {
            ++shooters;
            EXPECT_EQ(enemy->bulletPoolSize, stats.bulletPoolSize);
            GameObject* bullet = enemy->bulletPrefab.get();
            ASSERT_NE(bullet, nullptr);
            ASSERT_NE(bullet->GetComponent<EnemyBullet>(), nullptr);
            EXPECT_FLOAT_EQ(bullet->GetComponent<EnemyBullet>()->speed, stats.bulletSpeed);
            EXPECT_TRUE(bullet->GetComponent<engine::SphereCollider>()->isTrigger());
            GameObject* hole = bullet->GetComponent<EnemyBullet>()->holePrefab.get();
            ASSERT_NE(hole, nullptr);
            EXPECT_NE(hole->GetComponent<BulletHole>()->bulletHoleSpriteRenderer.get(), nullptr);
        } else {
            EXPECT_EQ(enemy->bulletPrefab.get(), nullptr);
        }

        const float size = templ->transform()->localScale().y;
        if (i < 6)
            largestType = std::max(largestType, size);
        else
            smallestBoss = std::min(smallestBoss, size);

        // A copy in the scene has every editor reference it needs, pointing into itself.
        GameObject* copy = engine::Instantiate(templ, glm::vec3(30, 0, 30 + 5.0f * i), glm::quat(1, 0, 0, 0));
        auto* copied = copy->GetComponent<EnemyController>();
        EXPECT_TRUE(copied->headTransform->transform()->IsChildOf(copy->transform()));
        EXPECT_EQ(copied->headPrefab.get(), head) << "templates outside the copy stay shared";
    }
    EXPECT_GE(shooters, 2);
    EXPECT_GT(meshAnimated, 0);
    EXPECT_GT(controllerAnimated, 0);
    EXPECT_GT(smallestBoss, largestType);
    for (const std::string& line : world->CheckReferences())
        for (const std::string& name : names) EXPECT_NE(line.rfind(name, 0), 0u) << line;
}

// The shipped stats, as JSON to break in one place per case.
nlohmann::json ShippedEnemies() {
    std::ifstream in(TOWER_CONTENT_DIR "/data/Enemies.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(EnemyDataTest, ABrokenFileIsRefusedNamingTheFieldAndTheRule) {
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case {
        Edit edit;
        std::string field;
        std::string rule;
    };
    const Case cases[] = {
        {[](auto& j) { j["enemies"].erase(8); }, "enemies", "expected 9 enemy kinds"},
        {[](auto& j) { std::swap(j["enemies"][2], j["enemies"][3]); }, "enemies[2].type",
         "expected \"Type3\""},
        {[](auto& j) { j["enemies"][0]["shootType"] = "Archer"; }, "enemies[0].shootType", "\"MilliEnemy\""},
        {[](auto& j) { j["enemies"][6]["rewardType"] = 1; }, "enemies[6].rewardType", "\"Diamond\""},
        {[](auto& j) { j["enemies"][1]["health"] = 0; }, "enemies[1].health", "must be above 0"},
        {[](auto& j) { j["enemies"][1]["damage"] = -1; }, "enemies[1].damage", "must not be negative"},
        {[](auto& j) { j["enemies"][4]["range"] = "far"; }, "enemies[4].range", "expected a number"},
        {[](auto& j) { j["enemies"][0]["reward"] = 2.5; }, "enemies[0].reward", "expected a whole number"},
        {[](auto& j) { j["enemies"][2]["bulletPoolSize"] = 0; }, "enemies[2].bulletPoolSize",
         "at least one bullet"},
        {[](auto& j) { j["enemies"][7]["bulletSpeed"] = 0; }, "enemies[7].bulletSpeed", "must move"},
        {[](auto& j) { j["enemies"][5]["attackSeconds"] = 0; }, "enemies[5].attackSeconds",
         "must be above 0"},
        {[](auto& j) { j["enemies"][3]["colour"] = "red"; }, "enemies[3].colour", "unknown field"},
        {[](auto& j) { j["enemies"][3].erase("speed"); }, "enemies[3].speed", "missing"},
        {[](auto& j) { j["notes"] = 3; }, "notes", "expected a string"},
        {[](auto& j) { j = nlohmann::json::array(); }, "(document)", "expected an object"},
    };
    ASSERT_NE(ParseEnemyData(ShippedEnemies().dump(), "Enemies.json", nullptr), nullptr);
    for (const Case& c : cases) {
        nlohmann::json doc = ShippedEnemies();
        c.edit(doc);
        DataError error;
        EXPECT_EQ(ParseEnemyData(doc.dump(), "Enemies.json", &error), nullptr) << c.field;
        EXPECT_EQ(error.field, c.field);
        EXPECT_NE(error.rule.find(c.rule), std::string::npos) << error.message();
        EXPECT_EQ(error.message().rfind("Enemies.json: " + c.field + ": ", 0), 0u);
    }

    DataError error;
    EXPECT_EQ(ParseEnemyData("{\"enemies\": [", "Enemies.json", &error), nullptr);
    EXPECT_NE(error.rule.find("not valid JSON"), std::string::npos);
    EXPECT_EQ(ReadEnemyData("/nonexistent/Enemies.json", &error), nullptr);
    EXPECT_EQ(error.message(), "/nonexistent/Enemies.json: (file): file not found");
}

} // namespace

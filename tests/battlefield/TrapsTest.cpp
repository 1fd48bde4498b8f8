// The field traps: the wall's health from the bought level and its fall, and the spike set's cycle of
// 2.5 s (down to world y 0, back up to y 1) in scaled game time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Script/DefenceData.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/Spike.h"
#include "Script/UIManager.h"
#include "Script/Wall.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;

class TrapsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::Close(); // memory only
        Dunmarch::UIManager::instance = nullptr;
        GameObject* object = GameObject::Create("UIManager");
        object->SetActive(false);
        screens = object->AddComponent<Dunmarch::UIManager>();
        screens->SetEnabled(false); // only its getters are wanted
        object->SetActive(true);
        Dunmarch::UIManager::instance = screens;
        auto walls = std::make_shared<DefenceData>();
        walls->type = DefenceType::Wall;
        walls->data = {{0, 0, "", 0, 0}, {1, 40, "", 0, 0}, {2, 90, "", 0, 0}};
        screens->wallData = walls;
        PlayerDataPrefs::SetWallLevel(1);
    }
    void TearDown() override {
        Dunmarch::UIManager::instance = nullptr;
        WorldTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    void RunFor(double seconds) {
        const double end = world->time() + seconds;
        while (world->time() + 1e-9 < end) world->Frame(kFrame);
    }

    Dunmarch::UIManager* screens = nullptr;
};

TEST_F(TrapsTest, TheWallFallsAtTheHitThatTakesItsHealthToZeroOrBelow) {
    struct Case {
        float hits[3];
        bool standing;
    };
    const Case cases[] = {
        {{15, 15, 9.5f}, true}, // 0.5 left
        {{15, 15, 10}, false},  // exactly 0
        {{100, 0, 0}, false},   // far more than it has, at once
    };
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Wall");
        Wall* wall = object->AddComponent<Wall>();
        EXPECT_EQ(wall->wallHealth, 40);
        const engine::Ref<GameObject> ref(object);
        for (float hit : c.hits)
            if (hit > 0) wall->DecreaseHealth(hit);
        world->Frame(kFrame);
        EXPECT_EQ(static_cast<bool>(ref), c.standing) << c.hits[0] << "," << c.hits[1] << "," << c.hits[2];
        if (ref) engine::Destroy(ref.get());
        world->Frame(kFrame);
    }
}

TEST_F(TrapsTest, AWallSwitchedOffAndOnStartsFromTheFullHealthOfTheLevelNowBought) {
    GameObject* object = GameObject::Create("Wall");
    Wall* wall = object->AddComponent<Wall>();
    wall->DecreaseHealth(30);
    EXPECT_EQ(wall->wallHealth, 10);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(wall->wallHealth, 40);

    PlayerDataPrefs::SetWallLevel(2);
    wall->DecreaseHealth(5);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(wall->wallHealth, 90);
}

TEST_F(TrapsTest, SpikesStayDownOneSecondAndUpSevenTenthsOfEachCycleOfTwoAndAHalfSeconds) {
    GameObject* set = GameObject::Create("Spike");
    set->transform()->SetPosition({2, 1, 7});
    set->SetActive(false);
    set->AddComponent<Spike>();
    set->SetActive(true);
    const double start = world->time();
    const auto y = [&] { return set->transform()->position().y; };
    const auto at = [&](double t) { RunFor(start + t - world->time()); };

    struct Sample {
        double time; // since the switch-on
        float low, high;
    };
    // Per cycle from its wait: down 0.5-0.8, at 0 until 1.8, up until 2.3, at 1 until the next move at 3.0.
    const Sample samples[] = {
        {0.45, 1, 1}, {0.65, 0.01f, 0.99f}, {0.85, 0, 0},         {1.75, 0, 0}, {2.05, 0.01f, 0.99f},
        {2.35, 1, 1}, {2.95, 1, 1},         {3.15, 0.01f, 0.99f}, {3.35, 0, 0}, {4.25, 0, 0},
        {4.85, 1, 1}, {5.45, 1, 1},         {5.85, 0, 0},
    };
    for (const Sample& s : samples) {
        at(s.time);
        EXPECT_GE(y(), s.low - 1e-4f) << "at " << s.time;
        EXPECT_LE(y(), s.high + 1e-4f) << "at " << s.time;
    }
    EXPECT_FLOAT_EQ(set->transform()->position().x, 2);
    EXPECT_FLOAT_EQ(set->transform()->position().z, 7);

    // Switched off while down, it stays still; switched on, a new cycle starts with its 0.5 s wait, and the
    // rise the old cycle had pending never comes.
    set->SetActive(false);
    RunFor(3);
    EXPECT_NEAR(y(), 0, 1e-4f);
    set->SetActive(true);
    RunFor(1.7);
    EXPECT_NEAR(y(), 0, 1e-4f) << "the new cycle's own rise starts 1.8 s in";
    RunFor(0.7);
    EXPECT_NEAR(y(), 1, 1e-4f);

    // Time stands still with the time scale.
    engine::Time::SetTimeScale(0);
    const float frozen = y();
    for (int i = 0; i < 200; ++i) world->Frame(kFrame);
    EXPECT_EQ(y(), frozen);
    engine::Time::SetTimeScale(1);
}

} // namespace

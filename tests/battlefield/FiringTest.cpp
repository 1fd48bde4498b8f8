// A storey firing its gun: the gate, the claim of the nearest unclaimed enemy in range and the hold on it,
// the 0.1 s turn and what each gun releases when it completes, and the Energy Booster.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Script/Bullet.h"
#include "Script/Chakri.h"
#include "Script/FireCollider.h"
#include "Script/Grenade.h"
#include "battlefield/GunFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;

// The numbers also index the weapon table: the booster test looks up its laser row as
// gameData->weapons[kLaser]. Reordering them would make the tests arm and compare the wrong guns.
constexpr int kBullet = 0, kLaser = 1, kFire = 2, kTesla = 3, kChakri = 4, kGrenade = 5, kNoGun = 6;
// A turn made in one frame completes in the seventh after it: the first frame whose deltas reach 0.1 s.
constexpr int kTurnFrames = 7;

// Most tests here share one rhythm. A Step opens the gate, where the storey claims a target and
// starts its turn. Setting fireRate to 0 then keeps further gates shut, and Steps(kTurnFrames)
// carries that single turn to its release. Aim points are read between the gate and the turn,
// because turning moves the muzzle.
class FiringTest : public battlefield_testing::GunTest {
protected:
    /// A storey whose gate opens at every frame from now on.
    Building* EveryFrame(int gun) {
        Building* b = Armed(gun);
        // At rate 64 the period is 1/64 s, exactly one test frame, and that fraction is exact in
        // binary floating point. One Step from a timer at 0 is therefore enough to open the gate,
        // with no rounding to push it a frame later.
        b->fireRate = 64;
        b->timeSinceLastAttack = 0;
        return b;
    }

    template <class T> static std::vector<T*> All() { return engine::FindObjectsOfType<T>(); }

    // The vector must not be zero: dividing by a length of 0 gives NaN, and a comparison such as
    // EXPECT_LT fails on NaN.
    static glm::vec3 Unit(glm::vec3 v) { return v / glm::length(v); }
};

// One storey serves all the cases, so each case has to clear its target and both wave lists before
// the next begins. Distance is measured in x and z alone: (0, 40, 2) counts as 2 away and beats
// (0, 0, 5), while (-11, 5, 0) counts as 11 and is out of range. Both tied enemies are 5 away.
TEST_F(FiringTest, TheClaimTakesTheNearestUnclaimedEnemyInRangeAndIgnoresHeight) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> enemies;
        int claimed; // index into enemies, -1 for none
    };
    // The storey stands at x 0, z 0; its range is 10.
    const Case cases[] = {
        {"the nearest of three", {{6, 0, 0}, {0, 0, -2}, {-3, 0, 0}}, 1},
        {"a tie goes to the earlier in the list", {{3, 0, 4}, {-4, 0, 3}, {0, 0, 8}}, 0},
        {"the same tie the other way round", {{-4, 0, 3}, {3, 0, 4}}, 0},
        {"exactly at the range: not claimed", {{10, 0, 0}}, -1},
        {"just inside the range", {{9.999f, 0, 0}}, 0},
        {"high above and horizontally near", {{0, 40, 2}, {0, 0, 5}}, 0},
        {"far below and horizontally near", {{1, -30, 1}}, 0},
        {"nothing in range", {{0, 0, 12}, {-11, 5, 0}}, -1},
    };
    Building* b = EveryFrame(kTesla);
    b->thresholdDistanceToDetectEnemy = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A storey that holds a target does not search for another, so a leftover hold would hide
        // this case's claim.
        b->targetEnemy = nullptr;
        std::vector<Enemy> enemies;
        for (glm::vec3 at : c.enemies) enemies.push_back(MakeEnemy(at));
        Step();

        const GameObject* expected = c.claimed >= 0 ? enemies[c.claimed].object : nullptr;
        EXPECT_EQ(b->targetEnemy.get(), expected);
        // The timer goes back to 0 in the cases without a claim too: a gate that finds no one
        // still uses up its period.
        EXPECT_EQ(b->timeSinceLastAttack, 0);
        for (size_t i = 0; i < enemies.size(); ++i) {
            const bool isClaimed = static_cast<int>(i) == c.claimed;
            // The claimed one leaves the search list, not the list of the living.
            EXPECT_EQ(Listed(enemies[i].object), !isClaimed) << i;
            EXPECT_EQ(enemies[i].controller->buildingReference.get(), isClaimed ? b : nullptr) << i;
        }
        EXPECT_EQ(waves()->enemies.size(), enemies.size());

        b->targetEnemy = nullptr;
        for (const Enemy& e : enemies) engine::Destroy(e.object);
        // Emptied by hand so that the next case's claim and its size check see that case's enemies
        // alone.
        waves()->enemiesList.clear();
        waves()->enemies.clear();
        Step();
    }
}

// The two guns aim from different points: a bullet's direction runs from the muzzle to the enemy,
// a grenade's from the storey's centre. Mixing them up would show here, since the enemies stand
// only about 2 to 3 units away horizontally but 20 to 30 above or below.
TEST_F(FiringTest, ShotsAtAnEnemyAboveOrBelowTravelUpOrDownToIt) {
    struct Case {
        const char* name;
        int gun;
        glm::vec3 enemy;
    };
    const Case cases[] = {
        {"bullet up", kBullet, {0, 30, -3}},
        {"bullet down", kBullet, {0, -20, -3}},
        {"grenade up", kGrenade, {1, 25, -2}},
        {"grenade down", kGrenade, {1, -25, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building* b = EveryFrame(c.gun);
        Enemy e = MakeEnemy(c.enemy, 1000, true);
        Step();
        b->fireRate = 0; // this gate's shot only
        ASSERT_EQ(b->targetEnemy.get(), e.object);
        // Both points are taken after the gate and before the turn, while the gun still stands as
        // it did when the aim was made.
        const glm::vec3 centre = b->centerTransform->position();
        const glm::vec3 muzzle = b->bulletSpawnPosition->position();
        Steps(kTurnFrames);

        if (c.gun == kBullet) {
            const Bullet* shot = b->bulletPool[0]->GetComponent<Bullet>(); // the first free one
            ASSERT_TRUE(shot->gameObject()->activeSelf());
            const glm::vec3 want = Unit(c.enemy - muzzle);
            EXPECT_LT(glm::length(shot->direction - want), 1e-5f);
            // The barrel looks away from the shot, along the record's direction reversed.
            EXPECT_LT(glm::length(b->gunParentTransform->forward() + want), 1e-4f);
        } else {
            std::vector<Grenade*> grenades = All<Grenade>();
            ASSERT_EQ(grenades.size(), 1u);
            // The steps end on the frame of release, so this is the launch velocity. Only its
            // direction is compared; Unit drops the speed.
            const glm::vec3 v = grenades[0]->GetComponent<engine::Rigidbody>()->velocity();
            const glm::vec3 want = Unit(c.enemy - centre);
            EXPECT_LT(glm::length(Unit(v) - want), 1e-4f);
            EXPECT_EQ(grenades[0]->damage, static_cast<float>(b->mainDamage));
            // Its fuse would outlast the next case, which runs only nine frames up to its own
            // count, and that count has to be exactly 1.
            engine::Destroy(grenades[0]->gameObject());
        }
        engine::Destroy(b->gameObject());
        engine::Destroy(e.object);
        Step();
    }
}

TEST_F(FiringTest, AGrenadeReachesAnEnemyBeyondTheTowerFromTheBottomAndTheTopStorey) {
    // The field the grenades land and roll on; the guns face away from it and throw through the tower.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.1f, 20});
    // The box is 0.2 thick and centred at y -0.1, so its top lies at y 0, where the enemies stand.
    // In z it runs from 20 - 38 = -18 to 20 + 38 = 58, which covers the farthest enemy at 13.
    ground->AddComponent<engine::BoxCollider>()->SetSize({90, 0.2f, 76});
    std::vector<Building*> tower;
    for (int i = 0; i < 6; ++i) tower.push_back(Armed(kGrenade));
    // All the storeys stay silent except the one under test, whose rate is raised for a single
    // frame. Another grenade in the air could spoil the exact damage check.
    for (Building* b : tower) b->fireRate = 0;
    for (Building* b : {tower.back(), tower.front()}) {
        for (float z : {2.5f, 8.0f, 13.0f}) {
            SCOPED_TRACE("storey at " + std::to_string(b->transform()->position().y) + ", enemy at " +
                         std::to_string(z));
            Enemy e = MakeEnemy({1.5f, 0, z}, 1e6f, false);
            // The target is set directly, so the claim and its range play no part; the gate fires
            // on whatever the storey holds.
            b->targetEnemy = e.object;
            b->fireRate = 64;
            Step();
            b->fireRate = 0;
            Steps(kTurnFrames + 81); // the turn, the grenade's first frame and its fuse
            // Exactly one hit is allowed. The health of 1e6 keeps the enemy alive, and whole
            // numbers of this size are exact in a float, so the equality is not blurred by
            // rounding.
            EXPECT_EQ(e.health->health, 1e6f - static_cast<float>(b->mainDamage));
            engine::Destroy(e.object);
            Steps(10);
        }
    }
}

TEST_F(FiringTest, TheGateOpensWhenTheTimerReachesOneOverTheRateAndDropsTheRest) {
    struct Case {
        float fireRate;
        std::vector<int> gates; // frames of 1/64 s, counted from a timer at 0
    };
    const Case cases[] = {
        {2, {32, 64, 96}},
        // 1/3 s is passed at frame 22 (0.34375); carrying the rest over would open the next at 43.
        {3, {22, 44, 66, 88}},
        {0, {}},
    };
    // The storey is shared by the cases, so the timer is set back to 0 for each one and the frame
    // numbers count from there.
    Building* b = Armed(kTesla);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fireRate);
        // With a target held, so every gate goes all the way to a shot.
        Enemy e = MakeEnemy({0, 0, -6}, 1e6f, false);
        b->targetEnemy = e.object;
        b->fireRate = c.fireRate;
        b->timeSinceLastAttack = 0;
        std::vector<int> gates;
        for (int frame = 1; frame <= 100; ++frame) {
            Step();
            // Each frame adds 1/64 s, so a timer that reads exactly 0 after a Step can only mean
            // that the gate opened in that frame.
            if (b->timeSinceLastAttack == 0) gates.push_back(frame);
        }
        EXPECT_EQ(gates, c.gates);
        engine::Destroy(e.object);
    }
    // This relies on the rate 0 case being last: no gate has reset the timer, so it still holds
    // all 100 frames, 1.5625 s.
    EXPECT_FLOAT_EQ(b->timeSinceLastAttack, 100.0f / 64);
}

TEST_F(FiringTest, AHeldTargetIsFiredOnWhereverItWalksAndNoOtherStoreyClaimsIt) {
    Building* first = Armed(kTesla);
    Building* second = Armed(kTesla);
    first->fireRate = 2;
    second->fireRate = 2;
    Enemy e = MakeEnemy({0, 0, -5});
    // One frame lifts this timer to about 0.506 s, past the 0.5 s period, while the other storey's
    // reaches only 1/64 s. The first storey is thus sure to claim the enemy before the second
    // one's gate opens.
    first->timeSinceLastAttack = 0.49f;
    second->timeSinceLastAttack = 0;
    Step();
    ASSERT_EQ(first->targetEnemy.get(), e.object);
    Steps(kTurnFrames);
    const float afterOne = 1000.0f - static_cast<float>(first->mainDamage);
    EXPECT_EQ(e.health->health, afterOne);

    // Far out of reach: the hold keeps it, and the other storey's gates find no one.
    e.object->transform()->SetPosition({0, 0, -200});
    // Counted from the start of the test, the first storey's gates open at frames 1, 33 and 65 and
    // strike seven frames later, at 8, 40 and 72. These steps end at frame 72, so the third strike
    // lands on the very last one. The second storey's gates at 32 and 64 fall inside the same
    // span.
    Steps(64);
    EXPECT_EQ(first->targetEnemy.get(), e.object);
    EXPECT_EQ(second->targetEnemy.get(), nullptr);
    EXPECT_EQ(e.health->health, afterOne - 2.0f * static_cast<float>(first->mainDamage));
}

// Claim, hold and turn must not depend on the pool. Having no bullet to hand out cancels the shot
// and its sound, nothing else.
TEST_F(FiringTest, ABulletStoreyWithNoFreeBulletStillClaimsAndHoldsItsTarget) {
    for (bool emptyPool : {true, false}) {
        SCOPED_TRACE(emptyPool ? "empty pool" : "every bullet in flight");
        Building* b = EveryFrame(kBullet);
        if (emptyPool) {
            b->bulletPool.clear();
        } else {
            // GetBullet passes over active bullets, so switching them all on uses up the pool
            // without a shot. Their 5 s are 320 frames, far longer than this case runs, so none
            // comes free midway.
            for (const auto& bullet : b->bulletPool) bullet->SetActive(true); // standing still, 5 s to live
        }
        ASSERT_EQ(b->GetBullet(), nullptr);
        Enemy e = MakeEnemy({2, 0, -8});
        ClearSounds();
        Step();
        b->fireRate = 0;
        // The later check uses the absolute dot product because q and -q are the same rotation. A
        // value below 0.9999 means that the hand has turned by more than about 1.6 degrees.
        const glm::quat before = b->handParent->transform()->rotation();
        Steps(kTurnFrames);

        EXPECT_EQ(b->targetEnemy.get(), e.object);
        EXPECT_FALSE(Listed(e.object));
        EXPECT_TRUE(Sounds().empty()); // no shot, no sound
        // The hand has still turned to the aim.
        EXPECT_LT(std::abs(glm::dot(before, b->handParent->transform()->rotation())), 0.9999f);
        // This storey's gate opens in its first frame, but the enemy has left the search list, so
        // there is no one to claim even though the holder never fired.
        Building* other = EveryFrame(kTesla);
        Step();
        EXPECT_EQ(other->targetEnemy.get(), nullptr);

        engine::Destroy(b->gameObject());
        engine::Destroy(other->gameObject());
        engine::Destroy(e.object);
        Step();
    }
}

TEST_F(FiringTest, EachGunReleasesItsShotWhenItsTurnCompletes) {
    struct Case {
        const char* name;
        int gun;
        const char* sound; // "" for none
        int releaseFrame;  // frames after the gate
    };
    const Case cases[] = {
        {"bullet", kBullet, "BulletAttack", kTurnFrames},
        {"laser", kLaser, "LaserAttack", 0},
        {"fire", kFire, "", kTurnFrames},
        {"tesla", kTesla, "TeslaAttack", kTurnFrames},
        {"grenade", kGrenade, "", kTurnFrames},
    };
    const glm::vec3 at{1.5f, 4, -6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building* b = EveryFrame(c.gun);
        b->mainDamage = 7;
        Enemy e = MakeEnemy(at);
        ClearSounds();
        // Counted before the gate, so that the tesla case can show that its strike adds none.
        const int floating = FloatingNumbers();
        Step(); // the gate
        b->fireRate = 0;
        ASSERT_EQ(b->targetEnemy.get(), e.object);
        const glm::vec3 muzzle = b->bulletSpawnPosition->position(); // where the gate aimed from

        // Tells whether this case's gun has let go. For bullets the sign is that GetBullet no
        // longer offers the first of the pool, which works because each case builds a fresh storey
        // whose first bullet starts free.
        const auto released = [&] {
            switch (c.gun) {
            case kBullet:
                return b->GetBullet() != b->bulletPool[0].get();
            case kLaser:
                return b->laserShooterLineRenderer->enabled();
            case kFire:
                return b->fireEffect->gameObject()->activeSelf();
            case kTesla:
                return b->teslaLineRenderer->gameObject()->activeSelf();
            default:
                return !All<Grenade>().empty();
            }
        };
        if (c.releaseFrame > 0) {
            // Stops one frame short of completion: six frames are 0.09375 s, below 0.1 s, and the
            // seventh makes 0.109 s. Checking both sides pins the release to that frame. The laser
            // skips this, as it fires at the gate itself.
            Steps(c.releaseFrame - 1);
            EXPECT_FALSE(released());
            EXPECT_TRUE(Sounds().empty());
            Step();
        }
        EXPECT_TRUE(released());
        // Builds a list of one name, or an empty list for a gun without a sound, so a sound played
        // twice fails as well as a missing one.
        EXPECT_EQ(Sounds(), std::vector<std::string>(*c.sound ? 1 : 0, c.sound));

        switch (c.gun) {
        case kBullet: {
            const Bullet* shot = b->bulletPool[0]->GetComponent<Bullet>();
            EXPECT_EQ(shot->damage, 7);
            EXPECT_LT(glm::length(shot->direction - Unit(at - muzzle)), 1e-5f);
            // The barrel points at the target: its muzzle is out ahead of the mount towards it.
            const glm::vec3 out = b->bulletSpawnPosition->position() - b->gunParentTransform->position();
            // The shot's direction has length 1, so this asks for a cosine above 0.99, an angle of
            // less than about 8 degrees.
            EXPECT_GT(glm::dot(out, shot->direction), 0.99f * glm::length(out));
            break;
        }
        case kFire: {
            // The patch lies on the ground under the target, whatever the target's height.
            const std::vector<FireCollider*> patches = All<FireCollider>();
            ASSERT_EQ(patches.size(), 1u);
            EXPECT_EQ(patches[0]->transform()->position(), glm::vec3(at.x, 1, at.z));
            break;
        }
        case kTesla:
            // One strike, no floating number.
            EXPECT_EQ(e.health->health, 1000 - 7);
            EXPECT_EQ(FloatingNumbers(), floating);
            break;
        case kGrenade:
            EXPECT_EQ(All<Grenade>()[0]->damage, 7);
            break;
        default:
            break;
        }
        engine::Destroy(b->gameObject());
        engine::Destroy(e.object);
        Steps(200); // what was released has run its course
    }
}

// A bullet or grenade flies along the aim taken at its gate, so it still leaves when the target is
// gone. The flame and the arc need the target at the moment of release. A turn whose storey is
// destroyed or switched off releases nothing.
TEST_F(FiringTest, ATurnCompletingAfterItsBuildingOrTargetWentReleasesOnlyWhatNeedsNoTarget) {
    enum class Goes { Building, BuildingSwitchedOff, Target };
    struct Case {
        const char* name;
        int gun;
        Goes goes;
        bool released;
    };
    const Case cases[] = {
        {"grenade, building gone", kGrenade, Goes::Building, false},
        {"flame, building gone", kFire, Goes::Building, false},
        {"arc, building gone", kTesla, Goes::Building, false},
        {"grenade, building switched off", kGrenade, Goes::BuildingSwitchedOff, false},
        {"grenade, target gone", kGrenade, Goes::Target, true},
        {"bullet, target gone", kBullet, Goes::Target, true},
        {"flame, target gone", kFire, Goes::Target, false},
        {"arc, target gone", kTesla, Goes::Target, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building* b = EveryFrame(c.gun);
        Enemy e = MakeEnemy({-2, 0, -7});
        Step();
        b->fireRate = 0;
        ASSERT_EQ(b->targetEnemy.get(), e.object);
        // Worked out now because the target may be destroyed below, and its position could not be
        // read afterwards.
        const glm::vec3 aim = Unit(e.object->transform()->position() - b->bulletSpawnPosition->position());
        // The raw pointer must not be used once its object is destroyed. The Ref tests false then,
        // and the checks below rely on that before they reach into the storey.
        const engine::Ref<Building> building(b);
        const engine::Ref<GameObject> enemy(e.object);
        switch (c.goes) {
        case Goes::Building:
            engine::Destroy(b->gameObject());
            break;
        case Goes::BuildingSwitchedOff:
            b->gameObject()->SetActive(false);
            break;
        case Goes::Target:
            engine::Destroy(e.object);
            break;
        }
        ClearSounds();
        Steps(kTurnFrames);

        const bool grenade = !All<Grenade>().empty();
        const bool patch = !All<FireCollider>().empty();
        const bool flame = building && building->fireEffect->gameObject()->activeSelf();
        const bool arc = building && building->teslaLineRenderer->gameObject()->activeSelf();
        const bool bullet =
            c.gun == kBullet && building && building->GetBullet() != building->bulletPool[0].get();
        // All the kinds of shot are joined, so a case that expects nothing also fails if something
        // other than its own gun's shot appears.
        EXPECT_EQ(grenade || patch || flame || arc || bullet, c.released);
        if (c.gun == kBullet && c.released) {
            // Along the direction taken at its gate.
            const Bullet* shot = building->bulletPool[0]->GetComponent<Bullet>();
            EXPECT_LT(glm::length(shot->direction - aim), 1e-5f);
            EXPECT_EQ(Sounds(), std::vector<std::string>{"BulletAttack"});
        }
        if (!c.released) {
            EXPECT_TRUE(Sounds().empty());
        }
        if (building) engine::Destroy(building->gameObject());
        engine::Destroy(enemy);
        Steps(200);
    }
}

TEST_F(FiringTest, TheHealthBarHidesTwoSecondsAfterTheLastHitAndTheGunKeepsFiring) {
    Building* b = Armed(kTesla);
    // Gates open at frames 32, 64, 96 and 128, and their strikes land at 39, 71, 103 and 135. The
    // test stops at frame 129, between the third and the fourth.
    b->fireRate = 2;
    b->timeSinceLastAttack = 0;
    Enemy e = MakeEnemy({0, 0, -6});
    b->healthBar->SetActive(true);
    b->timeSinceLastDamage = 0;
    Steps(128); // the timer has just reached 2 s
    EXPECT_TRUE(b->healthBar->activeSelf());
    EXPECT_EQ(b->targetEnemy.get(), e.object);
    Step();
    EXPECT_FALSE(b->healthBar->activeSelf());
    // The frame that hides the bar adds nothing to the timer; otherwise it would read 2.015625.
    EXPECT_FLOAT_EQ(b->timeSinceLastDamage, 2);
    // The gates at 0.5, 1 and 1.5 s have struck; the one at 2 s is still turning.
    EXPECT_EQ(e.health->health, 1000 - 3 * b->mainDamage);
}

TEST_F(FiringTest, TheBoosterDoublesGunsSpeedsTheBladeAndItsEndReadsTheTables) {
    Building* laser = Armed(kLaser);
    Building* chakri = Armed(kChakri);
    Building* unarmed = Armed(kNoGun);
    // Set by hand so that the end of the boost can tell its two sources apart: the table's values
    // or the ones held before the boost.
    laser->mainDamage = 20;
    laser->fireRate = 1.5f;
    const int chakriDamage = chakri->mainDamage;
    const float chakriRate = chakri->fireRate;
    unarmed->mainDamage = 7;
    unarmed->fireRate = 0.5f;
    Chakri* blade = chakri->chakriObject->GetComponent<Chakri>();
    const weaponDetailLevelData& step = gameData->weapons[kLaser].levelData[0].weaponLevelDetailData[0];

    Actions::BoosterModeOn.Raise();
    EXPECT_EQ(laser->mainDamage, 40);
    EXPECT_FLOAT_EQ(laser->fireRate, 3.0f);
    // The chakri storey's own damage and rate stay as they are; the boost reaches it only through
    // the blade's multiplier.
    EXPECT_EQ(blade->multiplier, 2);
    EXPECT_EQ(chakri->mainDamage, chakriDamage);
    EXPECT_EQ(chakri->fireRate, chakriRate);
    EXPECT_EQ(blade->damage, static_cast<float>(chakriDamage));
    EXPECT_EQ(unarmed->mainDamage, 14);
    EXPECT_FLOAT_EQ(unarmed->fireRate, 1.0f);

    Actions::BoosterModeOff.Raise();
    EXPECT_EQ(laser->mainDamage, step.damage); // from the table, not the 20 remembered
    EXPECT_FLOAT_EQ(laser->fireRate, step.fireRate);
    EXPECT_EQ(laser->beforeBoostDamage, step.damage);
    EXPECT_EQ(blade->multiplier, 1);
    EXPECT_EQ(chakri->mainDamage, chakriDamage);
    // Unlike the laser, the storey without a gun returns to the values it had before the boost.
    EXPECT_EQ(unarmed->mainDamage, 7);
    EXPECT_FLOAT_EQ(unarmed->fireRate, 0.5f);

    // Each raise acts as it comes: twice on is four times; the end still reads the step.
    Actions::BoosterModeOn.Raise();
    Actions::BoosterModeOn.Raise();
    // The second raise doubles values that are already doubled, 2 x 2 = 4 times the table's. One
    // end is enough to undo both, because it sets the table's values instead of halving.
    EXPECT_EQ(laser->mainDamage, 4 * step.damage);
    EXPECT_FLOAT_EQ(laser->fireRate, 4 * step.fireRate);
    Actions::BoosterModeOff.Raise();
    EXPECT_EQ(laser->mainDamage, step.damage);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(FiringTest, TheBoosterEndWithAStepMissingFromTheTableLogsAndGoesBack) {
    Building* laser = Armed(kLaser);
    laser->mainDamage = 20;
    laser->fireRate = 1.5f;
    Actions::BoosterModeOn.Raise();
    // Changed while the boost is on, so that the lookup at its end finds no such step. The storey
    // then falls back on the 20 and 1.5 it had when the boost began, instead of staying at 40 and
    // 3.
    laser->buildData->gunUpgradeValue = 99;
    Actions::BoosterModeOff.Raise();
    EXPECT_EQ(laser->mainDamage, 20);
    EXPECT_FLOAT_EQ(laser->fireRate, 1.5f);
    // The failed lookup has to be reported once, not once for damage and again for the rate.
    EXPECT_EQ(LinesWith("weaponLevelDetailData"), 1);
}

} // namespace

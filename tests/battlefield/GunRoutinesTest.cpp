// The timed effects of the Laser, Fire and Tesla guns: the beam and its slot, the flame and the arc.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battlefield/GunFixture.h"
#include "engine/core/Random.h"

namespace {

using engine::GameObject;

constexpr int kLaser = 1, kFire = 2, kTesla = 3;

class GunRoutinesTest : public battlefield_testing::GunTest {
protected:
    /// Frames (1 = the next) in which `health` fell, over `frames` frames.
    std::vector<int> HitFrames(const HealthController& health, int frames,
                               const std::function<void(int)>& atFrame = nullptr) {
        std::vector<int> hits;
        for (int frame = 1; frame <= frames; ++frame) {
            if (atFrame) atFrame(frame);
            const float before = health.health;
            Step();
            if (health.health < before) hits.push_back(frame);
        }
        return hits;
    }
    static bool BeamShown(const Building& b) { return b.laserShooterLineRenderer->enabled(); }
};

TEST_F(GunRoutinesTest, TheBeamTicksEveryQuarterSecondUntilItsEndAndTheNextBeamWaitsForIt) {
    // In front of the tower, and behind it where the guns aim through their own storey.
    for (const glm::vec3 at : {glm::vec3(1, 0, -9), glm::vec3(-1, 0, 9)}) {
        SCOPED_TRACE(at.z);
        Building* b = Armed(kLaser);
        b->fireRate = 64; // a gate at every frame: only the end of a beam lets the next one start
        b->timeSinceLastAttack = 0;
        b->mainDamage = 3;
        Enemy e = MakeEnemy(at);
        ClearSounds();
        world->Service<engine::FeedbackSystem>().ClearPlays();
        const int floating = FloatingNumbers();

        // The beam starts at the gate of frame 1; its 64th step, at frame 64, ticks and ends it.
        std::vector<int> hits = HitFrames(*e.health, 64);
        EXPECT_EQ(hits, (std::vector<int>{16, 32, 48, 64}));
        EXPECT_EQ(e.health->health, 1000 - 4 * 3);
        EXPECT_FALSE(BeamShown(*b));
        EXPECT_FALSE(b->laserCoroutine);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"LaserAttack"});
        EXPECT_EQ(FloatingNumbers(), floating); // ticks show no number

        // The line ends where the ray met the enemy, and the end effect plays there.
        const glm::vec3 end = b->laserShooterLineRenderer->GetPosition(1);
        const glm::vec3 feet = e.object->transform()->position();
        EXPECT_LT(glm::length(glm::vec2(end.x, end.z) - glm::vec2(feet.x, feet.z)), 0.46f);
        bool endPlayed = false;
        for (const auto& play : world->Service<engine::FeedbackSystem>().plays())
            endPlayed = endPlayed || (play.kind == engine::FeedbackKind::BeamEnd && play.position == end);
        EXPECT_TRUE(endPlayed);

        Step();
        EXPECT_TRUE(BeamShown(*b));
        EXPECT_TRUE(b->laserCoroutine);
        EXPECT_EQ(Sounds().size(), 2u);
        engine::Destroy(b->gameObject());
        engine::Destroy(e.object);
        Steps(2);
    }
}

TEST_F(GunRoutinesTest, TheBeamEmptiesItsSlotOnEveryWayItEnds) {
    struct Case {
        const char* name;
        std::function<void(Enemy&)> atFrame10; // what happens to the target
        bool deadAtTheStart;
    };
    const Case cases[] = {
        {"killed by another source", [](Enemy& e) { e.health->TakeDamage(5000, false, true); }, false},
        {"destroyed", [](Enemy& e) { engine::Destroy(e.object); }, false},
        {"dead before its first step", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building* b = Armed(kLaser);
        b->fireRate = 64;
        b->timeSinceLastAttack = 0;
        Enemy e = MakeEnemy({-1, 0, -8}, 1000, !c.deadAtTheStart);
        const engine::Ref<GameObject> enemy(e.object);
        if (c.deadAtTheStart) {
            e.animator->SetEnabled(false);
            b->targetEnemy = e.object; // still held
        }
        for (int frame = 1; frame <= 12; ++frame) {
            if (frame == 10 && c.atFrame10) c.atFrame10(e);
            Step();
            // A beam on a dead target ends in the step that starts it, and every gate tries again.
            if (c.deadAtTheStart || frame >= 11) {
                EXPECT_FALSE(BeamShown(*b)) << frame;
                EXPECT_FALSE(b->laserCoroutine) << frame;
            }
        }
        engine::Destroy(b->gameObject());
        engine::Destroy(enemy);
        Steps(2);
    }
}

TEST_F(GunRoutinesTest, TheFlameBurnsItsThreeQuartersOfASecondWhateverBecomesOfItsTarget) {
    struct Case {
        const char* name;
        bool alive;
        bool destroyedAfterFirstTick;
        int ticks;
    };
    const Case cases[] = {
        {"a living target burns and takes every tick", true, false, 3},
        {"a dead target takes the ticks but does not burn", false, false, 3},
        {"a target gone stops the ticks, not the flame", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building* b = Armed(kFire);
        b->fireCollidePrefab = nullptr; // only the flame's own ticks here
        b->mainDamage = 3;
        b->fireRate = 64;
        b->timeSinceLastAttack = 0;
        Enemy e = MakeEnemy({0, 0, -6}, 1000, false);
        if (!c.alive) e.animator->SetEnabled(false);
        b->targetEnemy = e.object;
        Step();
        b->fireRate = 0; // one flame
        int start = 0;
        while (!b->fireEffect->gameObject()->activeSelf() && start < 20) {
            Step();
            ++start;
        }
        ASSERT_LT(start, 20);
        EXPECT_TRUE(b->fireEffect->isPlaying());
        EXPECT_EQ(e.fire->gameObject()->activeSelf(), c.alive);
        EXPECT_EQ(e.fire->isPlaying(), c.alive);

        // Its first step ran in that frame; the 48th, 0.75 s of frame time in all, puts it out.
        const engine::Ref<GameObject> enemy(e.object);
        int shown = 1, ticks = 0;
        float last = e.health->health;
        ticks += last < 1000;
        for (int step = 2; step <= 60; ++step) {
            if (c.destroyedAfterFirstTick && step == 20) engine::Destroy(e.object);
            Step();
            if (b->fireEffect->gameObject()->activeSelf()) ++shown;
            if (enemy && e.health->health < last) {
                ++ticks;
                last = e.health->health;
            }
        }
        EXPECT_EQ(shown, 47);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_FALSE(b->fireEffect->isPlaying());
        engine::Destroy(b->gameObject());
        engine::Destroy(enemy);
        Steps(2);
    }
}

TEST_F(GunRoutinesTest, TheArcTakesItsPointCountFromTheDistanceAndJittersEveryPoint) {
    struct Case {
        float d;
        int points;
    };
    const Case cases[] = {{0, 3}, {0.5f, 3}, {1, 5}, {2.5f, 5}, {3, 7}, {9, 7}};
    Building* b = Armed(kTesla);
    b->fireRate = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const glm::vec3 start = b->teslaStartSpawnPosition->position();
        Enemy e = MakeEnemy(start + glm::vec3(c.d, 0, 0), 1000, false);
        engine::Random::InitState(99);
        b->StartCoroutine(b->UpdateTeslaLineRendererPositions(e.object->transform()));

        const engine::LineRenderer& line = *b->teslaLineRenderer;
        EXPECT_TRUE(line.gameObject()->activeSelf());
        ASSERT_EQ(line.positionCount(), c.points);
        EXPECT_EQ(b->numberOfSegments, c.points - 1);
        // Each point lies on the straight way from the start to the enemy, shifted by x in [-0.1, 0.1],
        // then y in [-0.125, 0.125], drawn in that order; z is never shifted.
        engine::Random::InitState(99);
        const float stepLength = c.d / static_cast<float>(c.points - 1);
        for (int i = 0; i < c.points; ++i) {
            const float rx = engine::Random::Range(-0.1f, 0.1f);
            const float ry = engine::Random::Range(-0.125f, 0.125f);
            const glm::vec3 onTheWay = start + glm::vec3(stepLength * static_cast<float>(i), 0, 0);
            const glm::vec3 p = line.GetPosition(i);
            EXPECT_NEAR(p.x, onTheWay.x + rx, 1e-5f) << i;
            EXPECT_NEAR(p.y, onTheWay.y + ry, 1e-5f) << i;
            EXPECT_EQ(p.z, start.z) << i;
        }
        engine::Destroy(e.object);
        Steps(2); // the arc sees its enemy gone and hides
        EXPECT_FALSE(line.gameObject()->activeSelf());
    }
}

TEST_F(GunRoutinesTest, TheArcHidesAfterOneSecondAndItsStrikeHitsOnce) {
    Building* b = Armed(kTesla);
    b->mainDamage = 9;
    b->fireRate = 64;
    b->timeSinceLastAttack = 0;
    Enemy e = MakeEnemy({2, 0, -5});
    const int floating = FloatingNumbers();
    Step();
    b->fireRate = 0;
    int shownFrom = 0;
    for (int frame = 1; frame <= 10 && !shownFrom; ++frame) {
        Step();
        if (b->teslaLineRenderer->gameObject()->activeSelf()) shownFrom = frame;
    }
    ASSERT_GT(shownFrom, 0);
    EXPECT_EQ(e.health->health, 1000 - 9);
    EXPECT_EQ(FloatingNumbers(), floating);
    // Its first step ran with the strike; 64 steps later it has had its second and hides.
    int shown = 1;
    for (int frame = 1; frame <= 80; ++frame) {
        Step();
        if (b->teslaLineRenderer->gameObject()->activeSelf()) ++shown;
    }
    EXPECT_EQ(shown, 64);
    EXPECT_EQ(e.health->health, 1000 - 9);
}

} // namespace

// Particles stepped by game frames: bursts, emission rate, gravity, lifetime, stop and pause.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "support/WorldFixture.h"

namespace {

using engine::ParticleSystem;

// Runs a particle system inside a test world and checks particle counts, positions and play state
// after a known number of fixed frames. Each test takes a system that emits nothing by itself,
// switches on only the settings it examines, starts it and then steps the world. The frame counts
// rest on kFrame being 1/64 of a second, so 64 frames make one second. Several tests step one
// frame past a limit, so that rounding at the boundary cannot decide the result.
class ParticleSystemTest : public testing_support::WorldTest {
protected:
    ParticleSystem* Make(bool playOnAwake = false) {
        auto* go = engine::GameObject::Create("Sparks");
        go->transform()->SetPosition({0, 5, 0});
        // Added inactive so the settings are in place before Awake.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->emissionRate = 0;
        ps->startLifetime = 1;
        ps->startSpeed = 0;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstFallsUnderGravityAndDiesAtItsLifetime) {
    ParticleSystem* ps = Make();
    ps->burstCount = 8;
    ps->gravityModifier = 1;
    ps->Play();
    // An explicit Play emits the burst at once, before any frame has run.
    EXPECT_EQ(ps->particleCount(), 8);
    world->StepFrames(32, kFrame); // half a second
    ASSERT_EQ(ps->particleCount(), 8);
    const float y = ps->particles()[0].position.y;
    // Free fall for half a second drops 0.5 * 9.81 * 0.25 = 1.23, from 5 to about 3.77. The band
    // of 0.95 to 1.1 times that drop leaves room for the error of stepwise integration.
    EXPECT_LT(y, 5 - 0.5f * 9.81f * 0.25f * 0.95f);
    EXPECT_GT(y, 5 - 0.5f * 9.81f * 0.25f * 1.1f);
    world->StepFrames(33, kFrame);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateInScaledTimeOnly) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 32;
    ps->startLifetime = 10;
    ps->Play();
    // At 32 per second a frame owes only half a particle, so the fraction has to carry over from
    // frame to frame to reach 8.
    world->StepFrames(16, kFrame); // a quarter second: 8 particles
    EXPECT_EQ(ps->particleCount(), 8);
    world->SetTimeScale(0);
    world->StepFrames(64, kFrame);
    EXPECT_EQ(ps->particleCount(), 8);
    world->SetTimeScale(1);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    world->StepFrames(16, kFrame);
    EXPECT_EQ(ps->particleCount(), 8); // stopping keeps what is out
    ps->Clear();
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, APlayThatDoesNotLoopEndsAfterItsDuration) {
    ParticleSystem* ps = Make();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->emissionRate = 64;
    ps->startLifetime = 0.25f;
    ps->maxParticles = 10;
    ps->Play();
    world->StepFrames(16, kFrame);
    EXPECT_EQ(ps->particleCount(), 10); // capped
    // 33 frames in all, one more than the 32 in the duration. Emission has ended, but the last
    // particles may still be alive, so isStopped is checked only after another 17 frames, longer
    // than their 16-frame lifetime.
    world->StepFrames(17, kFrame);
    EXPECT_FALSE(ps->isPlaying());
    world->StepFrames(17, kFrame);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, ConeOfZeroShootsAlongTheObjectsUp) {
    ParticleSystem* ps = Make();
    // A quarter turn about Z takes up (0, 1, 0) to (-1, 0, 0), so speed 3 becomes velocity (-3, 0,
    // 0).
    ps->gameObject()->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    ps->coneAngle = 0;
    ps->startSpeed = 3;
    ps->burstCount = 4;
    ps->Play();
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.x, -3, 1e-4f);
        EXPECT_NEAR(p.velocity.y, 0, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsACopyFromATemplate) {
    ParticleSystem* ps = Make(true);
    EXPECT_TRUE(ps->isPlaying());
    // With the source stopped, the copy can be playing only because it started itself.
    ps->Stop();
    auto* copy = engine::Instantiate(ps->gameObject());
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeBurstsAtTheFirstUpdateWithWhatWasSetSince) {
    struct Case {
        const char* what;
        bool stopFirst;
        int expected;
    } cases[] = {
        {"burst set after the component was added", false, 6},
        {"stopped before its first update", true, 0},
    };
    for (const Case& c : cases) {
        auto* ps = engine::GameObject::Create("Hit")->AddComponent<ParticleSystem>(); // active: awake now
        EXPECT_TRUE(ps->isPlaying()) << c.what;
        ps->emissionRate = 0;
        ps->burstCount = 6;
        if (c.stopFirst) ps->Stop();
        // Unlike after an explicit Play, the burst waits for the first update, so a count set
        // after Awake still applies and Stop can cancel it.
        EXPECT_EQ(ps->particleCount(), 0) << c.what;
        world->Frame(kFrame);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
        world->Frame(kFrame);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what; // one burst only
    }
}

TEST_F(ParticleSystemTest, AHugeRateFillsUpToTheCapAndNoFurther) {
    // Even 1e12 per second owes about 1.6e10 particles in one frame, more than a 32-bit int holds.
    for (float rate : {1e12f, 3e38f, std::numeric_limits<float>::infinity()}) {
        ParticleSystem* ps = Make();
        ps->emissionRate = rate;
        ps->startLifetime = 10;
        ps->maxParticles = 50;
        ps->Play();
        world->Frame(kFrame);
        EXPECT_EQ(ps->particleCount(), 50) << rate;
        // Clear removes the particles without ending play, so the next frame fills up to the new
        // cap.
        ps->Clear();
        ps->maxParticles = 80;
        world->Frame(kFrame); // what was owed while full is not paid out beyond the cap
        EXPECT_EQ(ps->particleCount(), 80) << rate;
        engine::Destroy(ps->gameObject());
    }
}

} // namespace

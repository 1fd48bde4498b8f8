#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Stepper : public Component {
public:
    int steps = 0;
    float lastFixedDelta = 0;
    void FixedUpdate() override {
        ++steps;
        lastFixedDelta = Time::deltaTime();
    }
};

using TimeTest = testing_support::WorldTest;

TEST_F(TimeTest, FixedStepsFollowScaledTimeWithoutDrift) {
    Stepper* s = GameObject::Create("S")->AddComponent<Stepper>();
    struct Case {
        double scale;
        double seconds;
        int steps;
    };
    // Sixtieths of a second are not exact in binary; a minute of them must still give 50 steps a second.
    for (const Case c : {Case{1.0, 60.0, 3000}, Case{0.5, 2.0, 50}, Case{0.0, 5.0, 0}, Case{2.0, 1.0, 100}}) {
        s->steps = 0;
        world->SetTimeScale(c.scale);
        world->Advance(c.seconds, 1.0 / 60.0);
        EXPECT_EQ(s->steps, c.steps) << "time scale " << c.scale;
    }
    EXPECT_FLOAT_EQ(s->lastFixedDelta, 0.02f);
}

TEST_F(TimeTest, DeltaTimeIsScaledAndCappedAndTimeStandsStillAtScaleZero) {
    world->Frame(kFrame);
    EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(kFrame));
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), static_cast<float>(kFrame));
    world->SetTimeScale(0);
    const float before = Time::time();
    world->StepFrames(10, kFrame);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 11);
    world->SetTimeScale(1);
    world->Frame(2.0); // a stall: one frame never advances game time by more than a third of a second
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
}

} // namespace

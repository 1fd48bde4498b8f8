// The decoration animation: per-frame turning, bobbing and pulsing, and the two-point move.
#include "kit/AnimationScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using VarnelKit::AnimationScript;

// Records the x of the prop every frame, for questions about where the move went.
struct Track {
    std::vector<double> times;
    std::vector<float> xs;
    float MaxX(double from, double to) const { return Extreme(from, to, true); }
    float MinX(double from, double to) const { return Extreme(from, to, false); }
    float Extreme(double from, double to, bool max) const {
        float best = max ? -1e9f : 1e9f;
        for (size_t i = 0; i < times.size(); ++i)
            if (times[i] >= from && times[i] <= to)
                best = max ? std::max(best, xs[i]) : std::min(best, xs[i]);
        return best;
    }
};

class AnimationScriptTest : public testing_support::WorldTest {
protected:
    AnimationScript* Make() {
        prop = GameObject::Create("Prop");
        return prop->AddComponent<AnimationScript>();
    }
    Transform& t() const { return *prop->transform(); }
    /// Runs frames until `seconds` of game time have passed since the world began, recording x.
    void Record(double until, double frame = kFrame) {
        while (world->time() + 1e-9 < until) {
            world->Frame(frame);
            track.times.push_back(world->time());
            track.xs.push_back(t().position().x);
        }
    }

    GameObject* prop = nullptr;
    Track track;
};

TEST_F(AnimationScriptTest, NewComponentStartsGoingUpAndScalingUp) {
    AnimationScript* a = Make();
    EXPECT_TRUE(a->goingUp);
    EXPECT_TRUE(a->scalingUp);
    EXPECT_FALSE(a->isAnimated);
    EXPECT_FALSE(a->Loop);
    EXPECT_EQ(a->floatSpeed, 0.0f);
}

TEST_F(AnimationScriptTest, TurnsAboutItsOwnAxesAtAngleTimesSpeedPerSecond) {
    AnimationScript* a = Make();
    // Tipped over first: a turn about its own y axis is then not a turn about the world's.
    const glm::quat tipped = Transform::EulerToQuat({90, 0, 0});
    t().SetLocalRotation(tipped);
    a->isAnimated = true;
    a->isRotating = true;
    a->rotationAngle = {0, 30, 0};
    a->rotationSpeed = 3;
    world->StepFrames(32, kFrame); // 0.5 s at 90 degrees a second
    const glm::quat expected = tipped * Transform::EulerToQuat({0, 45, 0});
    EXPECT_NEAR(std::abs(glm::dot(t().localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(AnimationScriptTest, BobbingRunsOnePhaseForwardThenTwoBackThenTwoForward) {
    AnimationScript* a = Make();
    a->isAnimated = true;
    a->isFloating = true;
    a->floatSpeed = 0.01f;
    a->floatRate = 1;
    // Its own z axis points along world +x, so the step must follow the object's axes.
    t().SetLocalRotation(Transform::EulerToQuat({0, 90, 0}));
    // Turning points, not fixed times: summing 1/60 in single precision can stretch a phase by a frame.
    Record(5.5, 1.0 / 60.0);
    const float firstPeak = track.MaxX(0, 2), trough = track.MinX(2, 4), secondPeak = track.MaxX(4, 5.5);
    EXPECT_NEAR(firstPeak, 0.6f, 0.025f);
    EXPECT_NEAR(trough - firstPeak, -1.2f, 0.025f);
    EXPECT_NEAR(secondPeak - trough, 1.2f, 0.025f);
    EXPECT_NEAR(t().position().z, 0.0f, 1e-4f);
}

TEST_F(AnimationScriptTest, PulseCoversItsShareOfTheRemainingWayAndSnapsWhenTheShareExceedsOne) {
    struct Case {
        float scaleSpeed;
        float expected; // x scale after one frame of 1/64 s, from 1 toward 3
    };
    for (const Case c : {Case{32, 2.0f}, Case{64, 3.0f}, Case{500, 3.0f}, Case{-10, 1.0f}}) {
        SCOPED_TRACE(c.scaleSpeed);
        AnimationScript* a = Make();
        a->isAnimated = true;
        a->isScaling = true;
        a->startScale = glm::vec3(1);
        a->endScale = glm::vec3(3);
        a->scaleSpeed = c.scaleSpeed;
        a->scaleRate = 10;
        world->Frame(kFrame);
        EXPECT_FLOAT_EQ(t().localScale().x, c.expected);
        engine::Destroy(prop);
    }
}

TEST_F(AnimationScriptTest, PulseTurnsBackTowardStartScaleWhenAPhaseEnds) {
    AnimationScript* a = Make();
    a->isAnimated = true;
    a->isScaling = true;
    a->startScale = glm::vec3(1);
    a->endScale = glm::vec3(2);
    a->scaleSpeed = 1000; // snaps every frame, so the scale shows the aimed value
    a->scaleRate = 0.25f;
    world->StepFrames(16, kFrame); // the 16th frame ends the first phase
    EXPECT_FLOAT_EQ(t().localScale().x, 2.0f);
    EXPECT_FALSE(a->scalingUp);
    world->Frame(kFrame);
    EXPECT_FLOAT_EQ(t().localScale().x, 1.0f);
}

class TwoPointMoveTest : public AnimationScriptTest {
protected:
    AnimationScript* MakeMover(bool shouldUseTween, bool tweenMove, bool loop) {
        AnimationScript* a = Make();
        t().SetLocalPosition({1, 0, 0});
        a->ShouldUseTween = shouldUseTween;
        a->TweenMove = tweenMove;
        a->Loop = loop;
        a->TweenMoveStartPos = {0, 0, 0};
        a->TweenMoveEndPos = {2, 0, 0};
        a->TimeDurationOfTweenMove = 1;
        return a;
    }
};

TEST_F(TwoPointMoveTest, GoesToTheEndBackToTheStartAndRepeatsUntilLoopIsCleared) {
    AnimationScript* a = MakeMover(true, true, true);
    Record(2.5);
    EXPECT_GE(track.MinX(0, 1), 1.0f) << "the first leg leaves from where the prop stands";
    EXPECT_FLOAT_EQ(track.MaxX(0, 1.5), 2.0f);
    EXPECT_FLOAT_EQ(track.MinX(1.5, 2.5), 0.0f);
    a->Loop = false; // the cycle under way still finishes, then no more
    Record(6);
    EXPECT_FLOAT_EQ(track.MaxX(2.5, 3.5), 2.0f);
    EXPECT_FLOAT_EQ(track.MinX(3.5, 4.5), 0.0f);
    EXPECT_FLOAT_EQ(track.MaxX(4.5, 6), 0.0f);
}

TEST_F(TwoPointMoveTest, RunsOnlyWithBothSwitchesAndLoopSetAtTheFirstFrame) {
    struct Case {
        bool shouldUseTween, tweenMove, loop;
    };
    for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.shouldUseTween << c.tweenMove << c.loop);
        AnimationScript* a = MakeMover(c.shouldUseTween, c.tweenMove, c.loop);
        world->StepFrames(64, kFrame);
        a->Loop = true; // too late: the routine looked once, at the first frame
        a->ShouldUseTween = a->TweenMove = true;
        world->StepFrames(192, kFrame);
        EXPECT_EQ(t().localPosition(), glm::vec3(1, 0, 0));
        engine::Destroy(prop);
        world->Frame(kFrame);
    }
}

TEST_F(TwoPointMoveTest, MasterSwitchOffStopsTheFrameAnimationButNotTheMove) {
    AnimationScript* a = MakeMover(true, true, true);
    a->isAnimated = false;
    a->isRotating = a->isFloating = a->isScaling = true;
    a->rotationAngle = {0, 90, 0};
    a->rotationSpeed = 1;
    a->floatSpeed = 0.5f;
    a->floatRate = 1;
    a->startScale = glm::vec3(1);
    a->endScale = glm::vec3(4);
    a->scaleSpeed = 10;
    a->scaleRate = 1;
    Record(1.5);
    EXPECT_FLOAT_EQ(track.MaxX(0, 1.5), 2.0f);
    EXPECT_EQ(t().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t().localScale(), glm::vec3(1));
    EXPECT_EQ(t().localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(a->floatTimer, 0.0f);
}

TEST_F(TwoPointMoveTest, EverythingStandsStillWhileTheGameIsPaused) {
    AnimationScript* a = MakeMover(true, true, true);
    a->isAnimated = a->isRotating = a->isFloating = a->isScaling = true;
    a->rotationAngle = {0, 90, 0};
    a->rotationSpeed = 1;
    a->floatSpeed = 0.01f; // a step per frame, not per second: it must not creep on while paused
    a->floatRate = 1;
    a->endScale = glm::vec3(4);
    a->scaleSpeed = 1;
    a->scaleRate = 1;
    world->StepFrames(8, kFrame);
    world->SetTimeScale(0);
    const glm::vec3 position = t().localPosition();
    const glm::quat rotation = t().localRotation();
    const glm::vec3 scale = t().localScale();
    world->StepFrames(200, kFrame);
    EXPECT_EQ(t().localPosition(), position);
    EXPECT_EQ(t().localRotation(), rotation);
    EXPECT_EQ(t().localScale(), scale);
    world->SetTimeScale(1);
    world->Frame(kFrame);
    EXPECT_NE(t().localPosition(), position) << "and goes on when the game resumes";
}

} // namespace

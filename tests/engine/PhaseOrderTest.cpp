// Order inside a phase: hooks run by their order key whatever order the services were made in, so the
// camera brain steers from the poses the tweens set in the same frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/CameraBrain.h"
#include "engine/platform/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class PhaseOrderTest : public testing_support::WorldTest {};

TEST_F(PhaseOrderTest, HooksRunByOrderThenByWhenTheyWereAdded) {
    struct Case {
        std::string name;
        std::vector<int> orders; // added in this sequence; hook i records i
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"all default", {0, 0, 0}, {0, 1, 2}},
        {"a first-order hook added last", {0, 0, World::kTweenHookOrder}, {2, 0, 1}},
        {"mixed", {5, World::kTweenHookOrder, 0, 5, -1, World::kTweenHookOrder}, {1, 5, 4, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        world.reset(); // one world at a time
        world = std::make_unique<World>();
        std::vector<int> ran;
        for (size_t i = 0; i < c.orders.size(); ++i)
            world->AddPhaseHook(
                Phase::Tweens, [&ran, i] { ran.push_back(static_cast<int>(i)); }, c.orders[i]);
        world->Frame(kFrame);
        EXPECT_EQ(ran, c.expected) << c.name;
    }
}

TEST_F(PhaseOrderTest, AHookAddedWhileItsPhaseRunsNeverRepeatsTheRunningOne) {
    std::vector<std::string> ran;
    world->AddPhaseHook(
        Phase::Tweens, [&ran] { ran.push_back("early"); }, -10);
    world->AddPhaseHook(Phase::Tweens, [&ran] {
        ran.push_back("adder");
        if (ran.size() == 2) {
            // One sorting before the running hook waits for the next pass; one after it runs in this one.
            World::Current().AddPhaseHook(
                Phase::Tweens, [&ran] { ran.push_back("before"); }, -1);
            World::Current().AddPhaseHook(
                Phase::Tweens, [&ran] { ran.push_back("after"); }, 1);
        }
    });
    world->AddPhaseHook(
        Phase::Tweens, [&ran] { ran.push_back("late"); }, 5);
    world->StepFrames(2, kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "adder", "after", "late", "early", "before", "adder",
                                             "after", "late"}));
}

// Copies the main camera's position in LateUpdate, as a second camera following the first would.
class Follower : public Component {
public:
    Ref<Camera> main;
    glm::vec3 seen{0};
    void LateUpdate() override { seen = main->transform()->position(); }
};

TEST_F(PhaseOrderTest, BrainMadeBeforeTheTweensStillSteersFromThisFramesTweenedPose) {
    // The brain's service exists before the first tween makes the tween system: the order a real scene
    // builds things in.
    GameObject* eye = GameObject::Create("Main Camera");
    Camera* camera = eye->AddComponent<Camera>();
    eye->AddComponent<CameraBrain>();
    auto* view = GameObject::Create("View")->AddComponent<VirtualCamera>();
    auto* follower = GameObject::Create("World3DCamera")->AddComponent<Follower>();
    follower->main = camera;
    world->Frame(kFrame);
    ASSERT_EQ(world->FindService<TweenSystem>(), nullptr);

    Tween::Move(*view->transform(), {0, 0, 10}, 1.0);
    for (int frame = 0; frame < 5; ++frame) {
        world->Frame(kFrame);
        const float z = view->transform()->position().z;
        EXPECT_GT(z, 0) << "frame " << frame;
        EXPECT_EQ(camera->transform()->position().z, z) << "frame " << frame;
        EXPECT_EQ(follower->seen.z, z) << "frame " << frame;
    }
}

} // namespace

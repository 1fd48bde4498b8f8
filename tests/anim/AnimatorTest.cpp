// The animation controller and the mesh-animation player: bool parameters choose states through the
// transition table, clip events reach the object's components once per pass in scaled time, and the
// procedural poses follow what the players show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/MeshAnimator.h"
#include "engine/anim/ProceduralPose.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class HitCounter : public Component {
public:
    int hits = 0;
    int steps = 0;
    void Hit() { ++hits; }
    void Step() { ++steps; }
    static void RegisterMethods(MethodTable& table) {
        table.Add<HitCounter, &HitCounter::Hit>("Hit");
        table.Add<HitCounter, &HitCounter::Step>("Step");
    }
};

int ErrorsMentioning(const std::string& text) {
    int n = 0;
    for (const LogLine& line : Debug::Lines())
        if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    return n;
}

float DegreesBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class AnimatorTest : public testing_support::WorldTest {
protected:
    // The enemy's controller: three bools, each selecting its state from any state.
    Animator* MakeEnemyAnimator(GameObject* object) {
        auto* a = object->AddComponent<Animator>();
        a->AddState("Walk");
        a->AddTransition("", "isAttack", true, "Attack");
        a->AddTransition("", "isWalking", true, "Walk");
        a->AddTransition("", "isIdel", true, "Idle");
        return a;
    }
    static void SetPose(Animator* a, bool attack, bool idle, bool walking) {
        a->SetBool("isAttack", attack);
        a->SetBool("isIdel", idle);
        a->SetBool("isWalking", walking);
    }
};

TEST_F(AnimatorTest, BoolParametersChooseTheStateThroughTheTable) {
    Animator* a = MakeEnemyAnimator(GameObject::Create("Enemy"));
    struct Case {
        bool attack, idle, walking;
        const char* state;
    };
    const std::vector<Case> cases = {
        {true, false, false, "Attack"}, {false, true, false, "Idle"},    {false, false, true, "Walk"},
        {true, false, false, "Attack"}, {false, false, false, "Attack"}, // nothing true: the state holds
    };
    for (const Case& c : cases) {
        SetPose(a, c.attack, c.idle, c.walking);
        world->Frame(kFrame);
        EXPECT_EQ(a->currentState(), c.state) << c.attack << c.idle << c.walking;
    }
    // A condition that stays true does not re-enter its state every frame.
    const int attacks = a->playCount("Attack");
    SetPose(a, true, false, false);
    world->StepFrames(10, kFrame);
    EXPECT_EQ(a->playCount("Attack"), attacks);

    // A transition bound to its source state applies only there; the first one that applies wins.
    auto* b = GameObject::Create("Other")->AddComponent<Animator>();
    b->AddState("A");
    b->AddTransition("B", "go", true, "C");
    b->AddTransition("A", "go", true, "B");
    b->SetBool("go", true);
    world->Frame(kFrame);
    EXPECT_EQ(b->currentState(), "B");
    world->Frame(kFrame);
    EXPECT_EQ(b->currentState(), "C");

    // Switched off, the controller stops choosing.
    a->SetEnabled(false);
    SetPose(a, false, true, false);
    world->StepFrames(3, kFrame);
    EXPECT_EQ(a->currentState(), "Attack");
}

TEST_F(AnimatorTest, EventsFireOncePerPassInScaledTimeOnEveryComponentOfTheObject) {
    GameObject* object = GameObject::Create("Enemy");
    auto* first = object->AddComponent<HitCounter>();
    auto* second = object->AddComponent<HitCounter>();
    auto* other = GameObject::Create("Bystander")->AddComponent<HitCounter>();
    Animator* a = MakeEnemyAnimator(object);
    a->SetClip("Attack", {"Attack", 1, true, {}}).AddEvent(0.5f, "Hit").AddEvent(0, "Step");
    SetPose(a, true, false, false);

    world->Frame(kFrame); // enters Attack; the event at the very start fires in the first frame
    EXPECT_EQ(first->steps, 1);
    EXPECT_EQ(first->hits, 0);
    world->StepFrames(31, kFrame); // 0.5 s into the pass
    EXPECT_EQ(first->hits, 0);
    world->Frame(kFrame);
    EXPECT_EQ(first->hits, 1);
    world->StepFrames(64 * 2, kFrame); // two more passes
    EXPECT_EQ(first->hits, 3);
    EXPECT_EQ(second->hits, 3);
    EXPECT_EQ(other->hits, 0);
    EXPECT_EQ(first->steps, 3);

    // Paused, the clip stands still and nothing fires.
    world->SetTimeScale(0);
    const double at = a->stateTime();
    world->StepFrames(200, kFrame);
    EXPECT_EQ(first->hits, 3);
    EXPECT_EQ(a->stateTime(), at);
    // Faster game time fires every pass it crosses, each once.
    world->SetTimeScale(4);
    world->StepFrames(32, kFrame); // 2 s of game time
    EXPECT_EQ(first->hits, 5);

    // Leaving the state and coming back starts the clip again.
    world->SetTimeScale(1);
    SetPose(a, false, true, false);
    world->Frame(kFrame);
    SetPose(a, true, false, false);
    world->Frame(kFrame);
    EXPECT_NEAR(a->normalizedTime(), kFrame, 1e-9);
}

TEST_F(AnimatorTest, AClipThatStopsFiresItsEndOnceAndAnUnknownMethodLogsOneError) {
    GameObject* object = GameObject::Create("Enemy");
    auto* counter = object->AddComponent<HitCounter>();
    auto* a = object->AddComponent<Animator>();
    a->SetClip("Die", {"Die", 0.5f, false, {}}).AddEvent(1, "Hit").AddEvent(0.5f, "Vanish");
    a->SetClip("Run", {"Run", 0.25f, true, {}}).AddEvent(0.5f, "Vanish");
    world->StepFrames(64, kFrame);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_NEAR(a->stateTime(), 0.5, 1e-9);
    EXPECT_EQ(ErrorsMentioning("'Vanish'"), 1);
    EXPECT_TRUE(Debug::Contains("'Enemy'"));
    a->Play("Run");
    world->StepFrames(64, kFrame);
    EXPECT_EQ(ErrorsMentioning("'Vanish'"), 1);
}

TEST_F(AnimatorTest, AReceiverThatSwitchesTheAnimatorOffStopsTheRestOfTheStep) {
    class Killer : public Component {
    public:
        int calls = 0;
        void Die() {
            ++calls;
            GetComponent<Animator>()->SetEnabled(false);
        }
        static void RegisterMethods(MethodTable& table) { table.Add<Killer, &Killer::Die>("Die"); }
    };
    GameObject* object = GameObject::Create("Enemy");
    auto* killer = object->AddComponent<Killer>();
    auto* a = object->AddComponent<Animator>();
    // A short clip and a long frame: three passes in one step, but the first call ends it.
    a->SetClip("Loop", {"Loop", 0.1f, true, {}}).AddEvent(0.5f, "Die");
    world->Frame(0.3);
    EXPECT_EQ(killer->calls, 1);
}

TEST_F(AnimatorTest, MeshAnimatorPlaysByIndexAndByName) {
    GameObject* object = GameObject::Create("Skeleton");
    auto* counter = object->AddComponent<HitCounter>();
    auto* m = object->AddComponent<MeshAnimator>();
    m->AddClip("walk");
    m->AddClip("attack", 0.5f).AddEvent(0.5f, "Hit");
    m->AddClip("death", 1, false);
    m->AddClip("idle");
    EXPECT_EQ(m->clipNames(), (std::vector<std::string>{"walk", "attack", "death", "idle"}));
    EXPECT_EQ(m->currentClipIndex(), -1);
    world->Frame(kFrame); // first frame: the default clip
    EXPECT_EQ(m->currentClipName(), "walk");
    EXPECT_TRUE(m->isPlaying());

    m->Play("attack");
    EXPECT_EQ(m->currentClipIndex(), 1);
    world->StepFrames(64, kFrame); // two passes of 0.5 s
    EXPECT_EQ(counter->hits, 2);

    m->Play(3);
    EXPECT_EQ(m->currentClipName(), "idle");
    for (int bad : {4, -1}) m->Play(bad);
    m->Play("fly");
    EXPECT_EQ(m->currentClipName(), "idle");
    EXPECT_TRUE(Debug::Contains("index 4"));
    EXPECT_TRUE(Debug::Contains("'fly'"));

    // The death clip does not loop: it ends and the player stops on it.
    m->Play(2);
    world->StepFrames(70, kFrame);
    EXPECT_EQ(m->currentClipName(), "death");
    EXPECT_FALSE(m->isPlaying());
    EXPECT_NEAR(m->time(), 1, 1e-9);
    // Switched off, a clip asked for is current but does not run.
    m->SetEnabled(false);
    m->Play(1);
    world->StepFrames(64, kFrame);
    EXPECT_EQ(m->currentClipIndex(), 1);
    EXPECT_EQ(m->time(), 0);
}

TEST_F(AnimatorTest, ProceduralPoseShowsTheControllersStateOnTheBody) {
    GameObject* model = GameObject::Create("Model");
    Animator* a = MakeEnemyAnimator(model);
    a->SetClip("Attack", {"Attack", 1, true, {}});
    auto* pose = model->AddComponent<ProceduralPose>();
    GameObject* arm = GameObject::Create("RightArm", model->transform());
    GameObject* leg = GameObject::Create("LeftLeg", model->transform());
    arm->transform()->SetLocalPosition({0.4f, 1.2f, 0});
    pose->rightArm = arm->transform();
    pose->leftLeg = leg->transform();

    world->StepFrames(8, kFrame);
    EXPECT_EQ(pose->pose(), ProceduralPose::Pose::Walk);
    const glm::quat legA = leg->transform()->localRotation();
    world->StepFrames(8, kFrame);
    EXPECT_GT(DegreesBetween(leg->transform()->localRotation(), legA), 5); // the leg swings

    SetPose(a, true, false, false);
    world->StepFrames(2, kFrame);
    EXPECT_EQ(pose->pose(), ProceduralPose::Pose::Attack);
    const glm::quat raised = arm->transform()->localRotation();
    world->StepFrames(32, kFrame);
    EXPECT_GT(DegreesBetween(arm->transform()->localRotation(), raised), 45); // the arm swings
    EXPECT_NEAR(arm->transform()->localPosition().x, 0.4f, 1e-6f);

    // A switched-off controller is a dead enemy: the model falls over and stays down.
    model->transform()->SetEulerAngles({0, 45, 0});
    a->SetEnabled(false);
    world->StepFrames(64, kFrame);
    EXPECT_EQ(pose->pose(), ProceduralPose::Pose::Death);
    EXPECT_NEAR(glm::dot(model->transform()->up(), glm::vec3(0, 1, 0)), 0, 1e-4f);

    EXPECT_EQ(ProceduralPose::PoseForName("isIdel"), ProceduralPose::Pose::Idle);
    EXPECT_EQ(ProceduralPose::PoseForName("ATTACK_1"), ProceduralPose::Pose::Attack);
    EXPECT_EQ(ProceduralPose::PoseForName("death"), ProceduralPose::Pose::Death);
}

} // namespace

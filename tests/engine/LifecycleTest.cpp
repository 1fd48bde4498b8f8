/*
 * Checks the order in which the world calls components, by comparing a journal of calls with the
 * exact list expected. Recorder components append to one shared journal, and Take empties it
 * between steps, so each expectation covers just the calls since the previous one. Fixed steps
 * fall on every second frame, so whether FixedUpdate appears depends on how many frames a test has
 * already run. Further tests cover delayed destruction and a component that fails during Update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Shared by all recorders so that calls on different objects keep their relative order. SetUp
// clears it, since it outlives a single test.
std::vector<std::string> journal;

// Writes every lifecycle call as "<object>.<call>".
class Recorder : public Component {
public:
    // Optional action run after the call is noted, so whatever it causes appears behind this
    // object's own Update line.
    std::function<void(Recorder&)> onUpdate;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Reads the object's name at the time of the call, so the object must still be reachable from
    // OnDestroy.
    void Note(const char* call) { journal.push_back(gameObject()->name() + "." + call); }
};

class LifecycleTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A fixed step every second frame keeps the expected journals easy to read.
        world->SetFixedDeltaTime(2 * kFrame);
        journal.clear();
    }
    // Returns the lines and leaves the journal empty in one step.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, SceneObjectsAwakeAtLoadStartOnFirstFrameAndFollowTheFrameOrder) {
    world->RegisterScene("Main", 0, [] {
        GameObject::Create("A")->AddComponent<Recorder>();
        GameObject* b = GameObject::Create("B");
        b->AddComponent<Recorder>();
        // Switched off after its component was added, yet B gets no Awake, because those calls
        // wait until the builder has returned.
        b->SetActive(false);
    });
    ASSERT_TRUE(world->LoadSceneNow("Main"));
    // Awake and OnEnable run after the whole scene is built, never for the inactive object.
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));

    world->Frame(kFrame); // no fixed step yet
    EXPECT_EQ(Take(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
    world->Frame(kFrame); // the first fixed step
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    GameObject* b = GameObject::Find("B"); // inactive objects are not found
    EXPECT_EQ(b, nullptr);
    GameObject* bTree = nullptr;
    // Find skips inactive objects, so B is picked out by walking over all objects.
    world->ForEachObject([&](GameObject& o) {
        if (o.name() == "B") bTree = &o;
    });
    ASSERT_NE(bTree, nullptr);
    bTree->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"B.Awake", "B.OnEnable"}));
    world->Frame(kFrame);
    // The third frame has no fixed step. Each phase runs for all objects before the next begins,
    // so both updates come before either LateUpdate.
    EXPECT_EQ(Take(), (Lines{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));

    bTree->SetActive(false);
    bTree->SetActive(true); // a second activation: OnEnable again, no second Awake or Start
    world->Frame(kFrame);
    EXPECT_EQ(Take(), (Lines{"B.OnDisable", "B.OnEnable", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                             "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsOnTheNextFrame) {
    Recorder* a = GameObject::Create("A")->AddComponent<Recorder>();
    world->Frame(kFrame);
    // Drops the lines of the first frame, in which A started, so that the next frame is the one
    // with a fixed step.
    Take();
    a->onUpdate = [](Recorder& self) {
        GameObject::Create("C")->AddComponent<Recorder>();
        // Clears itself after one run; otherwise every later frame would make another C.
        self.onUpdate = nullptr;
    };
    world->Frame(kFrame);
    // C wakes at once, in the middle of A's frame, but gets no LateUpdate because it has not
    // started yet.
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "C.Awake", "C.OnEnable", "A.LateUpdate"}));
    world->Frame(kFrame);
    EXPECT_EQ(Take(), (Lines{"C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyedDuringUpdateFinishesTheFrameThenGoes) {
    Recorder* a = GameObject::Create("A")->AddComponent<Recorder>();
    Recorder* d = GameObject::Create("D")->AddComponent<Recorder>();
    GameObject::Create("Child", d->transform())->AddComponent<Recorder>();
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, unlike the
    // plain pointer d.
    Ref<GameObject> dRef = d->gameObject();
    world->Frame(kFrame);
    Take();
    a->onUpdate = [&](Recorder&) { Destroy(dRef.get()); };
    world->Frame(kFrame);
    // Destruction takes effect at the end of the frame: D still updates this frame, children go with it.
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "D.FixedUpdate", "Child.FixedUpdate", "A.Update", "D.Update",
                             "Child.Update", "A.LateUpdate", "D.LateUpdate", "Child.LateUpdate",
                             "D.OnDisable", "Child.OnDisable", "Child.OnDestroy", "D.OnDestroy"}));
    EXPECT_FALSE(dRef);
    a->onUpdate = nullptr;
    world->Frame(kFrame);
    EXPECT_EQ(Take(), (Lines{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallsAndStartWaitsForItsFirstEnable) {
    GameObject* go = GameObject::Create("E");
    Recorder* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    world->StepFrames(2, kFrame);
    // Outside a scene load, adding the component wakes and enables it at once. The two frames that
    // follow include a fixed step and still add no line.
    EXPECT_EQ(Take(), (Lines{"E.Awake", "E.OnEnable", "E.OnDisable"}));
    r->SetEnabled(true);
    world->Frame(kFrame);
    EXPECT_EQ(Take(), (Lines{"E.OnEnable", "E.Start", "E.Update", "E.LateUpdate"}));
}

TEST_F(LifecycleTest, DelayedDestructionUsesScaledTime) {
    Ref<GameObject> target = GameObject::Create("T");
    Destroy(target.get(), 0.5);
    // 31 frames fall just short of the delay, the 100 frames at time scale 0 add nothing to it,
    // and one more normal frame completes it.
    world->StepFrames(31, kFrame);
    EXPECT_TRUE(target);
    world->SetTimeScale(0);
    world->StepFrames(100, kFrame);
    EXPECT_TRUE(target);
    world->SetTimeScale(1);
    world->Frame(kFrame); // reaches 0.5 s of game time
    EXPECT_FALSE(target);
}

class Thrower : public Component {
public:
    Ref<GameObject> missing;
    int calls = 0;
    void Update() override {
        // Counted before the failing line, so calls shows how often Update was entered and not how
        // often it finished.
        ++calls;
        missing->SetActive(true); // a null reference: logged, the game goes on
    }
};

TEST_F(LifecycleTest, NullReferenceInUpdateIsLoggedAndTheFrameGoesOn) {
    Thrower* t = GameObject::Create("Thrower")->AddComponent<Thrower>();
    Recorder* after = GameObject::Create("After")->AddComponent<Recorder>();
    (void)after;
    world->StepFrames(2, kFrame);
    // Two calls in two frames: a component that fails is still updated on the next frame.
    EXPECT_EQ(t->calls, 2);
    EXPECT_TRUE(Debug::Contains("Thrower.Update on 'Thrower' failed: NullReferenceException"));
    // After was created second and is updated after Thrower, so its two lines show that the
    // failure did not cut the Update phase short.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "After.Update"), 2);
}

} // namespace

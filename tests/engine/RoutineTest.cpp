/*
 * Drives coroutines and delayed calls on components through world frames and checks the frame on
 * which each one continues or ends. Runner's routines note the steps they reach, and Caller counts
 * the calls made to it by name. Most tests step by kFrame, which is 1/64 s, so 0.25 s is exactly
 * 16 frames and 0.5 s exactly 32. The world's routineCount() shows whether ended routines are
 * really dropped and not just left waiting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> steps;
    // Frame number at each resume of Waits: index 0 after the timed wait, index 1 after the
    // NextFrame that follows it.
    std::vector<int64_t> frames;
    double waitSeconds = 0.5;

    Routine Waits() {
        steps.push_back("first");
        co_await WaitForSeconds(waitSeconds);
        steps.push_back("after wait");
        frames.push_back(Time::frameCount());
        co_await NextFrame();
        steps.push_back("after frame");
        frames.push_back(Time::frameCount());
    }
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Inner() {
        co_await WaitForSeconds(0.25);
        steps.push_back("inner done");
    }
    Routine Outer() {
        co_await StartCoroutine(Inner());
        steps.push_back("outer resumed");
    }
    // The routine is still running when it is stopped, so it carries on to its next co_await and
    // must not be resumed from there.
    Routine StopsItself() {
        steps.push_back("before stop");
        StopAllCoroutines();
        co_await NextFrame();
        steps.push_back("never");
    }
};

class RoutineTest : public testing_support::WorldTest {
protected:
    Runner* MakeRunner() { return GameObject::Create("Runner")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndWaitResumesOnTheFrameThatReachesIt) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Waits());
    // No frame has run yet: starting a routine runs it up to its first co_await.
    EXPECT_EQ(r->steps, std::vector<std::string>{"first"});
    world->StepFrames(31, kFrame);
    EXPECT_EQ(r->steps.size(), 1u);
    world->Frame(kFrame); // frame 32: time is exactly 0.5 s
    ASSERT_EQ(r->steps.size(), 2u);
    EXPECT_EQ(r->frames[0], 32);
    world->Frame(kFrame);
    ASSERT_EQ(r->steps.size(), 3u);
    EXPECT_EQ(r->frames[1], 33);
}

TEST_F(RoutineTest, OneSecondWaitUnderSixtiethFramesResumesOnTheSixtiethFrame) {
    Runner* r = MakeRunner();
    r->waitSeconds = 1.0;
    r->StartCoroutine(r->Waits());
    // 1/60 has no exact binary form, so sixty of them may add up to slightly less than 1. The wait
    // must still end on frame 60 and not slip to 61.
    world->StepFrames(60, 1.0 / 60.0);
    ASSERT_EQ(r->frames.size(), 1u);
    EXPECT_EQ(r->frames[0], 60);
}

TEST_F(RoutineTest, WaitOfZeroEndsAtTheNextFrame) {
    Runner* r = MakeRunner();
    r->waitSeconds = 0;
    r->StartCoroutine(r->Waits());
    // Even a wait of zero suspends the routine instead of running straight on.
    EXPECT_EQ(r->steps.size(), 1u);
    world->Frame(kFrame);
    ASSERT_EQ(r->frames.size(), 1u);
    EXPECT_EQ(r->frames[0], 1);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsButNotFrames) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Waits());
    r->StartCoroutine(r->Forever());
    world->SetTimeScale(0);
    world->StepFrames(100, kFrame);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after wait"), 0);
    // One tick inside StartCoroutine and one for each of the 100 frames.
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "tick"), 101);
    world->SetTimeScale(1);
    // None of the wait passed while time was frozen, so it needs its full 32 frames now.
    world->StepFrames(32, kFrame);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after wait"), 1);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesForGood) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Waits());
    world->StepFrames(2, kFrame);
    r->gameObject()->SetActive(false);
    const size_t before = r->steps.size();
    // The routines are gone as soon as the object is switched off, without a frame in between.
    EXPECT_EQ(world->routineCount(), 0u);
    r->gameObject()->SetActive(true);
    world->StepFrames(40, kFrame);
    EXPECT_EQ(r->steps.size(), before);
    // Starting on an inactive object fails with a log line.
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(r->Forever()));
    EXPECT_TRUE(Debug::Contains("is inactive"));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    Runner* r = MakeRunner();
    Coroutine handle = r->StartCoroutine(r->Waits());
    r->StopCoroutine(handle);
    r->StopCoroutine(handle); // twice is harmless
    // Twice the length of the 0.5 s wait, so a routine that was still alive would have added its
    // next step.
    world->StepFrames(64, kFrame);
    EXPECT_EQ(r->steps, std::vector<std::string>{"first"});

    r->StartCoroutine(r->StopsItself());
    world->StepFrames(3, kFrame);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "never"), 0);
    EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesAfterItEnds) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Outer());
    // 15 frames are 0.234 s, just short of the inner wait.
    world->StepFrames(15, kFrame);
    EXPECT_TRUE(r->steps.empty());
    world->Frame(kFrame); // 0.25 s
    // The second frame leaves room for Outer to resume either in the frame where Inner ends or in
    // the one after.
    world->Frame(kFrame);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"inner done", "outer resumed"}));
}

TEST_F(RoutineTest, DestroyedOwnerEndsItsRoutines) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Forever());
    Destroy(r->gameObject());
    world->Frame(kFrame);
    EXPECT_EQ(world->routineCount(), 0u);
}

class Caller : public Component {
public:
    int calls = 0;
    void Ping() { ++calls; }
    // Invoke is given a string, so a method has to be entered here under the name it is called by.
    static void RegisterMethods(MethodTable& table) { table.Add<Caller, &Caller::Ping>("Ping"); }
};

TEST_F(RoutineTest, InvokeCallsTheNamedMethodAfterScaledSeconds) {
    Caller* c = GameObject::Create("Caller")->AddComponent<Caller>();
    c->Invoke("Ping", 0.25);
    EXPECT_TRUE(c->IsInvoking("Ping"));
    world->StepFrames(15, kFrame);
    EXPECT_EQ(c->calls, 0);
    // The 16th frame reaches 0.25 s; the call is made once and is then no longer pending.
    world->Frame(kFrame);
    EXPECT_EQ(c->calls, 1);
    EXPECT_FALSE(c->IsInvoking("Ping"));

    c->Invoke("Ping", 0.1);
    c->CancelInvoke("Ping");
    // 20 frames are 0.31 s, well past the cancelled 0.1 s.
    world->StepFrames(20, kFrame);
    EXPECT_EQ(c->calls, 1);

    // An unknown name is reported by Invoke itself, with no frame needed.
    c->Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(Debug::Contains("Trying to Invoke method: Caller.NoSuchMethod couldn't be called."));
}

} // namespace

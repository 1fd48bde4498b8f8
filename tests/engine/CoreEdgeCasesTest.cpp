// Game code doing reasonable things inside engine callbacks: switching, moving, spawning and destroying
// objects while the engine walks them, and throwing what it likes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Scene.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A component whose callbacks the test fills in; it counts what it was given.
class Probe : public Component {
public:
    std::function<void(Probe&)> onAwake, onEnable, onDisable, onDestroy, onStart, onUpdate;
    int awakes = 0, disables = 0, updates = 0, ticks = 0;

    void Awake() override {
        ++awakes;
        Call(onAwake);
    }
    void OnEnable() override { Call(onEnable); }
    void OnDisable() override {
        ++disables;
        Call(onDisable);
    }
    void OnDestroy() override { Call(onDestroy); }
    void Start() override { Call(onStart); }
    void Update() override {
        ++updates;
        Call(onUpdate);
    }

    Routine Ticks() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }

private:
    void Call(const std::function<void(Probe&)>& fn) {
        if (fn) fn(*this);
    }
};

class CoreEdgeCasesTest : public testing_support::WorldTest {
protected:
    static Probe* Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Probe>();
    }

    // Outside the engine's own walks, a component has had OnEnable without OnDisable exactly when it is
    // enabled and its object is active in the hierarchy.
    void ExpectConsistent() const {
        world->ForEachObject([](GameObject& o) {
            for (size_t i = 1; i < o.componentCount(); ++i) {
                Component* c = o.componentAt(i);
                EXPECT_EQ(c->isActiveAndEnabled(), c->enabled() && o.activeInHierarchy()) << o.name();
            }
        });
    }
};

TEST_F(CoreEdgeCasesTest, ChildSwitchedOffByItsParentsOnDisableIsSwitchedOffToo) {
    Probe* parent = Make("Panel");
    Probe* child = Make("SubPanel", parent->transform());
    Ref<GameObject> childObject = child->gameObject();
    parent->onDisable = [childObject](Probe&) { childObject->SetActive(false); };
    child->StartCoroutine(child->Ticks());
    world->Frame(kFrame);

    parent->gameObject()->SetActive(false);
    EXPECT_EQ(child->disables, 1);
    EXPECT_EQ(world->routineCount(), 0u);
    const int updates = child->updates, ticks = child->ticks;
    world->StepFrames(3, kFrame);
    EXPECT_EQ(child->updates, updates);
    EXPECT_EQ(child->ticks, ticks);
    ExpectConsistent();

    parent->onDisable = nullptr;
    parent->gameObject()->SetActive(true); // the child stays off by its own flag
    world->Frame(kFrame);
    EXPECT_EQ(child->updates, updates);
    ExpectConsistent();
}

TEST_F(CoreEdgeCasesTest, ObjectMovedOutOfAHierarchyBeingSwitchedLeavesEveryComponentInStep) {
    struct Case {
        const char* name;
        bool switchOn;  // the parent is switched on (else off)
        bool movesSelf; // the first child moves itself to the root (else it moves its sibling)
    };
    const Case cases[] = {
        {"on, moves itself", true, true},
        {"on, moves its sibling", true, false},
        {"off, moves itself", false, true},
        {"off, moves its sibling", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* parent = Make("Parent");
        Probe* first = Make("First", parent->transform());
        Probe* second = Make("Second", parent->transform());
        if (c.switchOn) parent->gameObject()->SetActive(false);
        Transform* moved = c.movesSelf ? first->transform() : second->transform();
        auto move = [moved](Probe&) {
            if (moved->parent()) moved->SetParent(nullptr);
        };
        (c.switchOn ? first->onEnable : first->onDisable) = move;

        parent->gameObject()->SetActive(c.switchOn);
        EXPECT_EQ(moved->parent(), nullptr);
        ExpectConsistent();
        world->Frame(kFrame);
        EXPECT_EQ(second->updates, second->gameObject()->activeInHierarchy() ? 1 : 0);
        ExpectConsistent();
        Destroy(parent->gameObject());
        Destroy(moved->gameObject());
        world->Frame(kFrame);
    }
}

TEST_F(CoreEdgeCasesTest, PooledObjectReturningToItsPoolInOnDisableWhileBeingDestroyed) {
    // A common pool pattern: OnDisable puts the object back under the pool's root.
    for (const bool destroyItself : {true, false}) {
        SCOPED_TRACE(destroyItself ? "the pooled object is destroyed" : "its holder is destroyed");
        Transform* pool = GameObject::Create("Pool")->transform();
        Probe* holder = Make("Holder");
        Probe* pooled = Make("Bullet", holder->transform());
        int enables = 0, disables = 0;
        pooled->onEnable = [&enables](Probe&) { ++enables; };
        pooled->onDisable = [pool, &disables](Probe& self) {
            ++disables;
            self.transform()->SetParent(pool);
        };
        Ref<Probe> pooledRef = pooled;
        world->Frame(kFrame);

        Destroy(destroyItself ? pooled->gameObject() : holder->gameObject());
        world->Frame(kFrame);
        EXPECT_EQ(disables, 1);
        if (destroyItself) {
            EXPECT_FALSE(pooledRef);
            EXPECT_EQ(enables, 0); // never enabled again on its way out, so it left every event it joined
            Destroy(holder->gameObject());
        } else {
            ASSERT_TRUE(pooledRef); // it left the dying tree, so it lives on under the pool
            EXPECT_EQ(pooled->transform()->parent(), pool);
            EXPECT_EQ(enables, 1);
            world->Frame(kFrame);
            EXPECT_EQ(pooled->updates, 3);
        }
        ExpectConsistent();
        pooled = nullptr;
        Destroy(pool->gameObject());
        world->Frame(kFrame);
        EXPECT_EQ(world->objectCount(), 0u);
    }
}

TEST_F(CoreEdgeCasesTest, ObjectsMadeByOnDestroyWhileASceneClosesCloseWithIt) {
    static int spawnedDestroys = 0;
    spawnedDestroys = 0;
    auto spawnOnDestroy = [](Probe&) {
        Probe* spawned = Make("Spawned");
        spawned->onDestroy = [](Probe&) { ++spawnedDestroys; };
    };
    world->RegisterScene("First", 0, [spawnOnDestroy] { Make("Enemy")->onDestroy = spawnOnDestroy; });
    world->RegisterScene("Second", 1, [] { GameObject::Create("SecondThing"); });
    world->LoadSceneNow("First");
    world->Frame(kFrame);

    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    world->Frame(kFrame);
    EXPECT_EQ(GameObject::Find("Spawned"), nullptr);
    EXPECT_EQ(spawnedDestroys, 1);
    EXPECT_EQ(world->objectCount(), 2u); // SecondThing and its transform
    world->StepFrames(2, kFrame);

    // A handler that spawns on every round cannot hold the load up: the load ends and says so.
    struct Phoenix {
        static void Rise(Probe&) { GameObject::Create("Phoenix")->AddComponent<Probe>()->onDestroy = &Rise; }
    };
    Make("Phoenix")->onDestroy = &Phoenix::Rise;
    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    world->Frame(kFrame);
    EXPECT_TRUE(Debug::Contains("Objects kept being created while scene 'Second' closed"));
    EXPECT_NE(GameObject::Find("SecondThing"), nullptr);
    const std::vector<Probe*> phoenixes = FindObjectsOfType<Probe>();
    ASSERT_EQ(phoenixes.size(), 1u); // the last one, now living in the new scene
    EXPECT_EQ(phoenixes[0]->gameObject()->sceneName(), "Second");
    phoenixes[0]->onDestroy = nullptr;
    Destroy(phoenixes[0]->gameObject());
    world->Frame(kFrame);

    // The same holds when the world itself shuts down: the spawned object leaves through OnDestroy too.
    Make("Enemy")->onDestroy = spawnOnDestroy;
    world.reset();
    EXPECT_EQ(spawnedDestroys, 2);
}

TEST_F(CoreEdgeCasesTest, DestroyingAParentWhoseChildAdoptsItsSiblingInOnDestroy) {
    Probe* parent = Make("Parent");
    Probe* first = Make("First", parent->transform());
    Probe* second = Make("Second", parent->transform());
    Transform* secondTransform = second->transform();
    first->onDestroy = [secondTransform](Probe& self) { secondTransform->SetParent(self.transform()); };
    world->Frame(kFrame);
    Destroy(parent->gameObject());
    world->Frame(kFrame);
    EXPECT_EQ(world->objectCount(), 0u);
}

TEST_F(CoreEdgeCasesTest, InstantiateUnderTheOriginalsOwnTreeCopiesTheTreeAsItWas) {
    for (const bool underChild : {false, true}) {
        SCOPED_TRACE(underChild ? "under its child" : "under itself");
        GameObject* original = GameObject::Create("Tower");
        GameObject* child = GameObject::Create("Floor", original->transform());
        GameObject::Create("Gun", child->transform());
        const size_t before = world->objectCount();

        GameObject* copy = Instantiate(original, underChild ? child->transform() : original->transform());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(world->objectCount(), before * 2);
        ASSERT_EQ(copy->transform()->childCount(), 1u);
        Transform* copyFloor = copy->transform()->GetChild(0);
        EXPECT_EQ(copyFloor->gameObject()->name(), "Floor");
        ASSERT_EQ(copyFloor->childCount(), 1u);
        EXPECT_EQ(copyFloor->GetChild(0)->childCount(), 0u);
        Destroy(original);
        world->Frame(kFrame);
    }
}

TEST_F(CoreEdgeCasesTest, RoutineGoesNoFurtherOnceTheRoutineItWaitsForSwitchedItsObjectOff) {
    class Screen : public Component {
    public:
        int afterInner = 0;
        Routine Inner() {
            gameObject()->SetActive(false); // e.g. its first step closes the screen it runs on
            co_return;
        }
        Routine Outer() {
            co_await StartCoroutine(Inner());
            ++afterInner;
            co_await NextFrame();
            ++afterInner;
        }
    };
    Screen* s = GameObject::Create("Screen")->AddComponent<Screen>();
    s->StartCoroutine(s->Outer());
    world->StepFrames(2, kFrame);
    EXPECT_EQ(s->afterInner, 0);
    EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(CoreEdgeCasesTest, WaitConditionThatEndsItsOwnRoutineIsNotRunFromFreedMemory) {
    class Waiter : public Component {
    public:
        int afterWait = 0;
        Routine Waits(std::string label) {
            // The condition owns state the size of a real capture list; it switches its object off.
            auto condition = [this, label, padding = std::string(64, 'x')] {
                gameObject()->SetActive(false);
                return label.size() + padding.size() > 0;
            };
            co_await WaitUntil(condition);
            ++afterWait;
        }
    };
    Waiter* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
    w->StartCoroutine(w->Waits("a label long enough to live on the heap"));
    world->StepFrames(2, kFrame);
    EXPECT_EQ(w->afterWait, 0);
    EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(CoreEdgeCasesTest, ConditionOwningStateIsTakenByNameAndFreedOnce) {
    // Written inside the co_await, such a lambda would be destroyed twice by GCC; the wait refuses it.
    auto owning = [s = std::string("text")] { return s.empty(); };
    static_assert(!std::is_constructible_v<WaitUntil, decltype(owning)>);
    static_assert(std::is_constructible_v<WaitUntil, decltype(owning)&>);
    static_assert(std::is_constructible_v<WaitUntil, std::function<bool()>>);
    int ready = 0;
    auto light = [&ready] { return ready > 0; };
    static_assert(std::is_constructible_v<WaitUntil, decltype(light)>);

    class Waiter : public Component {
    public:
        Routine Waits(std::string label) {
            auto condition = [label] { return label.empty(); };
            co_await WaitUntil(condition);
        }
    };
    Waiter* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
    Coroutine handle = w->StartCoroutine(w->Waits("a label long enough to live on the heap"));
    world->Frame(kFrame);
    w->StopCoroutine(handle);
    EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(CoreEdgeCasesTest, PhaseHookThatAddsHooksKeepsRunningSafely) {
    std::vector<int> seen;
    // A small hook, stored inside the hook list itself: growing the list must not move it while it runs.
    world->AddPhaseHook(Phase::Tweens, [&seen] {
        if (seen.empty())
            for (int i = 0; i < 8; ++i) World::Current().AddPhaseHook(Phase::Tweens, [] {});
        seen.push_back(1);
    });
    world->StepFrames(2, kFrame);
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}

TEST_F(CoreEdgeCasesTest, ExceptionsOfAnyTypeStayInsideTheEngine) {
    world->RegisterScene("Broken", 0, [] {
        GameObject::Create("BuiltBeforeTheThrow")->AddComponent<Probe>();
        throw 42;
    });
    EXPECT_NO_THROW(world->LoadSceneNow("Broken"));
    EXPECT_TRUE(Debug::Contains("Building scene 'Broken' failed"));
    // The failed build left no lifecycle switched off: a new object wakes at once.
    Probe* later = Make("Later");
    EXPECT_EQ(later->awakes, 1);

    class Waiter : public Component {
    public:
        Routine Waits() {
            co_await WaitUntil([]() -> bool { throw 7; });
        }
    };
    Waiter* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
    w->StartCoroutine(w->Waits());
    world->AddPhaseHook(Phase::Render, [] { throw 'x'; });
    EXPECT_NO_THROW(world->StepFrames(2, kFrame));
    EXPECT_EQ(later->updates, 2);
}

TEST_F(CoreEdgeCasesTest, ScenesRegisteredAfterALoadRequestLeaveTheRequestIntact) {
    world->RegisterScene("Menu", 0, [] { GameObject::Create("MenuThing"); });
    world->RegisterScene("Level", 1, [] { GameObject::Create("LevelThing"); });
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    auto op = SceneManager::LoadSceneAsync("Menu");
    for (int i = 0; i < 40; ++i) world->RegisterScene("Extra" + std::to_string(i), 10 + i, [] {});
    world->Frame(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    world->StepFrames(2, kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

TEST_F(CoreEdgeCasesTest, ObjectThatDestroysItselfWhileItsSceneLoadsNeverStarts) {
    // The kit's singleton rule: a second instance removes its own object when it wakes.
    static Ref<Probe> instance;
    static int duplicateCalls;
    instance = nullptr;
    duplicateCalls = 0;
    auto build = [] {
        for (const char* name : {"Manager", "Duplicate"}) {
            Probe* p = Make(name);
            p->onAwake = [](Probe& self) {
                if (instance)
                    Destroy(self.gameObject());
                else
                    instance = &self;
            };
            p->onStart = p->onUpdate = [](Probe& self) {
                if (instance != &self) ++duplicateCalls;
            };
        }
    };
    world->RegisterScene("Level", 0, build);
    world->RegisterScene("Next", 1, build);

    world->LoadSceneNow("Level"); // outside a frame, as at start-up
    world->Frame(kFrame);
    EXPECT_EQ(duplicateCalls, 0);
    ASSERT_TRUE(SceneManager::LoadScene("Next")); // at the end of a frame, as the game does
    world->StepFrames(2, kFrame);
    EXPECT_EQ(duplicateCalls, 0);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 1u);
}

TEST_F(CoreEdgeCasesTest, TimeScaleOutsideItsRangeNeitherPoisonsTimeNorStallsTheFrame) {
    world->SetTimeScale(std::numeric_limits<double>::quiet_NaN());
    ASSERT_EQ(world->timeScale(), 0.0);
    world->Frame(kFrame);
    world->SetTimeScale(1);
    world->Frame(kFrame);
    EXPECT_TRUE(std::isfinite(world->time()));
    EXPECT_DOUBLE_EQ(world->time(), kFrame);

    world->SetTimeScale(std::numeric_limits<double>::infinity());
    ASSERT_EQ(world->timeScale(), 100.0); // the fastest the game may run
    world->Frame(kFrame);
    EXPECT_DOUBLE_EQ(world->time(), kFrame + 100 * kFrame);
}

} // namespace

namespace {

class Beam : public Component {
public:
    Coroutine running;
    int ticks = 0;
    Routine Ticks() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

TEST_F(CoreEdgeCasesTest, RoutineHandleCopiedWithItsComponentCannotStopTheOriginal) {
    Beam* original = GameObject::Create("Beam")->AddComponent<Beam>();
    original->running = original->StartCoroutine(original->Ticks());
    Beam* copy = Instantiate(original);
    copy->StopCoroutine(copy->running); // the copied handle names the original's routine
    world->StepFrames(3, kFrame);
    EXPECT_EQ(original->ticks, 4);
    original->StopCoroutine(original->running);
    world->StepFrames(3, kFrame);
    EXPECT_EQ(original->ticks, 4);
}

TEST_F(CoreEdgeCasesTest, HeldAsyncLoadOfAReplacedSceneDoesNotBlockLaterOnes) {
    world->RegisterScene("Menu", 0, [] {});
    world->RegisterScene("Level", 1, [] {});
    world->LoadSceneNow("Menu");
    auto held = SceneManager::LoadSceneAsync("Level");
    held->SetAllowSceneActivation(false);
    world->Frame(kFrame);
    SceneManager::LoadScene("Level"); // a plain load replaces the scene that held the async one
    world->Frame(kFrame);
    auto next = SceneManager::LoadSceneAsync("Menu");
    world->StepFrames(3, kFrame);
    EXPECT_TRUE(next->isDone());
    EXPECT_FALSE(held->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

} // namespace

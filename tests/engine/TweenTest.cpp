/*
 * Checks the tween engine by stepping a test world frame by frame and reading the tweened
 * properties back. A table of shortcuts runs through one shared timeline, and later tests take up
 * easing curves, delays, zero durations, killing, destroyed targets and callbacks that throw or
 * start further tweens. Nearly all the expected numbers rest on a frame of 1/64 s, so 16 frames
 * make 0.25 s. The tests at the end cover a combined three-tween effect, the renderer's copying of
 * materials, and animator states.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

// The step kFrame is 1/64 s, which binary floating point holds exactly, so frame sums carry no
// rounding and the tests can name the very frame on which something ends.
class TweenTest : public testing_support::WorldTest {
protected:
    GameObject* Make(const char* name = "Obj") { return GameObject::Create(name); }
    void Frames(int n) { world->StepFrames(n, kFrame); }
};

// --- Every shortcut -----------------------------------------------------------------------------------

struct ShortcutCase {
    const char* name;
    /// Sets the object up, then starts a 0.25 s tween of one property going from 0 to 8 (default ease).
    std::function<TweenHandle(GameObject&)> start;
    /// The tweened value as it reads back.
    std::function<float(GameObject&)> read;
};

// The table is built on the first call and then kept, but its functions run when a test calls
// them, so objects are created in the world of that test. Each start function must leave its
// property at 0 and aim for 8, because one set of checks serves the whole table.
const std::vector<ShortcutCase>& Shortcuts() {
    static const std::vector<ShortcutCase> cases = {
        {"Move under a moved parent",
         [](GameObject& o) {
             GameObject* parent = GameObject::Create("Parent");
             // The parent's offset tells world from local space. With the world position at 0 the
             // local x is -5; a tween that wrote 8 into the local position would read back as 13.
             parent->transform()->SetPosition({5, 5, 5});
             o.transform()->SetParent(parent->transform(), false);
             o.transform()->SetPosition({0, 0, 0});
             return Tween::Move(*o.transform(), {8, 0, 0}, 0.25);
         },
         [](GameObject& o) { return o.transform()->position().x; }},
        {"MoveY",
         [](GameObject& o) {
             o.transform()->SetPosition({3, 0, 4});
             return Tween::MoveY(*o.transform(), 8, 0.25);
         },
         [](GameObject& o) { return o.transform()->position().y; }},
        {"LocalMove",
         [](GameObject& o) {
             return Tween::LocalMove(*o.transform(), {0, 0, 8}, 0.25);
         },
         [](GameObject& o) { return o.transform()->localPosition().z; }},
        {"LocalMoveY", [](GameObject& o) { return Tween::LocalMoveY(*o.transform(), 8, 0.25); },
         [](GameObject& o) { return o.transform()->localPosition().y; }},
        {"Scale vector",
         [](GameObject& o) {
             o.transform()->SetLocalScale({0, 0, 0});
             // The three targets differ so that reading y proves the vector is applied by
             // component: x and z end on 1, y on 8.
             return Tween::Scale(*o.transform(), glm::vec3(1, 8, 1), 0.25);
         },
         [](GameObject& o) { return o.transform()->localScale().y; }},
        {"Scale uniform",
         [](GameObject& o) {
             o.transform()->SetLocalScale({0, 0, 0});
             return Tween::Scale(*o.transform(), 8.0f, 0.25);
         },
         [](GameObject& o) { return o.transform()->localScale().z; }},
        {"ScaleX",
         [](GameObject& o) {
             o.transform()->SetLocalScale({0, 2, 3});
             return Tween::ScaleX(*o.transform(), 8, 0.25);
         },
         [](GameObject& o) { return o.transform()->localScale().x; }},
        {"Rotate (degrees about y)",
         [](GameObject& o) {
             return Tween::Rotate(*o.transform(), Transform::EulerToQuat({0, 8, 0}), 0.25);
         },
         [](GameObject& o) { return o.transform()->eulerAngles().y; }},
        {"Fade renderer",
         [](GameObject& o) {
             auto* r = o.AddComponent<MeshRenderer>();
             // The material starts at alpha 0 to fit the common range. The target of 8 lies beyond
             // a normal alpha, so the check also fails if the value is clamped to 1 on its way.
             r->SetSharedMaterial(std::make_shared<Material>(Material{"m", {1, 1, 1, 0}}));
             return Tween::Fade(*r, 8, 0.25);
         },
         [](GameObject& o) { return o.GetComponent<Renderer>()->material().color.a; }},
        {"Fade sprite",
         [](GameObject& o) {
             auto* s = o.AddComponent<SpriteRenderer>();
             s->color.a = 0;
             return Tween::Fade(*s, 8, 0.25);
         },
         [](GameObject& o) { return o.GetComponent<SpriteRenderer>()->color.a; }},
        {"Slider value",
         [](GameObject& o) {
             auto* s = o.AddComponent<Slider>();
             // Raises the maximum so that the target of 8 lies inside the slider's range.
             s->SetMaxValue(10);
             return Tween::Value(*s, 8, 0.25);
         },
         [](GameObject& o) { return o.GetComponent<Slider>()->value(); }},
        {"AnchorPosY",
         [](GameObject& o) { return Tween::AnchorPosY(*o.AddComponent<RectTransform>(), 8, 0.25); },
         [](GameObject& o) { return o.GetComponent<RectTransform>()->anchoredPosition().y; }},
        {"To float",
         [](GameObject& o) {
             auto* s = o.AddComponent<SpriteRenderer>();
             s->color.g = 0;
             // The object passed first is the tween's target, while the getter and setter hold a
             // plain pointer to the sprite. The sprite must therefore outlive the tween, which it
             // does here because the object is destroyed after the tween has ended.
             return Tween::To(
                 o, [s] { return s->color.g; }, [s](float v) { s->color.g = v; }, 8.0f, 0.25);
         },
         [](GameObject& o) { return o.GetComponent<SpriteRenderer>()->color.g; }},
        {"To vec3",
         [](GameObject& o) {
             Transform* t = o.transform();
             return Tween::To(
                 *t, [t] { return t->localPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); },
                 glm::vec3(0, 0, 8), 0.25);
         },
         [](GameObject& o) { return o.transform()->localPosition().z; }},
    };
    return cases;
}

TEST_F(TweenTest, EveryShortcutFollowsTheDefaultEaseAndEndsOnItsValueAtItsDuration) {
    for (const ShortcutCase& c : Shortcuts()) {
        SCOPED_TRACE(c.name);
        GameObject* o = Make();
        TweenHandle h = c.start(*o);
        EXPECT_NEAR(c.read(*o), 0.0f, kTol); // nothing moves before the first frame
        Frames(8);                           // half the time: out-quad has gone three quarters of the way
        EXPECT_NEAR(c.read(*o), 6.0f, 1e-3f);
        // Now 15 of 16 frames have passed. Out-quad gives 1 - (1/16)² = 255/256, so the value is
        // about 7.969: close to the end, yet below the 7.999 that the check allows.
        Frames(7);
        EXPECT_TRUE(h.IsActive());
        EXPECT_LT(c.read(*o), 8.0f - 1e-3f);
        Frames(1); // 16 frames of 1/64 s: 0.25 s
        EXPECT_NEAR(c.read(*o), 8.0f, kTol);
        EXPECT_FALSE(h.IsActive());
        Destroy(o);
        // Destroy takes effect at the end of a frame, so this step clears the object away before
        // the next case begins.
        Frames(1);
    }
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST(EaseTest, CurvesAtStartMiddleAndEnd) {
    struct Row {
        Ease ease;
        // The eased value at half time. For the out curves it is 1 - 0.5 to the curve's power:
        // 0.75 for quad, 0.875 for cubic, 0.9375 for quart. OutBack is above 1 here because it
        // overshoots and comes back, so a tweened value may pass its target for a while.
        float middle;
    };
    const Row rows[] = {
        {Ease::Default, 0.75f},    {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},    {Ease::InOutQuad, 0.5f}, {Ease::OutCubic, 0.875f},
        {Ease::OutQuart, 0.9375f}, {Ease::InOutSine, 0.5f}, {Ease::OutBack, 1.0876975f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.ease));
        // Start and end are compared exactly, since a tween has to land on its target without a
        // rounding error. The inputs -3 and 7 show that progress outside 0 to 1 is clamped.
        EXPECT_EQ(Evaluate(r.ease, 0.0f), 0.0f);
        EXPECT_NEAR(Evaluate(r.ease, 0.5f), r.middle, 1e-6f);
        EXPECT_EQ(Evaluate(r.ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(r.ease, -3.0f), 0.0f);
        EXPECT_EQ(Evaluate(r.ease, 7.0f), 1.0f);
    }
    // At the middle InOutQuad equals Linear, so a quarter is needed to tell them apart: 2 * 0.25²
    // = 0.125 against 0.25.
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
}

// --- Timing -------------------------------------------------------------------------------------------

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenTheDelayIsOver) {
    Transform* t = Make()->transform();
    TweenHandle h = Tween::LocalMoveY(*t, 20, 0.25).SetDelay(0.5).SetEase(Ease::Linear);
    // Half of the 32 frames of delay. The 15 frames after the move stop one short of its end, so y
    // must still be the 10 set from outside.
    Frames(16);
    t->SetLocalPosition({0, 10, 0}); // moved by someone else while the tween waits
    Frames(15);
    EXPECT_FLOAT_EQ(t->localPosition().y, 10);
    Frames(1 + 8); // 0.5 s of delay, then half the run
    // Half of the linear run from 10 to 20 gives 15. Had the start value been read when the tween
    // was made, the run would go from 0 to 20 and show 10 here.
    EXPECT_NEAR(t->localPosition().y, 15, kTol);
    Frames(8);
    EXPECT_FLOAT_EQ(t->localPosition().y, 20);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, SixtiethsOfASecondReachDelayAndDurationOnTheirFrame) {
    Transform* t = Make()->transform();
    bool done = false;
    Tween::LocalMoveY(*t, 1, 1).SetDelay(1).OnComplete([&] { done = true; });
    // 1/60 has no exact binary form, so 60 of them added up may miss 1 by a hair. The delay must
    // still end on frame 60 and the run on frame 120, neither a frame early nor a frame late.
    world->StepFrames(60, 1.0 / 60.0);
    EXPECT_EQ(t->localPosition().y, 0);
    world->StepFrames(59, 1.0 / 60.0);
    EXPECT_FALSE(done);
    world->StepFrames(1, 1.0 / 60.0);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ZeroLengthTweenAppliesInsideTheCallAndCompletesThere) {
    Transform* t = Make()->transform();
    int completions = 0;
    // No frame is stepped before the checks, so the value, the callback and the active count must
    // be settled when this statement ends. The callback has to be called although it is attached
    // after the tween was made.
    TweenHandle h = Tween::ScaleX(*t, 0, 0).OnComplete([&] { ++completions; });
    EXPECT_EQ(t->localScale().x, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::activeCount(), 0);
    Frames(2);
    EXPECT_EQ(completions, 1);

    // With a delay it applies once the delay has passed.
    t->SetLocalScale({1, 1, 1});
    // The delay is chained on after the call, yet it must hold back a tween that would otherwise
    // apply at once: x stays 1 for 31 frames and becomes 0 on the 32nd.
    TweenHandle d = Tween::ScaleX(*t, 0, 0).SetDelay(0.5).OnComplete([&] { ++completions; });
    EXPECT_EQ(t->localScale().x, 1);
    EXPECT_TRUE(d.IsActive());
    Frames(31);
    EXPECT_EQ(t->localScale().x, 1);
    Frames(1);
    EXPECT_EQ(t->localScale().x, 0);
    EXPECT_EQ(completions, 2);
}

// Starts one tween from inside Update and notes the game time at which it was made and completed.
// A doneAt of -1 means not completed yet. The callback captures this, so the component has to live
// until the tween ends.
class MakesTweenInUpdate : public Component {
public:
    bool made = false;
    double madeAt = -1;
    double doneAt = -1;
    void Update() override {
        if (made) return;
        made = true;
        madeAt = Time::timeAsDouble();
        Tween::LocalMoveY(*transform(), 1, 0.25).OnComplete([this] { doneAt = Time::timeAsDouble(); });
    }
};

TEST_F(TweenTest, TweenMadeDuringAFrameStartsCountingAtTheNextFrame) {
    Frames(3);
    auto* maker = Make()->AddComponent<MakesTweenInUpdate>();
    Frames(1); // Start, then the Update that makes the tween
    ASSERT_TRUE(maker->made);
    // The frame that made the tween does not count towards it. The run takes the 16 frames that
    // follow, which gives a difference of exactly 0.25 s between the two noted times.
    EXPECT_FLOAT_EQ(maker->transform()->localPosition().y, 0);
    Frames(15);
    EXPECT_LT(maker->doneAt, 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(maker->doneAt - maker->madeAt, 0.25);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndDelays) {
    Transform* t = Make()->transform();
    Tween::LocalMoveY(*t, 8, 0.25).SetEase(Ease::Linear);
    Transform* u = Make()->transform();
    Tween::LocalMoveY(*u, 8, 0.25).SetDelay(0.25);
    Frames(8);
    // At this point the first tween is halfway at 4 and the second has used 8 of its 16 frames of
    // delay. The 100 frames at scale zero must add nothing to either, so 8 more frames finish the
    // first tween and the second one's delay together.
    world->SetTimeScale(0);
    Frames(100);
    EXPECT_FLOAT_EQ(t->localPosition().y, 4);
    EXPECT_FLOAT_EQ(u->localPosition().y, 0);
    world->SetTimeScale(1);
    Frames(8);
    EXPECT_FLOAT_EQ(t->localPosition().y, 8);
    EXPECT_FLOAT_EQ(u->localPosition().y, 0);
    Frames(16);
    EXPECT_FLOAT_EQ(u->localPosition().y, 8);
}

// --- Ending -------------------------------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetStopsWithoutCompletion) {
    struct Row {
        const char* name;
        bool byGameObject;
        int killed; // transform tweens + the sprite tween when killing by object
        // The fade's target is the sprite, not the transform, so killing by transform leaves it
        // running, while killing by object reaches the tweens of its components too.
        bool spriteGoesOn;
    };
    for (const Row& row : {Row{"by GameObject", true, 3, false}, Row{"by Transform", false, 2, true}}) {
        SCOPED_TRACE(row.name);
        GameObject* o = Make();
        auto* sprite = o->AddComponent<SpriteRenderer>();
        Transform* other = Make("Other")->transform();
        int completions = 0;
        // Two tweens of one property run side by side: neither stops the other.
        Tween::LocalMoveY(*o->transform(), 8, 0.25).OnComplete([&] { ++completions; });
        Tween::LocalMoveY(*o->transform(), 4, 0.25).OnComplete([&] { ++completions; });
        TweenHandle fade = Tween::Fade(*sprite, 0, 0.25).OnComplete([&] { ++completions; });
        TweenHandle elsewhere = Tween::LocalMoveY(*other, 8, 0.25);
        EXPECT_EQ(Tween::activeCount(), 4);
        Frames(4);
        // Values are noted a quarter of the way in. The 20 frames after the kill exceed the 12
        // that remain, so a tween that survived would have moved on and completed by then.
        const float y = o->transform()->localPosition().y;
        const float alpha = sprite->color.a;
        const int killed = row.byGameObject ? Tween::Kill(*o) : Tween::Kill(*o->transform());
        EXPECT_EQ(killed, row.killed);
        Frames(20);
        EXPECT_EQ(o->transform()->localPosition().y, y);
        EXPECT_EQ(fade.IsActive(), false);
        EXPECT_EQ(completions, row.spriteGoesOn ? 1 : 0);
        EXPECT_EQ(sprite->color.a, row.spriteGoesOn ? 0.0f : alpha);
        EXPECT_FLOAT_EQ(other->localPosition().y, 8);
        EXPECT_FALSE(elsewhere.IsActive());
        // Stale handles do nothing.
        fade.Kill(true);
        // In both rows the fade is over by now, killed or finished. A callback attached through
        // its old handle must not be called, nor may the forced completion above count a second
        // time.
        fade.SetDelay(1).OnComplete([&] { ++completions; });
        EXPECT_EQ(completions, row.spriteGoesOn ? 1 : 0);
        Destroy(o);
        Destroy(other->gameObject());
        Frames(1);
    }
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletes) {
    Transform* t = Make()->transform();
    int completions = 0;
    TweenHandle h = Tween::LocalMoveY(*t, 8, 1).SetDelay(1).OnComplete([&] { ++completions; });
    // The tween is still in its one-second delay, so the kill must apply the end value to a run
    // that has not begun. The 200 frames further down cover the 128 that delay and run would have
    // taken.
    Frames(2);
    h.Kill(true);
    EXPECT_FLOAT_EQ(t->localPosition().y, 8);
    EXPECT_EQ(completions, 1);
    h.Kill(true);
    Frames(200);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AFinishedTweenLetsGoOfItsCallbacksAndTheirCapturesAndANewTweenStartsWithNone) {
    Transform* t = Make()->transform();
    auto held = std::make_shared<int>(0);
    int completions = 0;
    // One tween completes, one is killed: both hand back what their callbacks captured.
    Tween::LocalMoveY(*t, 8, 0.1).OnComplete([held, &completions] { ++completions; });
    Tween::To(
        *t, [held] { return 0.0f; }, [](float) {}, 1.0f, 5)
        .Kill();
    // Three owners: the local variable, the waiting completion callback and the getter of the
    // killed tween. A kill therefore does not release the captures at once; they are gone after
    // the frames below. The 0.1 s tween ends on the 7th of those 10.
    EXPECT_EQ(held.use_count(), 3);
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(held.use_count(), 1);

    // A tween made after them carries none of their callbacks.
    Tween::LocalMoveY(*t, 0, 0.1);
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    GameObject* parent = Make("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    int completions = 0;
    // Would complete in the very frame whose end removes the object.
    Tween::LocalMoveY(*child->transform(), 8, kFrame).OnComplete([&] { ++completions; });
    auto* sprite = child->AddComponent<SpriteRenderer>();
    Tween::Fade(*sprite, 0, 1).OnComplete([&] { ++completions; });
    // Destroying the parent takes the child along, but its objects last until the frame ends. The
    // tweens must notice the pending destruction, or the one-frame move would still call its
    // callback.
    Destroy(parent);
    Frames(1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::activeCount(), 0);
    Frames(100);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompletionMayKillAndStartTweensOfItsOwnTarget) {
    Transform* t = Make()->transform();
    const glm::vec3 home{0, 0, 0}, away{0, 0, 4};
    // Ten seconds long, so it is sure to be running when the first move completes and can stop
    // only by being killed.
    TweenHandle pulse = Tween::Scale(*t, 3.0f, 10);
    int legs = 0;
    Tween::LocalMove(*t, away, 0.25).OnComplete([&] {
        ++legs;
        Tween::Kill(*t); // the pulse, and nothing that this completion starts after
        // Started from within a completion and after the kill on the same target, so it must
        // survive that kill. It begins counting on the next frame and ends 16 frames after the
        // first leg.
        Tween::LocalMove(*t, home, 0.25).OnComplete([&] { ++legs; });
    });
    Frames(16);
    EXPECT_EQ(legs, 1);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_NEAR(t->localPosition().z, away.z, kTol);
    const glm::vec3 scale = t->localScale();
    Frames(16);
    EXPECT_EQ(legs, 2);
    EXPECT_NEAR(t->localPosition().z, home.z, kTol);
    EXPECT_EQ(t->localScale(), scale);
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndTheOthersGoOn) {
    Transform* t = Make("Thrower")->transform();
    Transform* u = Make()->transform();
    // Left empty on purpose: using it in the callback raises the NullReferenceException that the
    // log is searched for.
    Ref<Transform> gone;
    Tween::LocalMoveY(*t, 1, 0.25).OnComplete([&] { gone->SetLocalPosition({}); });
    Tween::To(
        *t, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 0.25);
    bool done = false;
    // Runs on another object beside the failing tweens, and shows that an exception in one
    // callback does not stop the update of the rest.
    Tween::LocalMoveY(*u, 1, 0.25).OnComplete([&] { done = true; });
    Frames(16);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Debug::Contains("Tween.OnComplete on 'Thrower' failed: NullReferenceException"));
    EXPECT_TRUE(Debug::Contains("bad setter"));
    EXPECT_EQ(Tween::activeCount(), 0);
}

// --- The floating alert's three tweens ----------------------------------------------------------------

TEST_F(TweenTest, AlertGrowsRisesAndCollapses) {
    GameObject* alert = Make("Alert");
    const Ref<GameObject> alive(alert);
    auto* rect = alert->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({0, 100});
    Transform* t = alert->transform();
    // Having no duration, this sets x to 0 at once, so the growing tween on the next line starts
    // from 0.
    Tween::ScaleX(*t, 0, 0);
    Tween::ScaleX(*t, 1, 0.25);
    Tween::AnchorPosY(*rect, rect->anchoredPosition().y + 200, 4);
    // Reads its start value after the 3 s, when x has grown to 1. Reading it now would give 0, and
    // there would be nothing to collapse.
    Tween::ScaleX(*t, 0, 0.25).SetDelay(3);
    Destroy(alert, 4);

    struct Check {
        int frame; // of 1/64 s since the call
        float scaleX;
        // Zero means that y is not checked in this row.
        float y;
    };
    // Out-quad: at half the time three quarters of the way.
    const Check checks[] = {
        {0, 0, 100}, {8, 0.75f, 100 + 200 * (1 - (1 - 1 / 32.f) * (1 - 1 / 32.f))},
        {16, 1, 0},  {128, 1, 250},
        {192, 1, 0}, {200, 0.25f, 0},
        {208, 0, 0}, {255, 0, 0},
    };
    // Rows count frames from the start, so the loop steps by the difference. The rise takes 256
    // frames: at frame 128 it is at 100 + 200 * 0.75 = 250. At frame 200 the collapse is 8 frames
    // in, which leaves 1 - 0.75 = 0.25 of the width.
    int at = 0;
    for (const Check& c : checks) {
        Frames(c.frame - at);
        at = c.frame;
        SCOPED_TRACE(c.frame);
        EXPECT_NEAR(t->localScale().x, c.scaleX, kTol);
        if (c.y != 0) {
            EXPECT_NEAR(rect->anchoredPosition().y, c.y, 1e-3f);
        }
    }
    Frames(1); // 4 s: the rise ends, then the object goes
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_EQ(Tween::activeCount(), 0);
}

// --- Renderer data and the animation controller -------------------------------------------------------

TEST_F(TweenTest, RendererTakesItsOwnMaterialOnlyWhenItChangesIt) {
    auto shared = std::make_shared<Material>(Material{"Stone", {1, 1, 1, 1}});
    GameObject* a = Make("A");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = Make("B")->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    // Fading must write into a copy owned by this renderer. The other renderer shares the same
    // material and would fade along if the tween wrote to it directly.
    Tween::Fade(*ra, 0, 0.25);
    Frames(16);
    EXPECT_EQ(ra->material().color.a, 0);
    EXPECT_EQ(shared->color.a, 1);
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_NE(ra->sharedMaterial(), shared); // the copy is what it draws with now
    EXPECT_EQ(ra->sharedMaterial()->name, "Stone (Instance)");

    // A copy of the object looks the same but never writes into the original's material.
    auto* rc = Instantiate(a)->GetComponent<MeshRenderer>();
    EXPECT_EQ(rc->sharedMaterial(), ra->sharedMaterial());
    // The clone begins with the same material pointer but does not own it, so changing it makes a
    // further copy and the original keeps its alpha of 0.
    rc->material().color.a = 0.5f;
    EXPECT_EQ(ra->material().color.a, 0);

    auto white = std::make_shared<Material>(Material{"White", {1, 1, 1, 1}});
    ra->SetMaterial(white);
    EXPECT_EQ(ra->sharedMaterial(), white);
    // A newly set material counts as shared again, even though this renderer owned a copy before.
    // The write goes to a fresh copy, and the white one keeps its red of 1.
    ra->material().color.r = 0;
    EXPECT_EQ(white->color.r, 1);
}

TEST_F(TweenTest, AnimatorPlaysKnownStatesAndWarnsOfUnknownOnes) {
    auto* anim = Make("Enemy")->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->AddState("Attack");
    // The first state added becomes the current one without a call to Play.
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->Play("Attack");
    anim->Play("Attack");
    // An unknown state changes neither the current state nor a count; it leaves a log entry naming
    // the object and the state. Playing the current state again, as above, does count.
    anim->Play("Fly");
    EXPECT_EQ(anim->currentState(), "Attack");
    EXPECT_EQ(anim->playCount("Attack"), 2);
    EXPECT_EQ(anim->playCount("Fly"), 0);
    EXPECT_TRUE(Debug::Contains("'Enemy'"));
    EXPECT_TRUE(Debug::Contains("'Fly'"));
    anim->SetBool("Walk", true);
    EXPECT_TRUE(anim->GetBool("Walk"));
    // A flag that was not set before reads as false.
    EXPECT_FALSE(anim->GetBool("Run"));
}

} // namespace

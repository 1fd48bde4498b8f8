// Floating alerts (grow in, rise, shrink, go), delayed activation and callbacks, and the depth-first child
// search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "content/KitObjects.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/VarnelUtilities.h"

using engine::GameObject;
using engine::RectTransform;
using VarnelKit::VarnelUtilities;

namespace {

// Steps game time by hand and checks what VarnelUtilities has done at chosen moments. The fixture
// builds a canvas with the kit objects, runs a frame, and takes the utilities from their shared
// instance. Alerts are found by looking through the canvas's children, so the tests see what is on
// screen without a handle from showAlertText. A frame lasts 1/64 s, which binary floating point
// holds exactly, so tests can pin an event to a single frame.
class VarnelUtilitiesTest : public kit_testing::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        canvas = MakeCanvas();
        content::AddKitObjects(*canvas);
        world->Frame(kFrame);
        utilities = VarnelUtilities::instance.get();
        ASSERT_NE(utilities, nullptr);
        // Heights are measured from the template's own place, so moving the template in the kit
        // does not break the tests.
        templateY = RectTransform::Of(*utilities->AlertTextPrefab)->anchoredPosition().y;
    }

    /// The alerts on screen, oldest first.
    std::vector<GameObject*> Alerts() const {
        std::vector<GameObject*> alerts;
        engine::Transform* t = canvas->transform();
        for (size_t i = 0; i < t->childCount(); ++i) {
            GameObject* child = t->GetChild(i)->gameObject();
            // A template with this name is not an alert on screen, so it is left out; without that
            // test it would be counted with the real ones.
            if (child->name() == "AlertText" && !child->isTemplate()) alerts.push_back(child);
        }
        return alerts;
    }
    static float ScaleX(GameObject* alert) { return alert->transform()->localScale().x; }
    static float Y(GameObject* alert) { return RectTransform::Of(*alert)->anchoredPosition().y; }
    // Runs whole frames until the clock reaches the given time, and none if it is already there.
    // The small tolerance keeps a rounding error from costing an extra frame: 0.125 s after the
    // start is 8 frames, not 9.
    void RunTo(double seconds) {
        while (world->time() + 1e-9 < seconds) world->Frame(kFrame);
    }

    GameObject* canvas = nullptr;
    VarnelUtilities* utilities = nullptr;
    float templateY = 0;
};

TEST_F(VarnelUtilitiesTest, AnAlertGrowsInRisesShrinksAndGoes) {
    // Times count from here, because SetUp has already run a frame and the clock is not at 0.
    const double start = world->time();
    utilities->showAlertText("You do not have enough coins to upgrade building");
    ASSERT_EQ(Alerts().size(), 1u);
    GameObject* alert = Alerts()[0];
    EXPECT_TRUE(alert->activeInHierarchy());
    EXPECT_EQ(alert->GetComponentInChildren<engine::Text>()->text(),
              "You do not have enough coins to upgrade building");
    EXPECT_EQ(ScaleX(alert), 0.0f);
    EXPECT_NEAR(Y(alert), templateY, 1e-3f);

    // Halfway through the growth, which takes 0.25 s; the shrinking from 3.0 to 3.25 s is sampled
    // at its middle in the same way.
    RunTo(start + 0.125);
    EXPECT_GT(ScaleX(alert), 0.0f);
    EXPECT_LT(ScaleX(alert), 1.0f);
    RunTo(start + 0.25);
    EXPECT_FLOAT_EQ(ScaleX(alert), 1.0f);

    RunTo(start + 3.0);
    EXPECT_FLOAT_EQ(ScaleX(alert), 1.0f);
    EXPECT_GT(Y(alert), templateY + 150);
    EXPECT_LT(Y(alert), templateY + 200);
    RunTo(start + 3.125);
    EXPECT_GT(ScaleX(alert), 0.0f);
    EXPECT_LT(ScaleX(alert), 1.0f);
    RunTo(start + 3.25);
    EXPECT_EQ(ScaleX(alert), 0.0f);

    // The alert has shrunk to nothing at 3.25 s but the object lives on to 4 s. Checking one frame
    // before and then at 4 s pins its removal to that frame.
    RunTo(start + 4.0 - kFrame);
    EXPECT_EQ(Alerts().size(), 1u);
    RunTo(start + 4.0);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(VarnelUtilitiesTest, AlertsOneSecondApartOverlapAtDifferentHeights) {
    const double start = world->time();
    utilities->showAlertText("first");
    RunTo(start + 1.0);
    utilities->showAlertText("second");
    std::vector<GameObject*> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 2u);
    // These references turn false once their object is destroyed, so they can be tested after the
    // alerts go; the raw pointers could not.
    const engine::Ref<GameObject> first(alerts[0]), second(alerts[1]);
    EXPECT_NEAR(Y(second.get()), templateY, 1e-3f); // each starts at the template's place

    for (double t = 1.0; t < 4.0; t += 0.5) {
        RunTo(start + t);
        ASSERT_TRUE(first && second) << "at " << t;
        EXPECT_GT(Y(first.get()), Y(second.get()) + 1) << "at " << t;
    }
    // Each alert lives 4 s from its own start: the first ends at 4 s, the second, shown at 1 s, at
    // 5 s.
    RunTo(start + 4.0);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    RunTo(start + 5.0);
    EXPECT_FALSE(second);
}

TEST_F(VarnelUtilitiesTest, AnAlertFreezesWhileTimeIsStopped) {
    utilities->showAlertText("paused");
    // Eight frames are 0.125 s, so the alert is caught while it is still growing and any further
    // progress would change its scale.
    world->StepFrames(8, kFrame);
    GameObject* alert = Alerts()[0];
    const float scale = ScaleX(alert), y = Y(alert);
    world->SetTimeScale(0);
    // 600 frames would be over 9 s of game time, more than twice an alert's life, so one that
    // ignored the time scale would be gone.
    world->StepFrames(600, kFrame);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(ScaleX(alert), scale);
    EXPECT_EQ(Y(alert), y);
}

TEST_F(VarnelUtilitiesTest, DelayedActivationAndCallbackWaitTheirGameTime) {
    GameObject* target = GameObject::Create("Target");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    int calls = 0;

    utilities->SetActive(target, false, 0);
    utilities->SetActive(hidden, true, 0.5f);
    utilities->CallAfterDelay([&calls] { ++calls; }, 1.0f);
    EXPECT_TRUE(target->activeSelf()); // a wait of 0 still ends at a later frame
    world->Frame(kFrame);
    EXPECT_FALSE(target->activeSelf());

    // With the frame above this makes 31 of the 32 frames in 0.5 s, so the object must still be
    // hidden; the next frame completes the wait.
    world->StepFrames(30, kFrame); // 31/64 s
    EXPECT_FALSE(hidden->activeSelf());
    world->Frame(kFrame);
    EXPECT_TRUE(hidden->activeSelf());

    world->StepFrames(31, kFrame); // 63/64 s
    EXPECT_EQ(calls, 0);
    world->Frame(kFrame);
    EXPECT_EQ(calls, 1);
    // Another full second passes without a second call, so the callback fires once and does not
    // repeat.
    world->StepFrames(64, kFrame);
    EXPECT_EQ(calls, 1);

    // A target destroyed meanwhile is simply skipped.
    engine::Debug::Clear();
    utilities->SetActive(target, true, 0.1f);
    engine::Destroy(target);
    // Ten frames are about 0.16 s, past the 0.1 s wait, so the activation has come due with its
    // target gone. It must not log anything.
    world->StepFrames(10, kFrame);
    EXPECT_TRUE(engine::Debug::Lines().empty());
}

TEST_F(VarnelUtilitiesTest, FindChildByNameSearchesDepthFirstInPreOrder) {
    GameObject* root = GameObject::Create("Match");
    GameObject* early = GameObject::Create("Early", root->transform());
    GameObject* middle = GameObject::Create("Middle", early->transform());
    // Lies three levels down but in the first branch, so a depth-first search meets it before the
    // direct child "late". A breadth-first search would return "late" instead.
    GameObject* deep = GameObject::Create("Match", middle->transform());
    GameObject* late = GameObject::Create("Match", root->transform());
    GameObject* other = GameObject::Create("Other", root->transform());
    early->SetActive(false); // inactive children are searched too

    EXPECT_EQ(VarnelUtilities::FindChildByName(root->transform(), "Match"), deep);
    EXPECT_EQ(VarnelUtilities::FindChildByName(root->transform(), "Other"), other);
    EXPECT_EQ(VarnelUtilities::FindChildByName(late->transform(), "Match"),
              nullptr); // the parent itself is not tested
    // Names are compared with regard to case, so "match" finds nothing among the objects called
    // "Match".
    EXPECT_EQ(VarnelUtilities::FindChildByName(root->transform(), "match"), nullptr);
    EXPECT_EQ(VarnelUtilities::FindChildByName(nullptr, "Match"), nullptr);
}

} // namespace

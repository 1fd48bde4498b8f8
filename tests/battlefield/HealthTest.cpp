// The health component: the order of a hit, repeated death events, the floating number and the slider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Actions.h"
#include "Script/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "support/WorldFixture.h"

namespace {

// What the hub heard, in order.
struct HubLog {
    // One list for the three kinds of event, so a single comparison checks which events came, for
    // which id and in what order.
    std::vector<std::string> events;
    void Hit(const std::string& id) { events.push_back("hit " + id); }
    void Destroyed(const std::string& id) { events.push_back("destroyed " + id); }
    // The flag becomes part of the stored text, "death u1 chakri" against "death u1", so a wrong
    // flag fails the same comparison as a wrong order.
    void Death(const std::string& id, bool isChakri) {
        events.push_back("death " + id + (isChakri ? " chakri" : ""));
    }
};

class HealthTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Actions::OnTakeDamage.Subscribe(&hub, &HubLog::Hit);
        Actions::OnBuildingDestroy.Subscribe(&hub, &HubLog::Destroyed);
        Actions::OnDeath.Subscribe(&hub, &HubLog::Death);
        owner = engine::GameObject::Create("Owner");
        owner->transform()->SetPosition({2, 3, 4});
        health = owner->AddComponent<HealthController>();
    }
    // The hub is a member of the fixture, and gtest builds a new fixture for each test. A
    // subscription left behind would call into a destroyed object, so each Subscribe in SetUp
    // needs its Unsubscribe here.
    void TearDown() override {
        Actions::OnTakeDamage.Unsubscribe(&hub, &HubLog::Hit);
        Actions::OnBuildingDestroy.Unsubscribe(&hub, &HubLog::Destroyed);
        Actions::OnDeath.Unsubscribe(&hub, &HubLog::Death);
        WorldTest::TearDown();
    }

    // The number is hooked to the component that `health` points at now. A test that swaps
    // `health` for a new component has to call this after the swap.
    engine::FeedbackPlayer* AddFloatingNumber() {
        auto* feedback = engine::GameObject::Create("FloatingNumber", owner->transform())
                             ->AddComponent<engine::FeedbackPlayer>();
        feedback->kind = engine::FeedbackKind::FloatingText;
        health->floatDamageFeedback = feedback;
        return feedback;
    }
    // The range is set before the value, so the bar starts full at `max` inside its own range.
    // Like the floating number, it is attached to the component that `health` points at during the
    // call.
    engine::Slider* AddSlider(float min, float max) {
        engine::GameObject* bar = engine::GameObject::Create("HealthSlider");
        bar->AddComponent<engine::RectTransform>();
        auto* slider = bar->AddComponent<engine::Slider>();
        slider->SetMinValue(min);
        slider->SetMaxValue(max);
        slider->SetValue(max);
        health->healthSlider = slider;
        return slider;
    }
    const std::vector<engine::FeedbackRecord>& plays() {
        return world->Service<engine::FeedbackSystem>().plays();
    }

    HubLog hub;
    engine::GameObject* owner = nullptr;
    // The component under test. Two tests point it at a second component on the same owner,
    // because a component that has died stays dead through Init.
    HealthController* health = nullptr;
};

TEST_F(HealthTest, AnExactKillDiesOnceAndEveryLaterHitOnlyRepeatsTheDeath) {
    struct Case {
        bool isBuilding;
        std::vector<std::string> afterKill;
        std::vector<std::string> afterTwoMoreHits;
    };
    // 50 health less 20 is 30, less another 30 is exactly 0, so the second hit raises both its own
    // hit event and the death. Buildings report through OnBuildingDestroy, which carries no flag,
    // so their repeats all look alike.
    const Case cases[] = {
        {false, {"hit u1", "death u1"}, {"hit u1", "death u1", "death u1 chakri", "death u1"}},
        {true, {"hit u1", "destroyed u1"}, {"hit u1", "destroyed u1", "destroyed u1", "destroyed u1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isBuilding ? "building" : "enemy");
        hub.events.clear();
        // Init does not clear the dead state, so the second case needs a component of its own;
        // reusing the first would start it dead.
        health = owner->AddComponent<HealthController>();
        health->isBuilding = c.isBuilding;
        health->Init("u1", 50);

        health->TakeDamage(20, false, true);
        health->TakeDamage(30, false, true);
        EXPECT_EQ(health->health, 0);
        EXPECT_TRUE(health->dead());
        hub.events.erase(hub.events.begin()); // the first, ordinary hit
        EXPECT_EQ(hub.events, c.afterKill);

        // A dead owner takes no damage and raises no hit; each hit's own Chakri flag goes with the repeat.
        health->TakeDamage(10, true, true);
        // The enemy flag is false here, and the death event is still repeated: the repeat does not
        // depend on who dealt the damage.
        health->TakeDamage(10, false, false);
        EXPECT_EQ(health->health, 0);
        EXPECT_EQ(hub.events, c.afterTwoMoreHits);
    }
}

TEST_F(HealthTest, InitKeepsTheDeadStateAndAZeroHealthOwnerDiesAtItsFirstHitUnharmed) {
    health->Init("e7", 0);
    // Health is already 0 when the hit arrives, so the death event comes with no hit event before
    // it and the 5 is not subtracted.
    health->TakeDamage(5, true, true);
    EXPECT_EQ(hub.events, (std::vector<std::string>{"death e7 chakri"}));
    EXPECT_EQ(health->health, 0);

    // Re-initialised (as an upgrade does) with the same identity: full health, but still dead.
    health->Init("e7", 100);
    EXPECT_EQ(health->health, 100);
    EXPECT_EQ(health->ownerId(), "e7");
    // Dead with 100 health differs from dead with 0: no damage, no hit and no repeated death
    // either, so the event count stays at 1.
    health->TakeDamage(5, false, true);
    EXPECT_EQ(health->health, 100);
    EXPECT_EQ(hub.events.size(), 1u);
}

TEST_F(HealthTest, TheFloatingNumberPlaysOnlyForEnemyDamageAboveTheOwner) {
    AddFloatingNumber();
    health->Init("b2", 100);
    struct Case {
        float damage;
        bool isEnemy;
        size_t playsAfter;
    };
    const Case cases[] = {{4, false, 0}, {12.5f, true, 1}, {3, false, 1}, {7, true, 2}};
    for (const Case& c : cases) health->TakeDamage(c.damage, false, c.isEnemy);
    ASSERT_EQ(plays().size(), 2u);
    // The owner stands at (2, 3, 4), so the number appears one unit above it on the y axis.
    EXPECT_EQ(plays()[0].position, glm::vec3(2, 4, 4));
    EXPECT_EQ(plays()[0].intensity, 12.5f);
    EXPECT_EQ(plays()[0].text, "12.5");
    EXPECT_EQ(plays()[1].intensity, 7);
    EXPECT_EQ(plays()[1].text, "7");
    // All four hits cost health, 100 down to 73.5, though just the two enemy ones show a number.
    // These values are exact in a float, so plain equality holds.
    EXPECT_EQ(health->health, 100 - 4 - 12.5f - 3 - 7);
    EXPECT_EQ(hub.events.size(), 4u);
}

TEST_F(HealthTest, TheSliderGoesToHealthOverMaxHealthInTheTweenTimeEvenBelowZero) {
    // A range reaching below zero shows the target the slider is given; a 0..1 bar stops at empty.
    engine::Slider* signedBar = AddSlider(-1, 1);
    health->Init("b3", 100);
    // 100 less 150 is -50, and -50 over a maximum of 100 gives the slider target -0.5.
    health->TakeDamage(150, false, false);
    EXPECT_EQ(health->health, -50);
    EXPECT_EQ(hub.events, (std::vector<std::string>{"hit b3", "death b3"}));

    world->StepFrames(9, kFrame); // 0.14 s: on its way
    EXPECT_LT(signedBar->value(), 1);
    EXPECT_GT(signedBar->value(), -0.5f);
    world->StepFrames(11, kFrame); // 0.3125 s
    EXPECT_FLOAT_EQ(signedBar->value(), -0.5f);

    engine::Slider* bar = AddSlider(0, 1);
    health = owner->AddComponent<HealthController>();
    // AddSlider gave the bar to the old component, since `health` still pointed there; the new
    // component needs it set by hand.
    health->healthSlider = bar;
    health->Init("b4", 80);
    // Leaves 60 of 80, a target of 0.75. The next hit leaves -40, a target of -0.5, which the 0..1
    // bar shows as 0. Ending at 0.75 would mean that the earlier tween had won.
    health->TakeDamage(20, false, false);
    health->TakeDamage(100, false, false); // the first tween is not stopped; the later one wins
    world->StepFrames(20, kFrame);
    EXPECT_FLOAT_EQ(bar->value(), 0);
}

} // namespace

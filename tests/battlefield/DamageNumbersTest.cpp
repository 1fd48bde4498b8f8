// The floating damage numbers: which feedback plays become numbers, where they stand, how they rise, fade
// and go, and that a hit through the health component shows its number only when it asks for one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/DamageNumbers.h"
#include "Script/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/render/TextMesh.h"
#include "support/WorldFixture.h"

namespace {

class DamageNumbersTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        numbers = engine::GameObject::Create("DamageNumbers")->AddComponent<DamageNumbers>();
    }

    engine::FeedbackPlayer* Player(engine::FeedbackKind kind, const std::string& text = "") {
        auto* player = engine::GameObject::Create("Feedback")->AddComponent<engine::FeedbackPlayer>();
        player->kind = kind;
        player->text = text;
        return player;
    }
    /// The numbers on show, in the order they were made.
    std::vector<engine::GameObject*> Shown() const {
        std::vector<engine::GameObject*> shown;
        const engine::Transform* parent = numbers->transform();
        for (size_t i = 0; i < parent->childCount(); ++i) shown.push_back(parent->GetChild(i)->gameObject());
        return shown;
    }
    static engine::TextMesh* Label(engine::GameObject* number) {
        return number->GetComponent<engine::TextMesh>();
    }
    static engine::TextMesh* Shadow(engine::GameObject* number) {
        const engine::Transform* behind = number->transform()->GetChild(0);
        return behind ? behind->gameObject()->GetComponent<engine::TextMesh>() : nullptr;
    }

    DamageNumbers* numbers = nullptr;
};

TEST_F(DamageNumbersTest, OnlyFloatingTextPlaysBecomeNumbersAboveTheirPointWithAShadow) {
    Player(engine::FeedbackKind::Sparks, "7")->PlayFeedbacks({1, 1, 1}, 1);
    Player(engine::FeedbackKind::BeamEnd)->PlayFeedbacks({1, 1, 1}, 1);
    Player(engine::FeedbackKind::Generic, "7")->PlayFeedbacks({1, 1, 1}, 1);
    Player(engine::FeedbackKind::FloatingText, "32")->PlayFeedbacks({2, 1, 5}, 32);
    // A caller that set no text: the intensity is the number.
    Player(engine::FeedbackKind::FloatingText)->PlayFeedbacks({2, 1, 5}, 12.5f);
    world->Frame(kFrame);

    const std::vector<engine::GameObject*> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(numbers->shownCount(), 2u);
    EXPECT_EQ(Label(shown[0])->text, "32");
    EXPECT_EQ(Label(shown[1])->text, "12.5");
    const glm::vec3 at = shown[0]->transform()->position();
    EXPECT_FLOAT_EQ(at.y, 1 + numbers->startHeight);
    EXPECT_FLOAT_EQ(at.z, 5);
    ASSERT_NE(Shadow(shown[0]), nullptr);
    EXPECT_EQ(Shadow(shown[0])->text, "32");
    EXPECT_EQ(Shadow(shown[0])->color, numbers->shadowColor);
    EXPECT_EQ(Label(shown[0])->color, numbers->color);
}

TEST_F(DamageNumbersTest, NumbersInARowStepSidewaysInTurn) {
    engine::FeedbackPlayer* player = Player(engine::FeedbackKind::FloatingText, "5");
    for (int i = 0; i < 4; ++i) player->PlayFeedbacks({2, 0, 0}, 5);
    world->Frame(kFrame);

    const std::vector<engine::GameObject*> shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    const float step = numbers->sideStep;
    const float expected[] = {2 - step, 2, 2 + step, 2 - step};
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_FLOAT_EQ(shown[i]->transform()->position().x, expected[i]) << i;
}

TEST_F(DamageNumbersTest, ANumberRisesHoldsThenFadesAndIsGoneAfterItsLifetime) {
    numbers->lifetime = 0.5f; // 32 frames of 1/64 s
    Player(engine::FeedbackKind::FloatingText, "9")->PlayFeedbacks({0, 0, 0}, 9);
    world->Frame(kFrame);
    ASSERT_EQ(Shown().size(), 1u);
    engine::GameObject* number = Shown()[0];
    const float startY = number->transform()->position().y;

    world->StepFrames(8, kFrame); // a quarter of its life: full strength
    EXPECT_NEAR(number->transform()->position().y - startY, numbers->riseSpeed * 8 * kFrame, 1e-4);
    EXPECT_FLOAT_EQ(Label(number)->color.a, numbers->color.a);
    EXPECT_FLOAT_EQ(Shadow(number)->color.a, numbers->shadowColor.a);

    world->StepFrames(16, kFrame); // three quarters: half way faded
    EXPECT_NEAR(Label(number)->color.a, 0.5f * numbers->color.a, 1e-4);
    EXPECT_NEAR(Shadow(number)->color.a, 0.5f * numbers->shadowColor.a, 1e-4);

    world->StepFrames(8, kFrame);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(numbers->shownCount(), 0u);
}

TEST_F(DamageNumbersTest, APausedGameHoldsItsNumbersStill) {
    Player(engine::FeedbackKind::FloatingText, "9")->PlayFeedbacks({0, 0, 0}, 9);
    world->Frame(kFrame);
    engine::GameObject* number = Shown()[0];
    const glm::vec3 at = number->transform()->position();

    world->SetTimeScale(0);
    world->StepFrames(120, kFrame);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(number->transform()->position(), at);
    EXPECT_FLOAT_EQ(Label(number)->color.a, numbers->color.a);

    world->SetTimeScale(1);
    world->StepFrames(60, kFrame);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DamageNumbersTest, PlaysFromBeforeTheDrawerWokeAreNotShownAndAClearedRecordIsFollowed) {
    engine::FeedbackPlayer* player = Player(engine::FeedbackKind::FloatingText, "1");
    player->PlayFeedbacks({0, 0, 0}, 1);
    player->PlayFeedbacks({0, 0, 0}, 1);
    // A drawer of a scene loaded after those hits.
    DamageNumbers* later = engine::GameObject::Create("Later")->AddComponent<DamageNumbers>();
    world->Frame(kFrame);
    EXPECT_EQ(later->shownCount(), 0u);
    EXPECT_EQ(numbers->shownCount(), 2u);

    world->Service<engine::FeedbackSystem>().ClearPlays();
    player->text = "2";
    player->PlayFeedbacks({0, 0, 0}, 2);
    world->Frame(kFrame);
    EXPECT_EQ(later->shownCount(), 1u);
    EXPECT_EQ(numbers->shownCount(), 3u);
}

TEST_F(DamageNumbersTest, AHitShowsItsNumberOnlyWhenItAsksForOne) {
    engine::GameObject* enemy = engine::GameObject::Create("Enemy");
    enemy->transform()->SetPosition({3, 0, 7});
    auto* health = enemy->AddComponent<HealthController>();
    health->Init("e1", 100);
    auto* feedback =
        engine::GameObject::Create("FloatDamage", enemy->transform())->AddComponent<engine::FeedbackPlayer>();
    feedback->kind = engine::FeedbackKind::FloatingText;
    health->floatDamageFeedback = feedback;

    health->TakeDamage(24, false, false); // a beam or arc tick
    world->Frame(kFrame);
    EXPECT_TRUE(Shown().empty());

    health->TakeDamage(32, false, true); // a bullet
    world->Frame(kFrame);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Label(Shown()[0])->text, "32");
    EXPECT_FLOAT_EQ(Shown()[0]->transform()->position().y, 1 + numbers->startHeight);
}

} // namespace

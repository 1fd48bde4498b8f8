// What an enemy leaves behind: its pooled bullets (flight, eight-second life, the hit on a building), the
// holes they make, the head thrown off by the Chakri and the timed removal of spawned objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "Script/Actions.h"
#include "Script/AutoDestroy.h"
#include "Script/BulletHole.h"
#include "Script/EnemyBullet.h"
#include "Script/HealthController.h"
#include "Script/ThrowHeadObject.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;

class EnemyEffectsTest : public testing_support::WorldTest {
protected:
    void Step() { world->Frame(kFrame); }
    void RunUntil(double seconds) {
        while (world->time() + 1e-9 < seconds) world->Frame(kFrame);
    }

    /// A switched-off bullet, as it waits in its shooter's pool.
    EnemyBullet* MakeBullet(float speed = 0) {
        GameObject* object = GameObject::Create("EnemyBullet");
        object->SetActive(false);
        auto* bullet = object->AddComponent<EnemyBullet>();
        bullet->speed = speed;
        return bullet;
    }

    static GameObject* MakeHoleTemplate() {
        GameObject* hole = GameObject::CreateTemplate("BulletHole");
        hole->AddComponent<BulletHole>()->bulletHoleSpriteRenderer =
            hole->AddComponent<engine::SpriteRenderer>();
        return hole;
    }

    /// A 3 x 2 x 3 box tagged `tag` at the origin, with a health component of 5 on it.
    static engine::BoxCollider* MakeTarget(const std::string& tag) {
        GameObject* object = GameObject::Create(tag);
        object->SetTag(tag);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({3, 2, 3});
        object->AddComponent<HealthController>()->Init("target", 5);
        return box;
    }

    std::vector<GameObject*> Holes() const {
        std::vector<GameObject*> holes;
        world->ForEachObject(
            [&](GameObject& o) {
                if (o.name() == "BulletHole") holes.push_back(&o);
            },
            false);
        return holes;
    }
};

// What the hub heard of deaths while it was listening.
struct DeathLog {
    DeathLog() { Actions::OnDeath.Subscribe(this, &DeathLog::Death); }
    ~DeathLog() { Actions::OnDeath.Unsubscribe(this, &DeathLog::Death); }
    DeathLog(const DeathLog&) = delete;
    DeathLog& operator=(const DeathLog&) = delete;

    std::vector<bool> chakriFlags;
    void Death(const std::string&, bool isChakri) { chakriFlags.push_back(isChakri); }
};

TEST_F(EnemyEffectsTest, ABulletSwitchesItselfOffEightSecondsAfterEachSwitchOn) {
    EnemyBullet* bullet = MakeBullet();
    GameObject* object = bullet->gameObject();

    object->SetActive(true);
    RunUntil(7.98);
    EXPECT_TRUE(object->activeSelf());
    RunUntil(8.02);
    EXPECT_FALSE(object->activeSelf());

    // Switched on again: a fresh eight seconds.
    RunUntil(9);
    object->SetActive(true);
    RunUntil(16.98);
    EXPECT_TRUE(object->activeSelf());
    RunUntil(17.02);
    EXPECT_FALSE(object->activeSelf());

    // Landed early and fired again: the first life's end no longer applies.
    object->SetActive(true);
    RunUntil(18);
    object->SetActive(false);
    RunUntil(19);
    object->SetActive(true);
    RunUntil(26.5);
    EXPECT_TRUE(object->activeSelf()) << "the routine of the earlier shot ended with it";
    RunUntil(27.02);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(EnemyEffectsTest, ABulletFliesAlongItsDirectionScaledByItsLengthAndLooksThatWay) {
    struct Case {
        glm::vec3 direction;
        glm::vec3 afterOneSecond;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 4}},
        {{0, 0, 2}, {0, 0, 8}}, // a longer direction flies faster
        {{0.6f, 0, -0.8f}, {2.4f, 0, -3.2f}},
        {{0, 0, 0}, {0, 0, 0}}, // no direction: it stays, facing as it was
    };
    for (const Case& c : cases) {
        EnemyBullet* bullet = MakeBullet(4);
        bullet->direction = c.direction;
        bullet->gameObject()->SetActive(true);
        const double start = world->time();
        RunUntil(start + 1);
        engine::Transform* t = bullet->transform();
        EXPECT_NEAR(glm::distance(t->position(), c.afterOneSecond), 0, 1e-4f);
        const glm::vec3 facing =
            glm::length(c.direction) > 0 ? glm::normalize(c.direction) : glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(t->forward(), facing), 0, 1e-4f);
        engine::Destroy(bullet->gameObject());
    }
}

TEST_F(EnemyEffectsTest, ABulletLandsOnlyOnABuildingAndPassesItsDamageAsAnEnemyHit) {
    DeathLog log;
    GameObject* hole = MakeHoleTemplate();
    for (const char* tag : {"Enemy", "Wall", "Untagged", "Building"}) {
        engine::BoxCollider* target = MakeTarget(tag);
        auto* number =
            GameObject::Create("Number", target->transform())->AddComponent<engine::FeedbackPlayer>();
        number->kind = engine::FeedbackKind::FloatingText;
        target->GetComponent<HealthController>()->floatDamageFeedback = number;
        EnemyBullet* bullet = MakeBullet();
        bullet->holePrefab = hole;
        bullet->damage = 10;
        bullet->gameObject()->SetActive(true);
        bullet->transform()->SetPosition({0, 0.5f, -2});

        const bool building = std::string(tag) == "Building";
        bullet->OnTriggerEnter(target);
        EXPECT_EQ(bullet->gameObject()->activeSelf(), !building) << tag;
        EXPECT_EQ(Holes().size(), building ? 1u : 0u) << tag;
        EXPECT_FLOAT_EQ(target->GetComponent<HealthController>()->health, building ? -5.0f : 5.0f) << tag;
        engine::Destroy(target->gameObject());
        Step();
    }
    // The kill came from an enemy bullet: not the Chakri, and with the floating number of an enemy hit.
    EXPECT_EQ(log.chakriFlags, std::vector<bool>{false});
    const auto& plays = world->Service<engine::FeedbackSystem>().plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].text, "10");
}

TEST_F(EnemyEffectsTest, AHoleLiesWithinItsSpreadOfTheContactPoint) {
    engine::BoxCollider* building = MakeTarget("Building");
    EnemyBullet* bullet = MakeBullet();
    bullet->holePrefab = MakeHoleTemplate();
    const glm::vec3 contact{0, 0.5f, -1.5f}; // the face of the box nearest the bullet
    glm::vec3 widest{0};
    for (int shot = 0; shot < 200; ++shot) {
        bullet->gameObject()->SetActive(true);
        bullet->transform()->SetPosition({0, 0.5f, -2});
        bullet->OnTriggerEnter(building);
        const std::vector<GameObject*> holes = Holes();
        ASSERT_EQ(holes.size(), 1u);
        const glm::vec3 offset = holes[0]->transform()->position() - contact;
        EXPECT_LE(std::fabs(offset.x), 0.35f);
        EXPECT_LE(std::fabs(offset.y), 0.35f);
        EXPECT_LE(std::fabs(offset.z), 0.075f);
        widest = glm::max(widest, glm::abs(offset));
        EXPECT_EQ(holes[0]->transform()->rotation(), glm::quat(1, 0, 0, 0));
        engine::Destroy(holes[0]);
        Step();
    }
    // Spread over the whole square, not piled on the point.
    EXPECT_GT(widest.x, 0.3f);
    EXPECT_GT(widest.y, 0.3f);
    EXPECT_GT(widest.z, 0.06f);
}

TEST_F(EnemyEffectsTest, AHoleShowsThreeSecondsFadesForOneAndGoes) {
    for (bool withSprite : {true, false}) {
        GameObject* object = GameObject::Create("BulletHole");
        auto* hole = object->AddComponent<BulletHole>();
        engine::SpriteRenderer* sprite =
            withSprite ? object->AddComponent<engine::SpriteRenderer>() : nullptr;
        hole->bulletHoleSpriteRenderer = sprite;
        const engine::Ref<GameObject> ref(object);
        const double start = world->time();
        RunUntil(start + 2.95);
        if (sprite) {
            EXPECT_FLOAT_EQ(sprite->color.a, 1);
        }
        RunUntil(start + 3.5);
        if (sprite) {
            EXPECT_GT(sprite->color.a, 0);
            EXPECT_LT(sprite->color.a, 1);
        }
        RunUntil(start + 3.95);
        EXPECT_TRUE(ref);
        RunUntil(start + 4.05);
        EXPECT_FALSE(ref) << (withSprite ? "faded" : "nothing to fade");
    }
}

TEST_F(EnemyEffectsTest, AThrownHeadGetsOneUpwardImpulseAndGoesAfterTwoSeconds) {
    struct Case {
        float minForce;
        float maxForce;
    };
    const Case cases[] = {{9, 9}, {9, 9}, {9, 9}, {7, 12}, {7, 12}, {7, 12}};
    std::vector<glm::vec3> directions;
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Head");
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* head = object->AddComponent<ThrowHeadObject>();
        head->rb = body;
        head->minForce = c.minForce;
        head->maxForce = c.maxForce;
        const engine::Ref<GameObject> ref(object);
        const double start = world->time();
        Step();
        const glm::vec3 v = body->velocity(); // mass 1: the impulse itself
        EXPECT_GE(glm::length(v), c.minForce - 1e-3f);
        EXPECT_LE(glm::length(v), c.maxForce + 1e-3f);
        EXPECT_GE(v.y, 0);
        directions.push_back(glm::normalize(v));
        RunUntil(start + 1.95);
        EXPECT_TRUE(ref);
        RunUntil(start + 2.05);
        EXPECT_FALSE(ref);
    }
    EXPECT_GT(glm::distance(directions[0], directions[1]), 1e-3f) << "each head its own random way";

    // Without a body: no impulse, and it still goes.
    GameObject* bare = GameObject::Create("Head");
    bare->AddComponent<ThrowHeadObject>();
    const engine::Ref<GameObject> ref(bare);
    const double start = world->time();
    RunUntil(start + 2.05);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyEffectsTest, AutoDestroyGoesAtItsTimeOrFadesAHeadForTwoAndAHalfSeconds) {
    struct Case {
        bool isHead;
        float timeToDestroy;
        bool withRenderer;
        double goesAt;
    };
    const Case cases[] = {
        {false, 2.5f, false, 2.5}, // the default
        {false, 1.0f, true, 1.0},
        {true, 0.5f, true, 2.5}, // a head ignores the time
        {true, 5.0f, false, 2.5},
    };
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Spawned");
        auto* destroy = object->AddComponent<AutoDestroy>();
        destroy->isHead = c.isHead;
        destroy->timeToDestroy = c.timeToDestroy;
        engine::MeshRenderer* renderer = nullptr;
        if (c.withRenderer) {
            renderer = object->AddComponent<engine::MeshRenderer>();
            renderer->material().color = {0.2f, 0.4f, 0.6f, 1};
            destroy->renderer = renderer;
        }
        const engine::Ref<GameObject> ref(object);
        const double start = world->time();
        Step(); // its first frame
        if (c.isHead && renderer) {
            RunUntil(start + 1.45);
            EXPECT_FLOAT_EQ(renderer->material().color.a, 1);
            RunUntil(start + 2.0);
            EXPECT_GT(renderer->material().color.a, 0);
            EXPECT_LT(renderer->material().color.a, 1);
        }
        RunUntil(start + c.goesAt - 0.05);
        EXPECT_TRUE(ref) << c.isHead << " " << c.timeToDestroy;
        RunUntil(start + c.goesAt + 0.05);
        EXPECT_FALSE(ref) << c.isHead << " " << c.timeToDestroy;
    }
}

} // namespace

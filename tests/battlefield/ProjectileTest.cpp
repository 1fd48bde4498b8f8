// What the guns send out, from the building template: the pooled bullet, the Chakri blade, the grenade's
// column blast and the flame patch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Script/Actions.h"
#include "Script/AutoDestroy.h"
#include "Script/Bullet.h"
#include "Script/Chakri.h"
#include "Script/FireCollider.h"
#include "Script/Grenade.h"
#include "battlefield/GunFixture.h"
#include "content/BuildingTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::GameObject;

class ProjectileTest : public battlefield_testing::GunTest {
protected:
    void SetUp() override {
        GunTest::SetUp();
        templ = content::BuildBuildingTemplate(gameData)->GetComponent<Building>();
    }

    /// A copy of a template, placed at `at`.
    static GameObject* Spawn(const engine::Ref<GameObject>& from, glm::vec3 at) {
        return engine::Instantiate(from.get(), at, glm::quat(1, 0, 0, 0));
    }

    /// A box in the way, tagged `tag`, with health when asked.
    static GameObject* Obstacle(const std::string& tag, glm::vec3 at, bool withHealth) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 3, 3});
        if (withHealth) go->AddComponent<HealthController>()->Init(tag, 100);
        return go;
    }

    /// Angle in degrees between a rotation and a turn of `degrees` about the up axis.
    static float AngleFrom(glm::quat q, float degrees) {
        const glm::quat want = engine::Transform::EulerToQuat({0, degrees, 0});
        return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(q, want)))));
    }

    struct DeathLog {
        std::vector<bool> chakri;
        void OnDeath(const std::string&, bool isChakri) { chakri.push_back(isChakri); }
    };

    Building* templ = nullptr;
};

TEST_F(ProjectileTest, ABulletLivesFiveSecondsFromEachActivationAndAZeroDirectionLeavesItAsItIs) {
    GameObject* shot = Spawn(templ->bulletPrefab, {0, 3, -10});
    ASSERT_FALSE(shot->activeSelf()); // pooled switched off
    Bullet* bullet = shot->GetComponent<Bullet>();
    const glm::quat turned = engine::Transform::EulerToQuat({10, 20, 30});
    shot->transform()->SetRotation(turned);
    const glm::quat kept = shot->transform()->rotation();

    shot->SetActive(true);
    Steps(128); // 2 s, then switched off as a hit would
    shot->SetActive(false);
    Steps(64);
    shot->SetActive(true); // reused 1 s later: the first activation's 5 s end at 3 s from now
    Steps(319);
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_EQ(shot->transform()->position(), glm::vec3(0, 3, -10));
    EXPECT_EQ(shot->transform()->rotation(), kept);
    Step();
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(bullet->direction, glm::vec3(0));
}

TEST_F(ProjectileTest, ABulletSpendsItselfOnTheFirstEnemyItTouchesAndFliesOnThroughAnythingElse) {
    // Along +x from the origin: a storey-like box, an "Enemy" that cannot be hurt, the first enemy, another.
    Obstacle("Building", {3, 1, 0}, true);
    Obstacle("Enemy", {6, 1, 0}, false);
    Enemy first = MakeEnemy({9, 0, 0}, 100, false);
    Enemy second = MakeEnemy({11, 0, 0}, 100, false);
    GameObject* shot = Spawn(templ->bulletPrefab, {0, 1, 0});
    Bullet* bullet = shot->GetComponent<Bullet>();
    const int floating = FloatingNumbers();
    shot->SetActive(true);
    bullet->direction = {1, 0, 0};
    bullet->damage = 12;
    Step();
    EXPECT_LT(glm::length(shot->transform()->forward() - glm::vec3(1, 0, 0)), 1e-5f);

    for (int frame = 0; frame < 64 && shot->activeSelf(); ++frame) Step();
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_GT(shot->transform()->position().x, 8);
    EXPECT_LT(shot->transform()->position().x, 10);
    EXPECT_EQ(first.health->health, 100 - 12);
    EXPECT_EQ(FloatingNumbers(), floating + 1);
    EXPECT_EQ(second.health->health, 100);
}

TEST_F(ProjectileTest, TheBladeSpinsAt200DegreesASecondAndItsHandAt100TimesTheMultiplier) {
    for (int multiplier : {1, 2}) {
        SCOPED_TRACE(multiplier);
        GameObject* hand = GameObject::Create("Hand");
        GameObject* blade = GameObject::Create("Blade", hand->transform());
        auto* chakri = blade->AddComponent<Chakri>();
        chakri->hand = hand->transform();
        chakri->multiplier = multiplier;
        Steps(16); // a quarter second
        EXPECT_LT(AngleFrom(blade->transform()->localRotation(), 50), 1e-2f);
        EXPECT_LT(AngleFrom(hand->transform()->localRotation(), 25.0f * static_cast<float>(multiplier)),
                  1e-2f);
        engine::Destroy(hand);
        Step();
    }
}

TEST_F(ProjectileTest, ABladeHitIsAChakriKillAndSparksWhereItTouched) {
    // A Chakri storey's blade swings round its hub: an enemy on that circle is met within one turn.
    Building* b = Armed(4);
    Chakri* blade = b->chakriObject->GetComponent<Chakri>();
    const glm::vec3 hub = b->chakriContainer->transform()->position();
    const float reach =
        glm::distance(glm::vec2(blade->transform()->position().x, blade->transform()->position().z),
                      glm::vec2(hub.x, hub.z));
    const glm::vec3 feet = hub + glm::vec3(-reach, -1, 0);
    DeathLog deaths;
    Actions::OnDeath.Subscribe(&deaths, &DeathLog::OnDeath);
    Enemy e = MakeEnemy(feet, blade->damage, false);
    for (int frame = 0; frame < 4 * 64 && deaths.chakri.empty(); ++frame) Step();
    Actions::OnDeath.Unsubscribe(&deaths, &DeathLog::OnDeath);

    EXPECT_EQ(deaths.chakri, std::vector<bool>{true}); // the kill that takes the head
    EXPECT_EQ(e.health->health, 0);
    int sparks = 0;
    for (const auto& play : world->Service<engine::FeedbackSystem>().plays()) {
        if (play.kind != engine::FeedbackKind::Sparks) continue;
        ++sparks;
        // On the enemy's body, at most its radius from its axis.
        EXPECT_LE(glm::distance(glm::vec2(play.position.x, play.position.z), glm::vec2(feet.x, feet.z)),
                  0.45f + 1e-4f);
        EXPECT_EQ(play.intensity, 1);
    }
    EXPECT_EQ(sparks, 1);
}

TEST_F(ProjectileTest, TheGrenadeBlastsTheColumnAboveItAfterItsFuse) {
    struct Case {
        const char* name;
        glm::vec3 feet; // of an enemy 2 tall, from the grenade
        bool hit;
    };
    const float r = templ->grenadePrefab->GetComponent<Grenade>()->explosionRadius;
    ASSERT_GT(r, 1);
    const Case cases[] = {
        {"beside it", {2, -1, 0}, true},
        {"horizontally within and far above", {1, 40, -1}, true},
        {"at the column's edge, high up", {0, 12, r - 0.3f}, true},
        {"below by more than the radius", {0, -(r + 2.5f), 0}, false},
        {"horizontally farther than the radius", {r + 1, 0, 0}, false},
        {"farther out and high above", {0, 30, -(r + 1)}, false},
    };
    const glm::vec3 g{0, 6, -20};
    std::vector<Enemy> enemies;
    for (const Case& c : cases) enemies.push_back(MakeEnemy(g + c.feet, 100, false));
    GameObject* grenade = Spawn(templ->grenadePrefab, g);
    grenade->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    grenade->GetComponent<Grenade>()->damage = 25;
    const engine::Ref<GameObject> alive(grenade);

    Steps(80); // its first frame, then 1.25 s less a frame
    for (const Enemy& e : enemies) EXPECT_EQ(e.health->health, 100);
    EXPECT_TRUE(engine::FindObjectsOfType<AutoDestroy>().empty());
    Step();
    for (size_t i = 0; i < enemies.size(); ++i)
        EXPECT_EQ(enemies[i].health->health, cases[i].hit ? 75 : 100) << cases[i].name;
    const std::vector<AutoDestroy*> blasts = engine::FindObjectsOfType<AutoDestroy>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->transform()->position(), g);
    EXPECT_EQ(blasts[0]->transform()->rotation(), glm::quat(1, 0, 0, 0));

    Steps(6);
    EXPECT_TRUE(alive);
    Step();
    EXPECT_FALSE(alive); // 0.1 s after the blast
}

TEST_F(ProjectileTest, TheBlastPushesEveryEnemyBodyInItWithOrWithoutHealth) {
    const glm::vec3 g{0, 6, -20};
    std::vector<engine::Rigidbody*> bodies;
    for (bool withHealth : {false, true}) {
        GameObject* crate = Obstacle("Enemy", g + glm::vec3(withHealth ? -1.5f : 1.5f, 0, 0), withHealth);
        auto* body = crate->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        bodies.push_back(body);
    }
    GameObject* grenade = Spawn(templ->grenadePrefab, g);
    grenade->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    Steps(83);
    EXPECT_GT(bodies[0]->velocity().x, 0.01f); // away from the grenade, either way
    EXPECT_LT(bodies[1]->velocity().x, -0.01f);
}

TEST_F(ProjectileTest, TheFlamePatchHurtsAtEveryEntrySetsOnlyTheLivingOnFireAndGoesAfterOneAndAHalfSeconds) {
    const double born = world->time();
    GameObject* patch = Spawn(templ->fireCollidePrefab, {0, 1, -10});
    const engine::Ref<GameObject> alive(patch);
    Enemy living = MakeEnemy({5, 0, -10}, 100, false);
    Enemy dead = MakeEnemy({-5, 0, -10}, 100, false);
    dead.animator->SetEnabled(false);
    Step();

    const auto walkIn = [&](Enemy& e, float x) {
        e.object->transform()->SetPosition({x, 0, -10});
        Steps(3);
    };
    walkIn(living, 0.5f);
    walkIn(dead, -0.5f);
    EXPECT_EQ(living.health->health, 90);
    EXPECT_EQ(dead.health->health, 90);
    EXPECT_TRUE(living.fire->gameObject()->activeSelf());
    EXPECT_TRUE(living.fire->isPlaying());
    EXPECT_FALSE(dead.fire->gameObject()->activeSelf());

    // Out and in again: hit again, at the same 10.
    walkIn(living, 5);
    walkIn(living, 0);
    EXPECT_EQ(living.health->health, 80);

    // 1.5 s from its first frame, the one after it was spawned.
    while (world->time() + 1e-9 < born + kFrame + 1.5 - kFrame) Step();
    EXPECT_TRUE(alive);
    Steps(2);
    EXPECT_FALSE(alive);
}

} // namespace

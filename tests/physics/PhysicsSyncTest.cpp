// How changes to objects reach the physics world: it reads only what changed (by the Transforms' change
// marks and the colliders' settings), so every kind of change must still be seen, by queries between steps
// too, and colliders moved to another parent follow the body they now belong to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class PhysicsSyncTest : public testing_support::WorldTest {
protected:
    static constexpr double kStep = 0.02; // one fixed step per frame
    void Steps(int n) { world->StepFrames(n, kStep); }

    /// The collider a ray along +x through `point` meets first (null when none).
    static Collider* HitAt(glm::vec3 point) { return FirstHit(Ray(point - glm::vec3(20, 0, 0), {1, 0, 0})); }
    /// The same for a ray straight down through `point`.
    static Collider* HitBelow(glm::vec3 point) {
        return FirstHit(Ray(point + glm::vec3(0, 20, 0), {0, -1, 0}));
    }
    static Collider* FirstHit(const Ray& ray) {
        RaycastHit hit;
        return Physics::Raycast(ray, hit) ? hit.collider : nullptr;
    }
};

TEST_F(PhysicsSyncTest, QueriesBetweenStepsSeeEveryKindOfChange) {
    // A ball of radius 0.5 on an arm: the arm at the origin, the ball 5 along z from it. After a first
    // query has brought the physics up to date, one change; the next query, with no step between, must
    // find the ball where it is now and not where it was.
    struct Case {
        const char* what;
        std::function<void(Transform& arm, SphereCollider& ball)> change;
        glm::vec3 now;
    };
    const Case cases[] = {
        {"arm moved",
         [](Transform& arm, SphereCollider&) {
             arm.SetPosition({0, 3, 0});
         },
         {0, 3, 5}},
        {"arm turned",
         [](Transform& arm, SphereCollider&) {
             arm.SetEulerAngles({0, 90, 0});
         },
         {5, 0, 0}},
        {"arm scaled",
         [](Transform& arm, SphereCollider&) {
             arm.SetLocalScale({2, 2, 2});
         },
         {0, 0, 10}},
        {"ball's centre set",
         [](Transform&, SphereCollider& ball) {
             ball.SetCenter({0, -2, 0});
         },
         {0, -2, 5}},
        {"ball given a new parent",
         [](Transform&, SphereCollider& ball) {
             Transform* other = GameObject::Create("Other")->transform();
             other->SetPosition({0, 0, -20});
             ball.transform()->SetParent(other, false);
         },
         {0, 0, -15}},
        {"the arm's parent moved",
         [](Transform& arm, SphereCollider&) {
             Transform* base = GameObject::Create("Base")->transform();
             arm.SetParent(base);
             base->SetPosition({0, 0, 7});
         },
         {0, 0, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        world = std::make_unique<World>();
        Transform* arm = GameObject::Create("Arm")->transform();
        GameObject* ballObject = GameObject::Create("Ball", arm);
        ballObject->transform()->SetLocalPosition({0, 0, 5});
        auto* ball = ballObject->AddComponent<SphereCollider>();
        ASSERT_EQ(HitAt({0, 0, 5}), ball);
        c.change(*arm, *ball);
        EXPECT_EQ(HitAt(c.now), ball);
        EXPECT_EQ(HitAt({0, 0, 5}), nullptr) << "still found where it was";
    }

    // A size set between queries changes what a ray meets.
    auto* ball = GameObject::Create("Big")->AddComponent<SphereCollider>();
    EXPECT_EQ(HitAt({0, 1.5f, 0}), nullptr);
    ball->SetRadius(2);
    EXPECT_EQ(HitAt({0, 1.5f, 0}), ball);
}

TEST_F(PhysicsSyncTest, ColliderGivenANewParentFollowsTheBodyItNowBelongsTo) {
    // A cart (a free body, no gravity) and a crate 2 along z. The crate is either a child of the cart that
    // is taken off it, or a lone object put on it. Then the cart is pushed along x.
    for (const bool putOn : {false, true}) {
        SCOPED_TRACE(putOn ? "put on the cart" : "taken off the cart");
        world.reset();
        world = std::make_unique<World>();
        GameObject* cart = GameObject::Create("Cart");
        auto* body = cart->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        cart->AddComponent<BoxCollider>();
        GameObject* crate = GameObject::Create("Crate", putOn ? nullptr : cart->transform());
        crate->transform()->SetPosition({0, 0, 2});
        auto* crateCollider = crate->AddComponent<SphereCollider>();
        Steps(1);
        crate->transform()->SetParent(putOn ? cart->transform() : nullptr);
        Steps(1);
        body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
        Steps(50);
        const float cartX = cart->transform()->position().x;
        EXPECT_NEAR(cartX, 1, 0.05f);
        const float crateX = putOn ? cartX : 0.0f;
        EXPECT_NEAR(crate->transform()->position().x, crateX, 1e-3);
        EXPECT_EQ(HitBelow({crateX, 0, 2}), crateCollider) << "the crate's shape is where the crate is";
        EXPECT_EQ(HitBelow({putOn ? 0.0f : cartX, 0, 2}), nullptr) << "and not where it would be otherwise";
    }
}

TEST_F(PhysicsSyncTest, KinematicBodyGivenItsFirstColliderLaterPushesFromWhereItIs) {
    // Without a collider a kinematic body touches nothing; it still follows its Transform, and once it has
    // a collider it pushes from where it is then, at the speed it moves.
    GameObject* ram = GameObject::Create("Ram");
    auto* body = ram->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({4, 0, 0});
    ball->AddComponent<SphereCollider>();
    auto* free = ball->AddComponent<Rigidbody>();
    free->SetUseGravity(false);
    for (int i = 1; i <= 20; ++i) {
        ram->transform()->SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(body->position().x, 1, 1e-5);
    EXPECT_NEAR(body->velocity().x, 2.5f, 1e-3);
    ram->AddComponent<BoxCollider>();
    for (int i = 21; i <= 80; ++i) {
        ram->transform()->SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    // The ram's face is at 4.5 now; the ball, radius 0.5, ahead of it and moving with it.
    EXPECT_GT(ball->transform()->position().x, 5 - 0.02f);
    EXPECT_GT(free->velocity().x, 2.4f);
}

TEST_F(PhysicsSyncTest, PoseVersionChangesWithEveryPoseChangeAndOnlyThen) {
    struct Case {
        const char* what;
        std::function<void(Transform& parent, Transform& child, Transform& other)> change;
        bool childPose, childHierarchy, otherPose;
    };
    const Case cases[] = {
        {"nothing set", [](Transform&, Transform&, Transform&) {}, false, false, false},
        {"the same values set",
         [](Transform& p, Transform& c, Transform&) {
             c.SetLocalPosition(c.localPosition());
             c.SetLocalRotation(c.localRotation());
             p.SetLocalScale(p.localScale());
             p.SetPosition(p.position());
         },
         false, false, false},
        {"child moved",
         [](Transform&, Transform& c, Transform&) {
             c.Translate({0, 1, 0});
         },
         true, false, false},
        {"child turned",
         [](Transform&, Transform& c, Transform&) {
             c.Rotate({0, 10, 0});
         },
         true, false, false},
        {"parent scaled",
         [](Transform& p, Transform&, Transform&) {
             p.SetLocalScale({2, 1, 1});
         },
         true, false, false},
        {"parent turned",
         [](Transform& p, Transform&, Transform&) {
             p.SetLocalEulerAngles({0, 0, 30});
         },
         true, false, false},
        {"other moved",
         [](Transform&, Transform&, Transform& o) {
             o.SetPosition({9, 9, 9});
         },
         false, false, true},
        {"child given a new parent", [](Transform&, Transform& c, Transform& o) { c.SetParent(&o); }, true,
         true, false},
        {"parent given a new parent", [](Transform& p, Transform&, Transform& o) { p.SetParent(&o, false); },
         true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        world = std::make_unique<World>();
        Transform* parent = GameObject::Create("Parent")->transform();
        Transform* child = GameObject::Create("Child", parent)->transform();
        Transform* other = GameObject::Create("Other")->transform();
        parent->SetPosition({1, 2, 3});
        child->SetLocalPosition({0, 0, 1});
        const uint64_t pose = child->poseVersion(), hierarchy = child->hierarchyVersion();
        const uint64_t otherPose = other->poseVersion(), latest = Transform::latestVersion();
        c.change(*parent, *child, *other);
        EXPECT_EQ(child->poseVersion() != pose, c.childPose);
        EXPECT_EQ(child->hierarchyVersion() != hierarchy, c.childHierarchy);
        EXPECT_EQ(other->poseVersion() != otherPose, c.otherPose);
        EXPECT_EQ(Transform::latestVersion() != latest, c.childPose || c.otherPose);
    }
}

} // namespace

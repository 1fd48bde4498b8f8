// The physics world: trigger contacts begin and end exactly once per overlap, queries meet the real shapes,
// and rigid bodies fall, rest, take impulses and explosions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerMessages.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

/// Notes trigger contacts as "<self> enter <other>" / "<self> exit <other>".
class ContactLog : public Component {
public:
    Log* log = nullptr;
    bool throws = false;
    void OnTriggerEnter(Collider* other) override { Note("enter", other); }
    void OnTriggerExit(Collider* other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider* other) {
        log->push_back(name() + " " + what + " " + (other ? other->name() : "null"));
        if (throws) throw std::runtime_error("handler failed");
    }
};

class PhysicsTest : public testing_support::WorldTest {
protected:
    // Fixed steps are 0.02 s; frames of 0.02 s make one step each.
    static constexpr double kStep = 0.02;

    template <class T> T* Make(const char* name, glm::vec3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<ContactLog>()->log = &log;
        return object->AddComponent<T>();
    }
    void Steps(int n) { world->StepFrames(n, kStep); }

    Log log;
};

TEST_F(PhysicsTest, MoverThroughATriggerEntersAndLeavesOncePerPass) {
    // The mover is a kinematic body in one run and a plain collider moved by its Transform in the other.
    for (const bool withBody : {true, false}) {
        SCOPED_TRACE(withBody ? "kinematic body" : "no body");
        world.reset();
        world = std::make_unique<World>();
        log.clear();
        auto* gate = Make<BoxCollider>("Gate", {0, 0, 0});
        gate->SetIsTrigger(true);
        auto* ball = Make<SphereCollider>("Ball", {-3, 0, 0});
        if (withBody) ball->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Transform* t = ball->transform();
        for (float x = -3; x <= 3; x += 0.25f) {
            t->SetPosition({x, 0, 0});
            Steps(1);
        }
        EXPECT_EQ(log, (Log{"Gate enter Ball", "Ball enter Gate", "Gate exit Ball", "Ball exit Gate"}));
        EXPECT_NEAR(t->position().x, 3, 1e-5) << "a kinematic body is not moved by the simulation";

        log.clear();
        t->SetPosition({0, 0, 0});
        Steps(3);
        t->SetPosition({0.1f, 0, 0});
        Steps(1);
        EXPECT_EQ(log, (Log{"Gate enter Ball", "Ball enter Gate"})) << "staying inside is no new contact";
    }
}

TEST_F(PhysicsTest, TriggerOverlapFollowsShapeChangesAndEndsQuietlyWhenAColliderLeaves) {
    auto* gate = Make<SphereCollider>("Gate", {0, 0, 0});
    gate->SetIsTrigger(true);
    auto* ball = Make<SphereCollider>("Ball", {2, 0, 0});
    gate->SetRadius(1.49f); // 0.01 short of the ball: a near miss is no contact
    Steps(1);
    EXPECT_EQ(log, Log{});
    gate->SetRadius(1.6f); // now reaches the ball's surface at 1.5
    Steps(1);
    EXPECT_EQ(log, (Log{"Gate enter Ball", "Ball enter Gate"}));

    struct Case {
        const char* what;
        void (*leave)(SphereCollider* ball);
        void (*back)(SphereCollider* ball);
    };
    const Case cases[] = {
        {"collider disabled", [](SphereCollider* b) { b->SetEnabled(false); },
         [](SphereCollider* b) { b->SetEnabled(true); }},
        {"object inactive", [](SphereCollider* b) { b->gameObject()->SetActive(false); },
         [](SphereCollider* b) { b->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        c.leave(ball);
        Steps(2);
        EXPECT_EQ(log, Log{});
        c.back(ball);
        Steps(1);
        EXPECT_EQ(log, (Log{"Gate enter Ball", "Ball enter Gate"}));
    }

    // Destroyed mid-overlap: no call, and the gate goes on working.
    log.clear();
    Destroy(ball->gameObject());
    Steps(2);
    EXPECT_EQ(log, Log{});
    Make<SphereCollider>("Other", {1, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (Log{"Gate enter Other", "Other enter Gate"}));
}

TEST_F(PhysicsTest, ATriggerGrowingByItsScaleMeetsWhatItReachesOnceAndShrinksAway) {
    // A spawn's grow-in: the capsule's object scales up frame by frame, as the tween does, then back.
    auto* grower = Make<CapsuleCollider>("Grower", {0, 0, 0});
    grower->SetIsTrigger(true);
    grower->SetRadius(0.5f);
    grower->SetHeight(2);
    Make<SphereCollider>("Ball", {2.5f, 0, 0}); // radius 0.5: reached once the capsule is past scale 4
    Transform* t = grower->transform();
    for (float scale = 0.1f; scale <= 5.0f; scale += 0.1f) {
        t->SetLocalScale(glm::vec3(scale));
        Steps(1);
    }
    EXPECT_EQ(log, (Log{"Grower enter Ball", "Ball enter Grower"}))
        << "one contact, however many frames grew";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 20, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, grower);
    EXPECT_NEAR(hit.point.y, 5.0f, 0.2f); // the top of the grown capsule: half its height of 2, times 5
    log.clear();
    t->SetLocalScale(glm::vec3(1.0f));
    Steps(1);
    EXPECT_EQ(log, (Log{"Grower exit Ball", "Ball exit Grower"}));
}

TEST_F(PhysicsTest, BodyFallingThroughATriggerIsSeenInTheStepItArrivesAndLeaves) {
    // Moved by the simulation, not by game code: a solid ball and a trigger ball on falling bodies, each
    // through a trigger pit (the second pair is trigger against trigger), from high enough that one step
    // moves it further than the slack the broad phase leaves around a moving box.
    for (const bool ballIsTrigger : {false, true}) {
        SCOPED_TRACE(ballIsTrigger ? "trigger ball" : "solid ball");
        world.reset();
        world = std::make_unique<World>();
        log.clear();
        auto* pit = Make<BoxCollider>("Pit", {0, 0, 0});
        pit->SetIsTrigger(true);
        pit->SetSize({4, 1, 4});
        auto* ball = Make<SphereCollider>("Ball", {0, 12, 0});
        ball->SetIsTrigger(ballIsTrigger);
        ball->gameObject()->AddComponent<Rigidbody>();
        const Log entered{"Pit enter Ball", "Ball enter Pit"};
        const Log left{"Pit enter Ball", "Ball enter Pit", "Pit exit Ball", "Ball exit Pit"};
        // The ball's surface meets the pit's top at y = 1 and leaves its bottom at y = -1.
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            const float y = ball->transform()->position().y;
            if (y > 1.0f)
                ASSERT_EQ(log, Log{}) << "y " << y;
            else if (y > -1.0f)
                ASSERT_EQ(log, entered) << "y " << y;
            else
                ASSERT_EQ(log, left) << "y " << y;
        }
        EXPECT_LT(ball->transform()->position().y, -1.0f);
    }
}

TEST_F(PhysicsTest, FailingTriggerHandlerDoesNotStopTheOthers) {
    auto* gate = Make<BoxCollider>("Gate", {0, 0, 0});
    gate->SetIsTrigger(true);
    gate->GetComponent<ContactLog>()->throws = true;
    gate->gameObject()->AddComponent<ContactLog>()->log = &log;
    Make<SphereCollider>("Ball", {0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (Log{"Gate enter Ball", "Gate enter Ball", "Ball enter Gate"}));
    EXPECT_TRUE(Debug::Contains("OnTriggerEnter on 'Gate' failed: handler failed"));
}

TEST_F(PhysicsTest, RayStopsAtTheFirstColliderItEnters) {
    Make<BoxCollider>("Far", {0, 0, 5});
    auto* near = Make<SphereCollider>("Near", {0, 0, 0});
    near->SetIsTrigger(true); // triggers are hit too

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);

    const auto all = Physics::RaycastAll(Ray({0, 0, -10}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider->name(), "Far");
    EXPECT_NEAR(all[1].distance, 14.5f, 1e-3);

    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit, 9.4f)) << "too short";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0.8f, -10}, {0, 0, 1}), hit)) << "passes over both";
    // From inside the sphere the ray leaves it unhit and goes on to the box.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->name(), "Far");
    // A collider moved since the last step is found where it is now.
    near->transform()->SetPosition({0, 3, 0});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 3, -10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, near);
}

TEST_F(PhysicsTest, UpwardSweepFindsTheColumnAboveAndWhatOverlapsAtTheStart) {
    // A sweep of radius 2 from the origin straight up.
    auto* above = Make<SphereCollider>("Above", {1.5f, 40, 0}); // within the radius, far up
    auto* edge = Make<CapsuleCollider>("Edge", {0, 8, 2.3f});   // its surface 0.2 inside the radius
    Make<SphereCollider>("Outside", {3.5f, 10, 0});             // 0.5 radius: 3 out, too far
    Make<BoxCollider>("Below", {0, -3.5f, 0});                  // below the start sphere
    auto* start = Make<BoxCollider>("Start", {0, -2.2f, 0});    // overlaps the start sphere
    start->SetSize({4, 1, 4});
    edge->SetDirection(1);

    const auto hits = Physics::SphereCastAll({0, 0, 0}, 2, {0, 1, 0});
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Edge", "Above"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_NEAR(glm::length(hits[0].point - glm::vec3(0, -1.7f, 0)), 0, 1e-4) << "nearest point of the box";
    // Centre distances at contact: 2.5 to the capsule's lower cap centre (y 7.5, 2.3 aside) and to the
    // sphere above (1.5 aside).
    EXPECT_NEAR(hits[1].distance, 7.5f - std::sqrt(2.5f * 2.5f - 2.3f * 2.3f), 0.01f);
    EXPECT_NEAR(hits[2].distance, 40 - std::sqrt(2.5f * 2.5f - 1.5f * 1.5f), 0.01f);
    EXPECT_EQ(hits[2].collider, above);

    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 2, {0, 1, 0}, 20).size(), 2u) << "length limit";
    const auto overlaps = Physics::OverlapSphere({0, 0, 0}, 2);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0], start);
}

TEST_F(PhysicsTest, DynamicBodyFallsRestsOnTheGroundAndItsTransformFollows) {
    auto* ground = Make<BoxCollider>("Ground", {0, -0.5f, 0});
    ground->SetSize({20, 1, 20});
    auto* ball = Make<SphereCollider>("Ball", {0, 20, 0});
    auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
    world->Advance(1.0, kStep);
    // Fifty steps of semi-implicit Euler under 9.81.
    EXPECT_NEAR(ball->transform()->position().y, 20 - 9.81 * 0.02 * 0.02 * 1275, 0.01);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01);
    world->Advance(3.0, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05) << "rests on the ground";
    EXPECT_EQ(log, Log{}) << "solid contacts are not trigger contacts";

    // Moved by game code, it is put there and falls from there.
    ball->transform()->SetPosition({5, 10, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 5, 1e-4);
    EXPECT_LT(ball->transform()->position().y, 10);
    EXPECT_GT(ball->transform()->position().y, 9.9f);
}

TEST_F(PhysicsTest, ImpulseWakesASleepingBody) {
    auto* ball = Make<SphereCollider>("Ball", {0, 0, 0});
    auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Steps(5);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 5}, ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->velocity().z, 2.5f, 1e-5) << "impulse over mass";
    Steps(10);
    EXPECT_NEAR(ball->transform()->position().z, 2.5f * 0.2f, 1e-3);

    // The other modes on a body at rest.
    rb->SetVelocity({0, 0, 0});
    rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 3, 1e-5);
    rb->SetVelocity({0, 0, 0});
    rb->AddForce({0, 0, 100}, ForceMode::Force); // over one step: 100 / 2 * 0.02
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4);
}

TEST_F(PhysicsTest, CopyOfATemplateTakesAnImpulseAtOnceAndCarriesItsChildCollider) {
    GameObject* grenade = GameObject::CreateTemplate("Grenade");
    grenade->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* shell = GameObject::Create("Shell", grenade->transform());
    shell->transform()->SetLocalPosition({0, 0, 1});
    shell->AddComponent<SphereCollider>();
    GameObject* copy = world->Instantiate(*grenade, nullptr);
    copy->GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(copy->transform()->position().z, 1, 1e-3);
    // The child's sphere moved with the body, and a ray meets it there.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject()->transform()->parent(), copy->transform());
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3);
}

TEST_F(PhysicsTest, ExplosionPushesAwayFallingOffWithDistanceAndLiftsWithTheModifier) {
    struct Case {
        const char* what;
        glm::vec3 at;
        float upwards;
        glm::vec3 velocityAfterOneStep;
    };
    // Strength 6, radius 10, unit mass, one 0.02 s step: 6 * 0.02 * (1 - distance to the surface / 10).
    const Case cases[] = {
        {"beside", {3, 0, 0}, 0, {6 * 0.02f * 0.75f, 0, 0}},
        {"farther, weaker", {7, 0, 0}, 0, {6 * 0.02f * 0.35f, 0, 0}},
        {"out of reach", {10.6f, 0, 0}, 0, {0, 0, 0}},
        {"lifted", {3, 0, 0}, 3, {6 * 0.02f * 0.75f * 0.7071068f, 6 * 0.02f * 0.75f * 0.7071068f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        world = std::make_unique<World>();
        auto* ball = Make<SphereCollider>("Ball", c.at);
        auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->AddExplosionForce(6, {0, 0, 0}, 10, c.upwards);
        Steps(1);
        EXPECT_NEAR(glm::length(rb->velocity() - c.velocityAfterOneStep), 0, 1e-4);
    }
}

TEST_F(PhysicsTest, PointerPressMeetsTheRealShapeNotItsBox) {
    // Whichever comes first, the pointer service or the first collider (and so the physics world).
    for (const bool pointerFirst : {true, false}) {
        SCOPED_TRACE(pointerFirst ? "pointer service first" : "colliders first");
        world.reset();
        world = std::make_unique<World>();
        log.clear();
        if (pointerFirst) PointerMessages::Install(*world);
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        // The ray through the screen centre runs along z: it passes the sphere's box corner but not the
        // sphere, and goes on to the box behind.
        Make<SphereCollider>("Sphere", {0.8f, 0.8f, 0})->SetRadius(1);
        Make<BoxCollider>("Back", {0, 0, 5});
        if (!pointerFirst) PointerMessages::Install(*world);
        struct Presser : Component {
            Log* log = nullptr;
            void OnPointerDown() override { log->push_back(name() + " down"); }
        };
        for (auto* object : {GameObject::Find("Sphere"), GameObject::Find("Back")})
            object->AddComponent<Presser>()->log = &log;

        auto& input = world->Service<InputState>();
        input.QueuePointer(PointerAction::Down, {270, 480});
        world->Frame(kFrame);
        EXPECT_EQ(log, (Log{"Back down"}));
    }
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    // A kinematic box walks 0.05 a step (2.5 per second) into a free ball and on through where it was.
    auto* ball = Make<SphereCollider>("Ball", {3, 0, 0});
    auto* free = ball->gameObject()->AddComponent<Rigidbody>();
    free->SetUseGravity(false);
    auto* box = Make<BoxCollider>("Box", {0, 0, 0});
    auto* pusher = box->gameObject()->AddComponent<Rigidbody>();
    pusher->SetIsKinematic(true);
    Transform* t = box->transform();
    for (int i = 1; i <= 60; ++i) {
        t->SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->velocity().x, 2.5f, 1e-3) << "its velocity is its move over the step";
    EXPECT_NEAR(t->position().x, 3, 1e-5) << "the simulation does not move it";
    // Pushed, not shoved: the ball moves on at least as fast as the box and is not left inside it.
    EXPECT_GT(free->velocity().x, 2.4f);
    EXPECT_GT(ball->transform()->position().x - t->position().x, 1 - 0.02f)
        << "face at +0.5, ball radius 0.5";

    // Standing still, it has no velocity after the next step.
    Steps(1);
    EXPECT_EQ(pusher->velocity(), glm::vec3(0));
}

TEST_F(PhysicsTest, QueriesWithAHugeFiniteDistanceReachAsFarAsEndlessOnes) {
    auto* ground = Make<BoxCollider>("Ground", {0, -0.5f, 0});
    ground->SetSize({10, 1, 10});
    struct Case {
        float maxDistance;
        bool hits;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::max(), true},
        {1e20f, true},
        {1e30f, true},
        {PhysicsWorld::kInfinity, true},
        {10.5f, true},
        {9.0f, false}, // the ground's top is 10 below the ray's start, the sweep's contact 9.5
        {0, false},
        {-1, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDistance);
        RaycastHit hit;
        const bool rayHit = Physics::Raycast(Ray({1, 10, 1}, {0, -1, 0}), hit, c.maxDistance);
        EXPECT_EQ(rayHit, c.hits);
        if (rayHit) {
            EXPECT_NEAR(hit.distance, 10, 1e-3);
        }
        const auto swept = Physics::SphereCastAll({1, 10, 1}, 0.5f, {0, -1, 0}, c.maxDistance);
        ASSERT_EQ(swept.size(), c.hits ? 1u : 0u);
        if (c.hits) {
            EXPECT_NEAR(swept[0].distance, 9.5f, 1e-2);
        }
    }
}

TEST_F(PhysicsTest, MotionThatIsNotAFiniteNumberIsRefusedWithOneWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = PhysicsWorld::kInfinity;
    struct Case {
        const char* call;
        void (*apply)(Rigidbody& rb, float nan, float inf);
    };
    const Case cases[] = {
        {"SetVelocity",
         [](Rigidbody& rb, float n, float) {
             rb.SetVelocity({n, 0, 0});
         }},
        {"SetVelocity",
         [](Rigidbody& rb, float, float i) {
             rb.SetVelocity({0, -i, 0});
         }},
        {"SetAngularVelocity",
         [](Rigidbody& rb, float n, float) {
             rb.SetAngularVelocity({0, n, 0});
         }},
        {"AddForce",
         [](Rigidbody& rb, float, float i) {
             rb.AddForce({i, 0, 0}, ForceMode::Impulse);
         }},
        {"MovePosition",
         [](Rigidbody& rb, float n, float) {
             rb.MovePosition({0, n, 0});
         }},
        {"MoveRotation", [](Rigidbody& rb, float n, float) { rb.MoveRotation(glm::quat(n, 0, 0, 0)); }},
        {"MoveRotation", [](Rigidbody& rb, float, float) { rb.MoveRotation(glm::quat(0, 0, 0, 0)); }},
    };
    auto* ball = Make<SphereCollider>("Ball", {1, 2, 3});
    auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Transform* t = ball->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Debug::Clear();
        c.apply(*rb, nan, inf);
        Steps(5);
        EXPECT_EQ(t->position(), glm::vec3(1, 2, 3));
        EXPECT_EQ(t->rotation(), glm::quat(1, 0, 0, 0));
        EXPECT_EQ(rb->velocity(), glm::vec3(0));
        EXPECT_EQ(rb->angularVelocity(), glm::vec3(0));
        ASSERT_EQ(Debug::Lines().size(), 1u);
        EXPECT_NE(Debug::Lines()[0].text.find(std::string("'Ball': ") + c.call + " ignores"),
                  std::string::npos)
            << Debug::Lines()[0].text;
    }
    // Sound values still go through.
    rb->SetVelocity({0, 0, 1});
    Steps(5);
    EXPECT_NEAR(t->position().z, 3 + 0.1f, 1e-4);
}

TEST_F(PhysicsTest, TriggerContactsBeginExactlyAtTheSurface) {
    // A trigger and a collider a hundredth apart do not touch; a hundredth into each other they do. Each
    // case gives the second collider's place where the two surfaces just meet, and the way that parts them.
    // Spheres have radius 0.5, capsules radius 0.5 and height 2 along the axis given, boxes are 2 wide. The
    // second collider stands alone, or is part of a kinematic body on its own object or on a parent 3 away.
    enum Kind { Sphere, CapsuleX, CapsuleY, CapsuleZ, Box };
    struct Case {
        const char* what;
        Kind trigger, other;
        float triggerTurn; ///< degrees about y
        glm::vec3 meet, apart;
    };
    const float diagonal = 0.70710678f;
    const Case cases[] = {
        {"spheres", Sphere, Sphere, 0, {1, 0, 0}, {1, 0, 0}},
        {"side by side capsules", CapsuleY, CapsuleY, 0, {1, 0.3f, 0}, {1, 0, 0}},
        {"crossing capsules", CapsuleX, CapsuleZ, 0, {0.2f, 1, -0.3f}, {0, 1, 0}},
        {"sphere at a capsule's end", CapsuleX, Sphere, 0, {1.5f, 0, 0}, {1, 0, 0}},
        {"sphere on a turned box face",
         Box,
         Sphere,
         45,
         {1.5f * diagonal, 0.4f, -1.5f * diagonal},
         {diagonal, 0, -diagonal}},
        {"capsule along a box face", Box, CapsuleZ, 0, {0.3f, 1.5f, 0.2f}, {0, 1, 0}},
        {"capsule end on at a box", CapsuleX, Box, 0, {-2, 0.2f, 0.1f}, {-1, 0, 0}},
    };
    auto make = [this](Kind kind, const char* name) -> Collider* {
        if (kind == Sphere) return Make<SphereCollider>(name, {0, 0, 0});
        if (kind == Box) {
            auto* box = Make<BoxCollider>(name, {0, 0, 0});
            box->SetSize({2, 2, 2});
            return box;
        }
        auto* capsule = Make<CapsuleCollider>(name, {0, 0, 0});
        capsule->SetDirection(kind - CapsuleX);
        return capsule;
    };
    enum Carrier { Alone, OwnBody, ParentBody };
    for (const Case& c : cases) {
        for (const Carrier carrier : {Alone, OwnBody, ParentBody}) {
            for (const float gap : {0.01f, -0.01f}) {
                SCOPED_TRACE(std::string(c.what) + (gap > 0 ? ", apart" : ", touching") +
                             (carrier == Alone     ? ""
                              : carrier == OwnBody ? ", on a body"
                                                   : ", on a parent body"));
                world.reset();
                world = std::make_unique<World>();
                log.clear();
                Collider* trigger = make(c.trigger, "Trigger");
                trigger->SetIsTrigger(true);
                trigger->transform()->SetEulerAngles({0, c.triggerTurn, 0});
                const glm::vec3 at = c.meet + c.apart * gap;
                Transform* other = make(c.other, "Other")->transform();
                if (carrier == ParentBody) {
                    GameObject* parent = GameObject::Create("Carrier");
                    parent->transform()->SetPosition(at - glm::vec3(0, 0, 3));
                    parent->AddComponent<Rigidbody>()->SetIsKinematic(true);
                    other->SetParent(parent->transform(), false);
                    other->SetLocalPosition({0, 0, 3});
                } else {
                    other->SetPosition(at);
                    if (carrier == OwnBody)
                        other->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
                }
                Steps(1);
                EXPECT_EQ(log, gap > 0 ? Log{} : (Log{"Trigger enter Other", "Other enter Trigger"}));
            }
        }
    }
}

} // namespace

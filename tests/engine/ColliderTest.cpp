// Collider shapes: world boxes that follow position, rotation and scale, true closest points, and the ray
// test of the world box that pointer picking relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Checked at compile time, so a collider member that cannot be copied stops the build here.
static_assert(std::is_copy_constructible_v<BoxCollider> && std::is_copy_constructible_v<SphereCollider> &&
              std::is_copy_constructible_v<CapsuleCollider>);

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    // The tolerance limits the length of the whole difference, not each component. A NaN makes the
    // comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Half the diagonal of a square with side 2, which is how far such a box reaches along x and z
// once turned 45 degrees.
const float kRoot2 = std::sqrt(2.0f);

class ColliderTest : public testing_support::WorldTest {
protected:
    // The collider is added last, to an object already placed, turned and scaled. It keeps its
    // default shape until the test calls its setters.
    template <class T> T* Make(glm::vec3 position, glm::vec3 euler, glm::vec3 scale) {
        GameObject* object = GameObject::Create("Shape");
        object->transform()->SetPosition(position);
        object->transform()->SetEulerAngles(euler);
        object->transform()->SetLocalScale(scale);
        return object->AddComponent<T>();
    }
};

TEST(BoundsTest, RayEntersAtTheNearFaceAndMissesOtherwise) {
    // The second argument is the full size, so this box runs from -1 to 1 on each axis.
    const Bounds box({0, 0, 0}, {2, 2, 2});
    struct Case {
        glm::vec3 origin, direction;
        bool hit;
        float distance;
    };
    // Distances are in world units even when the direction is not of unit length: from (3, 3, 3)
    // to the corner (1, 1, 1) is sqrt(12), not 2 steps of (-1, -1, -1). The last ray is inside the
    // x range for t from 4 to 6 but reaches z = -1 only at t = 8, so it misses.
    const std::vector<Case> cases = {
        {{0, 0, -5}, {0, 0, 1}, true, 4},
        {{3, 3, 3}, {-1, -1, -1}, true, std::sqrt(12.0f)}, // through the corner
        {{0, 0, 0}, {1, 0, 0}, true, 0},                   // starts inside
        {{0, 0, -5}, {0, 0, -1}, false, 0},                // pointing away
        {{0, 1.5f, -5}, {0, 0, 1}, false, 0},              // parallel, beside the box
        {{0, 1, -5}, {0, 0, 1}, true, 4},                  // grazing the top face
        {{-5, 0, -5}, {1, 0, 0.5f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << "," << c.origin.z);
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction), &distance), c.hit);
        // The distance is compared for hits only; the 0 in the rows that miss is a filler.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
}

TEST(BoundsTest, EncapsulateContainsAndClosestPoint) {
    // Starts as a single point. Adding (-1, 2, 0) stretches it to (-1, 1, 0)..(1, 2, 1), and the
    // second box, (2, -1, -1)..(4, 1, 1), gives the corners expected below.
    Bounds b({1, 1, 1}, {0, 0, 0});
    b.Encapsulate(glm::vec3(-1, 2, 0));
    b.Encapsulate(Bounds({3, 0, 0}, {2, 2, 2}));
    EXPECT_TRUE(Near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(b.max(), {4, 2, 1}));
    // The faces belong to the box, so its own maximum corner is contained.
    EXPECT_TRUE(b.Contains({4, 2, 1}));
    EXPECT_FALSE(b.Contains({4.01f, 0, 0}));
    EXPECT_TRUE(Near(b.ClosestPoint({10, 0, -7}), {4, 0, -1}));
    EXPECT_TRUE(Near(b.ClosestPoint({0, 0, 0}), {0, 0, 0}));
}

TEST_F(ColliderTest, BoxBoundsFollowRotationScaleAndCentre) {
    struct Case {
        glm::vec3 euler, scale, center, size;
        glm::vec3 wantCenter, wantExtents; // object at (1, 2, 3)
    };
    // The centre is scaled, then rotated, then moved. In the third row (1, 0, 0) becomes (2, 0,
    // 0), turns to (0, 0, -2) and lands at (1, 2, 1), while the doubled x half size of 1 ends up
    // along z. A negative scale flips the centre offset, but the extents stay positive.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 4, 6}, {1, 2, 3}, {1, 2, 3}},
        {{0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {1, 2, 3}, {kRoot2, 1, kRoot2}},
        {{0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 1}, {0.5f, 0.5f, 1}},
        {{90, 0, 0}, {1, 1, 3}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0.5f, 1.5f, 0.5f}},
        {{0, 0, 0}, {-2, 1, 1}, {1, 0, 0}, {1, 1, 1}, {-1, 2, 3}, {1, 0.5f, 0.5f}}, // mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << "," << c.euler.y << " scale " << c.scale.x);
        auto* box = Make<BoxCollider>({1, 2, 3}, c.euler, c.scale);
        box->SetCenter(c.center);
        box->SetSize(c.size);
        EXPECT_TRUE(Near(box->bounds().center, c.wantCenter));
        EXPECT_TRUE(Near(box->bounds().extents, c.wantExtents));
    }
}

TEST_F(ColliderTest, BoxUnderAScaledParentScalesWithIt) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* box = Make<BoxCollider>({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    // Passing false keeps the local values, so the child's scale of 1 becomes 2 in the world. Its
    // local x of 1 then lands at 2, and the default half size of 0.5 grows to 1.
    box->transform()->SetParent(parent->transform(), false);
    box->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Near(box->bounds().center, {2, 0, 0}));
    EXPECT_TRUE(Near(box->bounds().extents, {1, 1, 1}));
}

TEST_F(ColliderTest, ClosestPointsOnTheTrueShapes) {
    auto* box = Make<BoxCollider>({0, 0, 0}, {0, 45, 0}, {1, 1, 1});
    box->SetSize({2, 2, 2});
    // A sphere stays round under uneven scale: the largest axis sets the radius, here 0.5 * 3 =
    // 1.5.
    auto* sphere = Make<SphereCollider>({0, 0, 0}, {0, 0, 0}, {1, 3, 1});
    sphere->SetCenter({0, 1, 0}); // scaled to y = 3
    auto* capsule = Make<CapsuleCollider>({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    capsule->SetDirection(0);
    capsule->SetHeight(3); // segment from x = -1 to 1, radius 0.5
    auto* turned = Make<CapsuleCollider>({5, 0, 0}, {0, 0, 90}, {1, 1, 1}); // its y axis lies along -x
    auto* ball = Make<CapsuleCollider>({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    ball->SetHeight(0.5f); // shorter than its diameter: a sphere
    struct Case {
        const char* what;
        Collider* collider;
        glm::vec3 point, want;
    };
    // Points inside a shape come back unchanged. For the capsule cap, the nearest segment point is
    // (1, 0, 0) and the offset (0, 3, 4) has length 5, so the radius of 0.5 shortens it to (0,
    // 0.3, 0.4).
    const std::vector<Case> cases = {
        {"box corner", box, {5, 0, 0}, {kRoot2, 0, 0}},
        {"box face", box, {3, 0, 3}, {kRoot2 / 2, 0, kRoot2 / 2}},
        {"box top", box, {0, 9, 0}, {0, 1, 0}},
        {"inside box", box, {0.2f, 0.3f, 0.1f}, {0.2f, 0.3f, 0.1f}},
        {"sphere scaled radius", sphere, {0, 3, 10}, {0, 3, 1.5f}},
        {"inside sphere", sphere, {0, 2, 0}, {0, 2, 0}},
        {"capsule end", capsule, {10, 0, 0}, {1.5f, 0, 0}},
        {"capsule side", capsule, {0.5f, 10, 0}, {0.5f, 0.5f, 0}},
        {"capsule cap", capsule, {1, 3, 4}, {1, 0.3f, 0.4f}},
        {"turned capsule", turned, {5, 0, -10}, {5, 0, -0.5f}},
        {"turned capsule end", turned, {0, 0, 0}, {4, 0, 0}},
        {"short capsule", ball, {0, 0, 2}, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.collider->ClosestPoint(c.point), c.want)) << c.what;
}

TEST_F(ColliderTest, SphereAndCapsuleBounds) {
    auto* sphere = Make<SphereCollider>({1, 0, 0}, {0, 0, 0}, {1, 2, 0.5f});
    EXPECT_TRUE(Near(sphere->bounds().extents, {1, 1, 1}));
    // The y scale stretches the height from 2 to 4 but leaves the radius at 0.5, because only the
    // axes across the capsule affect it.
    auto* capsule = Make<CapsuleCollider>({0, 0, 0}, {0, 0, 90}, {1, 2, 1}); // length 4 along -x
    EXPECT_TRUE(Near(capsule->bounds().center, {0, 0, 0}));
    EXPECT_TRUE(Near(capsule->bounds().extents, {2, 0.5f, 0.5f}));
    capsule->SetDirection(7); // ignored
    EXPECT_EQ(capsule->direction(), 1);
}

} // namespace

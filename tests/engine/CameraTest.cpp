// Camera projection: world and screen points map both ways in the bottom-left pixel frame, a hand-set
// projection sticks until the orthographic flag is set, and the main camera is found by tag and state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Breaks the build if Camera loses its copy constructor, for example by gaining a member that can
// only be moved.
static_assert(std::is_copy_constructible_v<Camera>);

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    // Measures the straight-line distance between the points, not each axis alone. A NaN component
    // makes the comparison false, so it is reported as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

class CameraTest : public testing_support::WorldTest {
protected:
    // The default tag makes the camera a candidate for Camera::main(); pass another tag to keep it
    // out. The other settings stay at their defaults, which the tests count on: 60 degree field of
    // view, orthographic size 5, and clip planes at 0.3 and 1000.
    Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, std::string tag = "MainCamera") {
        GameObject* object = GameObject::Create("Camera");
        object->SetTag(std::move(tag));
        object->transform()->SetPosition(position);
        object->transform()->SetEulerAngles(euler);
        return object->AddComponent<Camera>();
    }
};

// Screen x and y are pixels and z is the distance along the camera's forward axis in world units.
// In perspective the top edge at depth 10 lies at y = 10 * tan(30°), about 5.77. In orthographic
// mode it lies at y = 5 at any depth, and y = 2.5 is halfway from the centre to the top: 480 + 240
// = 720.
TEST_F(CameraTest, PointsOnTheViewEdgesLandOnTheScreenEdgesWithOriginBottomLeft) {
    struct Case {
        bool orthographic;
        int width, height;
        glm::vec3 world; // camera at the origin looking along +Z
        glm::vec3 screen;
    };
    const float t30 = std::tan(glm::radians(30.0f)); // half of the 60 degree field of view
    const float aspect = 540.0f / 960.0f;
    const std::vector<Case> cases = {
        {false, 540, 960, {0, 0, 10}, {270, 480, 10}},
        {false, 540, 960, {0, 10 * t30, 10}, {270, 960, 10}},
        {false, 540, 960, {-10 * t30 * aspect, -10 * t30, 10}, {0, 0, 10}},
        {false, 540, 960, {4 * t30 * aspect, 0, 4}, {540, 480, 4}},
        {false, 960, 540, {10 * t30 / aspect, 0, 10}, {960, 270, 10}}, // follows the screen's aspect
        {true, 540, 960, {0, 5, 3}, {270, 960, 3}},
        {true, 540, 960, {5 * aspect, -5, 50}, {540, 0, 50}},
        {true, 540, 960, {-5 * aspect, 2.5f, 7}, {0, 720, 7}},
    };
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.orthographic ? "ortho " : "persp ") << c.width << "x" << c.height << " world "
                     << c.world.x << "," << c.world.y << "," << c.world.z);
        // The same camera serves every case, so it has to pick up the new screen size and
        // projection mode by itself.
        Screen::SetResolution(c.width, c.height, false);
        camera->SetOrthographic(c.orthographic);
        EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f));
        EXPECT_TRUE(Near(camera->ScreenToWorldPoint(c.screen), c.world, 1e-3f));
    }
}

TEST_F(CameraTest, WorldAndScreenRoundTripForAMovedAndTurnedCamera) {
    Camera* camera = MakeCamera({3, 8, -12}, {20, -35, 5});
    Transform* t = camera->transform();
    // Offsets along the camera's right, up and forward axes, chosen to stay in view in both modes.
    // The orthographic view reaches 2.8125 sideways and 5 up; the perspective view at depth 4
    // reaches about 1.3 sideways and 2.3 up, so (1, 1, 4) still fits.
    const std::vector<glm::vec3> offsets = {
        {0, 0, 10}, {1, 1, 4}, {-2.5f, 2.5f, 30}, {1.5f, -2, 7}, {0, 0, 900}};
    for (bool orthographic : {false, true}) {
        camera->SetOrthographic(orthographic);
        for (glm::vec3 o : offsets) {
            SCOPED_TRACE(testing::Message() << orthographic << " " << o.x << "," << o.y << "," << o.z);
            const glm::vec3 world = t->position() + t->right() * o.x + t->up() * o.y + t->forward() * o.z;
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            // Depth must survive the projection although the camera is turned and moved, so it has
            // to be measured along forward and not along world Z.
            EXPECT_NEAR(screen.z, o.z, 1e-3f * o.z);
            EXPECT_TRUE(screen.x >= 0 && screen.x <= 540 && screen.y >= 0 && screen.y <= 960);
            // Right of the view axis is right on the screen, above it is up.
            EXPECT_EQ(screen.x > 270, o.x > 0);
            EXPECT_EQ(screen.y > 480, o.y > 0);
            // The allowed error grows with depth because float precision falls with distance:
            // about 0.0005 at depth 4 and 0.09 at depth 900.
            EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), world, 1e-4f * o.z + 1e-4f));
        }
    }
}

// In perspective all view lines meet at the eye, so at depth 0 the pixel makes no difference. In
// orthographic mode they run parallel and the pixel offset remains: the top edge is 5 units up
// from the camera.
TEST_F(CameraTest, ScreenPointAtDepthZeroIsTheEyeForPerspective) {
    Camera* camera = MakeCamera({1, 2, 3}, {10, 40, 0});
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint({100, 700, 0}), {1, 2, 3}, 1e-4f));
    camera->SetOrthographic(true);
    const glm::vec3 p = camera->ScreenToWorldPoint({270, 960, 0}); // top middle, on the camera's plane
    EXPECT_TRUE(Near(p, glm::vec3(1, 2, 3) + camera->transform()->up() * 5.0f, 1e-4f));
}

TEST_F(CameraTest, RayThroughTheCentrePixelRunsAlongForwardFromTheNearPlane) {
    Camera* camera = MakeCamera({-4, 6, 2}, {30, 120, 0});
    const glm::vec3 forward = camera->transform()->forward();
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic);
        camera->SetOrthographic(orthographic);
        const Ray ray = camera->ScreenPointToRay({270, 480});
        EXPECT_TRUE(Near(ray.direction, forward, 1e-5f));
        // The origin is on the near plane, 0.3 in front of the camera, not at the camera itself.
        EXPECT_TRUE(Near(ray.origin, glm::vec3(-4, 6, 2) + forward * 0.3f, 1e-4f));
        // Any pixel's ray passes through that pixel's world points.
        const Ray corner = camera->ScreenPointToRay({10, 900});
        const glm::vec3 p = camera->ScreenToWorldPoint({10, 900, 25});
        // Measured from the ray's own origin, because in orthographic mode each pixel's ray starts
        // at a different point. The direction has unit length, hence the normalize in the
        // comparison.
        const glm::vec3 along = p - corner.origin;
        EXPECT_TRUE(Near(corner.direction, glm::normalize(along), 1e-5f));
    }
}

// A matrix set by hand replaces the computed one. Changes to field of view or screen size are
// stored but do not touch it; SetOrthographic or ResetProjectionMatrix gives control back to the
// camera's settings.
TEST_F(CameraTest, HandSetProjectionStaysUntilTheOrthographicFlagIsSet) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    const glm::mat4 built = camera->projectionMatrix();
    EXPECT_EQ(built, Camera::PerspectiveMatrix(60, 540.0f / 960.0f, 0.3f, 1000));

    const glm::mat4 hand = Camera::OrthographicMatrix(2, 540.0f / 960.0f, 0.3f, 1000);
    camera->SetProjectionMatrix(hand);
    camera->SetFieldOfView(30);
    Screen::SetResolution(960, 540, false);
    EXPECT_EQ(camera->projectionMatrix(), hand);
    EXPECT_FALSE(camera->orthographic());
    // Projection maths use the matrix in force: orthographic size 2 puts y = 2 on the top edge at any depth.
    Screen::SetResolution(540, 960, false);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 2, 40}).y, 960, 1e-2);

    camera->SetOrthographic(false); // same value: still rebuilds from the camera's own settings
    // The field of view of 30 was set while the hand-made matrix was in force, so it shows up only
    // now.
    EXPECT_EQ(camera->projectionMatrix(), Camera::PerspectiveMatrix(30, 540.0f / 960.0f, 0.3f, 1000));
    camera->SetProjectionMatrix(hand);
    camera->ResetProjectionMatrix();
    EXPECT_FALSE(camera->hasCustomProjection());
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2);
    // The camera's own settings now describe the same view as the hand-made matrix, so the two
    // must match exactly.
    EXPECT_EQ(camera->projectionMatrix(), hand);
}

// A zero field of view, a zero orthographic size or equal clip planes would each put a zero in a
// denominator of the projection matrix. Only finite results are required here, not particular
// values.
TEST_F(CameraTest, DegenerateSettingsStillGiveFiniteProjections) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera->SetNearClipPlane(0);
    camera->SetFarClipPlane(0);
    camera->SetFieldOfView(0);
    for (bool orthographic : {false, true}) {
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(0);
        const glm::vec3 s = camera->WorldToScreenPoint({0, 0, 1});
        const Ray r = camera->ScreenPointToRay({10, 10});
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(r.direction.z)) << orthographic;
    }
}

// A camera counts only if it is enabled and its object and all the parents are active; for main it
// also needs the tag. Among several, the first in hierarchy order wins, not the one enabled first.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* disabled = MakeCamera({0, 0, 0}, {0, 0, 0});
    disabled->SetEnabled(false);
    MakeCamera({0, 0, 0}, {0, 0, 0})->gameObject()->SetActive(false);
    GameObject* hiddenParent = GameObject::Create("Rig");
    Camera* underHidden = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The camera's own object stays active; only its parent is switched off, and that is enough to
    // exclude it.
    underHidden->transform()->SetParent(hiddenParent->transform());
    hiddenParent->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u); // the untagged one

    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Its object was created before the others that qualify, so it wins as soon as it is enabled,
    // ahead of second.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
    hiddenParent->SetActive(true);
    // The four are the untagged camera, disabled, underHidden and second; first is switched off
    // and one object is still inactive.
    EXPECT_EQ(Camera::allCameras().size(), 4u);
    Destroy(disabled->gameObject());
    EXPECT_EQ(Camera::main(), underHidden); // gone at once for lookups, though destroyed at frame end
}

// No frame is stepped in this test, so each change to a tag, a parent or an enabled flag has to
// show in the very next call to main().
TEST_F(CameraTest, MainLetsGoOfACameraThatLosesItsTagOrItsParent) {
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), second);

    GameObject* rig = GameObject::Create("Rig");
    second->transform()->SetParent(rig->transform());
    EXPECT_EQ(Camera::main(), second);
    Destroy(rig); // the camera itself is not marked, only the object above it
    // The camera under the destroyed rig no longer counts, and first has lost its tag, so nothing
    // is left to find.
    EXPECT_EQ(Camera::main(), nullptr);
    first->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);

    // A camera switched on earlier in hierarchy order takes over from the one found before.
    first->SetEnabled(false);
    Camera* third = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), third);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);

    // Tagged later, a camera earlier in hierarchy order takes over too.
    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), third);
    first->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
}

} // namespace

// What the UI drawer submits, built without GL: canvas order and matrices, the missing-font path, and
// world text facing the camera.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/UiFixture.h"
#include "engine/core/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using engine::UiRenderer;

// The tests fill the fixture's world, have the drawer build its triangles, then read batches() and
// vertices(); none of them needs GL. The canvas tests run a world frame before BuildCanvases,
// while the world-text tests call BuildWorldText without one. A build starts afresh, so the counts
// are those of the last build alone.
class UiRendererTest : public ui_test::UiTest {
protected:
    // The tag is what makes this the main camera that world-space canvases need. The quaternion
    // takes w first, so glm::quat(1, 0, 0, 0) in the tests is no rotation.
    engine::Camera* MakeCamera(glm::vec3 position, glm::quat rotation) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
        return go->AddComponent<engine::Camera>();
    }
    engine::Text* MakeText(const std::string& text, engine::Transform* parent) {
        auto* t = MakeRect("Label", parent, {0, 0}, {400, 100})->gameObject()->AddComponent<engine::Text>();
        t->SetText(text);
        return t;
    }
    UiRenderer& drawer() { return world->Service<UiRenderer>(); }
};

TEST_F(UiRendererTest, CanvasesGoBackToFrontWithTheirOwnMatrices) {
    MakeImage("Back", root(), {0, 0}, {100, 100});
    auto* worldCanvas = MakeCanvas("Bar", 5);
    worldCanvas->renderMode = engine::RenderMode::WorldSpace;
    MakeImage("Fill", worldCanvas->transform(), {0, 0}, {1, 1});
    MakeImage("Hidden", root(), {0, 0}, {100, 100})->color.a = 0; // nothing to draw
    world->Frame(kFrame);

    // Without a main camera the world-space canvas is left out.
    drawer().BuildCanvases(540, 960);
    ASSERT_EQ(drawer().batches().size(), 1u);
    EXPECT_FALSE(drawer().batches()[0].depthTested);
    // One image is two triangles, six vertices; the image of zero alpha would make it 12.
    EXPECT_EQ(drawer().batches()[0].count, 6u);
    // Screen pixels map onto clip space: the screen's centre to the middle.
    const glm::vec4 centre = drawer().batches()[0].matrix * glm::vec4(270, 480, 0, 1);
    // 270 / 540 and 480 / 960 are both a half, which lands on 0 when 0..1 is stretched to -1..1.
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);

    MakeCamera({0, 0, -10}, glm::quat(1, 0, 0, 0));
    // No world frame runs between adding the camera and this build, so the drawer has to look the
    // camera up while building.
    drawer().BuildCanvases(540, 960);
    ASSERT_EQ(drawer().batches().size(), 2u);
    EXPECT_TRUE(drawer().batches()[0].depthTested); // world-space first, under the screen
    EXPECT_FALSE(drawer().batches()[1].depthTested);
}

TEST_F(UiRendererTest, ScreenCanvasesInARowShareOneDraw) {
    MakeCamera({0, 0, -10}, glm::quat(1, 0, 0, 0));
    MakeImage("Back", root(), {0, 0}, {100, 100});
    MakeImage("Front", MakeCanvas("Hud", 2)->transform(), {0, 0}, {100, 100});
    world->Frame(kFrame);
    drawer().BuildCanvases(540, 960);
    ASSERT_EQ(drawer().batches().size(), 1u);
    EXPECT_EQ(drawer().batches()[0].count, 12u);

    // Made last, yet expected in batch 0: the render mode decides the place, not the order of
    // creation.
    auto* bar = MakeCanvas("Bar", 1);
    bar->renderMode = engine::RenderMode::WorldSpace;
    MakeImage("Fill", bar->transform(), {0, 0}, {1, 1});
    world->Frame(kFrame);
    drawer().BuildCanvases(540, 960);
    // World-space canvases go under the screen's: the screen canvases still go out together.
    ASSERT_EQ(drawer().batches().size(), 2u);
    EXPECT_TRUE(drawer().batches()[0].depthTested);
    EXPECT_EQ(drawer().batches()[1].count, 12u);
}

TEST_F(UiRendererTest, AMissingFontLogsOnceAndOnlyTextIsSkipped) {
    testing_support::TempDir dir;
    // The directory exists but the file does not, so loading the font fails.
    engine::PlayerPrefs::SetString(engine::Font::kPathSetting, (dir.path() / "NoSuch.ttf").string());
    MakeText("Score", root());
    MakeImage("Panel", root(), {0, 300}, {100, 100});
    world->Frame(kFrame);
    // Three builds but one log line at the end: the failed load has to be remembered, as a retry
    // per build would log three.
    for (int frame = 0; frame < 3; ++frame) {
        drawer().BuildCanvases(540, 960);
        ASSERT_EQ(drawer().batches().size(), 1u);
        EXPECT_EQ(drawer().vertices().size(), 6u); // the image alone
    }
    EXPECT_EQ(drawer().font(), nullptr);
    ASSERT_EQ(engine::Debug::Lines().size(), 1u);
    EXPECT_TRUE(engine::Debug::Contains("NoSuch.ttf"));
    engine::PlayerPrefs::DeleteKey(engine::Font::kPathSetting);
}

TEST_F(UiRendererTest, WorldTextFacesTheCameraAroundItsAnchor) {
    if (!drawer().font()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // A camera turned about the vertical axis, so facing it is not just the world's XY plane.
    const glm::quat turn = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    auto* camera = MakeCamera({0, 2, 0}, turn);
    // Ten units along the camera's forward axis, its local +Z: about (6.4, 2, 7.7) in the world.
    const glm::vec3 position = glm::vec3(0, 2, 0) + turn * glm::vec3(0, 0, 10);
    auto* label = engine::GameObject::Create("Damage")->AddComponent<engine::TextMesh>();
    label->transform()->SetPosition(position);
    label->text = "125";
    label->size = 2.0f;
    label->color = {1, 0.5f, 0, 1};
    auto* hidden = engine::GameObject::Create("Off")->AddComponent<engine::TextMesh>();
    hidden->text = "x";
    hidden->SetEnabled(false);

    const glm::vec3 right = turn * glm::vec3(1, 0, 0), up = turn * glm::vec3(0, 1, 0);
    // Measures the quads in the camera's own axes, relative to the label's position, so the limits
    // below read as plain width and height whatever the turn.
    auto span = [&](glm::vec2& lo, glm::vec2& hi) {
        lo = glm::vec2(1e9f), hi = glm::vec2(-1e9f);
        for (const auto& v : drawer().vertices()) {
            const glm::vec3 d = v.position - position;
            EXPECT_NEAR(glm::dot(d, turn * glm::vec3(0, 0, 1)), 0, 1e-4); // in the plane facing the camera
            const glm::vec2 p(glm::dot(d, right), glm::dot(d, up));
            lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
    };
    drawer().BuildWorldText(*camera);
    ASSERT_EQ(drawer().batches().size(), 1u);
    EXPECT_TRUE(drawer().batches()[0].depthTested);
    // Three digits of six vertices; the disabled label would make it 24. The count matters for the
    // centring checks too, since an empty list leaves lo at 1e9 and hi at -1e9, which sum to 0.
    EXPECT_EQ(drawer().vertices().size(), 3u * 6u);
    glm::vec2 lo, hi;
    span(lo, hi);
    EXPECT_NEAR(lo.x + hi.x, 0, 0.1f); // centred on the position
    EXPECT_NEAR(lo.y + hi.y, 0, 0.6f); // digits sit a little above the line's middle
    EXPECT_LT(hi.y - lo.y, 2.0f);      // within one line of the given height
    EXPECT_GT(hi.y - lo.y, 1.0f);

    label->anchor = engine::TextAnchor::LowerLeft;
    drawer().BuildWorldText(*camera);
    span(lo, hi);
    // Glyph quads reach past the outline by the distance field's spread. Dividing it by the bake
    // size and multiplying by the label's size of 2 gives world units.
    const float margin = engine::Font::sdfSpread() / engine::Font::kBakeSize * 2.0f;
    EXPECT_GT(lo.x, -margin);
    EXPECT_GT(lo.y, -margin);
}

TEST_F(UiRendererTest, WorldTextIsDrawnByTheCamerasWhoseMaskHoldsItsLayer) {
    if (!drawer().font()) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto* camera = MakeCamera({0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* label = engine::GameObject::Create("Damage")->AddComponent<engine::TextMesh>();
    label->transform()->SetPosition({0, 0, 10});
    label->text = "7";
    label->layer = 5;
    struct Case {
        uint32_t mask;
        size_t batches;
    } cases[] = {{engine::Camera::kEverything, 1}, {1u << 5, 1}, {~(1u << 5), 0}, {0, 0}};
    for (const Case& c : cases) {
        // Layer 5 is bit 5 of the mask, 32. The cases are everything, that bit alone, everything
        // but that bit, and nothing. The third follows a build that had a batch, so its 0 also
        // shows that the old one is dropped.
        camera->SetCullingMask(c.mask);
        drawer().BuildWorldText(*camera);
        EXPECT_EQ(drawer().batches().size(), c.batches) << c.mask;
    }
}

} // namespace

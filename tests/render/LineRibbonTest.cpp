// Line renderers as ribbons: widths and colours along the line, facing the camera, no folds or NaNs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "support/WorldFixture.h"

namespace {

using engine::LineRenderer;
using Vertices = std::vector<LineRenderer::RibbonVertex>;

Vertices Ribbon(const std::vector<glm::vec3>& points, glm::vec3 camera, float w0 = 0.2f, float w1 = 0.6f) {
    Vertices out;
    LineRenderer::BuildRibbon(points, w0, w1, {1, 0, 0, 1}, {0, 0, 1, 0}, camera, out);
    return out;
}

TEST(LineRibbonTest, WidthAndColourRunFromStartToEndAcrossTheView) {
    // Along X, seen from -Z: the ribbon spreads along Y.
    const Vertices v = Ribbon({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, {2, 0, -10});
    ASSERT_EQ(v.size(), 12u); // two triangles per segment
    for (const auto& p : v) {
        EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
        // Width is by distance along the line, not by point index: x = 1 is a quarter of the way.
        const float t = p.position.x / 4.0f;
        EXPECT_NEAR(std::abs(p.position.y), 0.5f * (0.2f + 0.4f * t), 1e-5f) << p.position.x;
        EXPECT_NEAR(p.color.r, 1 - t, 1e-5f);
        EXPECT_NEAR(p.color.a, 1 - t, 1e-5f);
    }
}

TEST(LineRibbonTest, DegenerateLinesStayFinite) {
    const glm::vec3 camera(0, 0, -5);
    EXPECT_TRUE(Ribbon({}, camera).empty());
    EXPECT_TRUE(Ribbon({{1, 2, 3}}, camera).empty());
    const std::vector<std::vector<glm::vec3>> cases = {
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, // a repeated point
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, // seen end-on, pointing at the camera's line of sight
        {{0, 0, 0}, {0, 0, 0}},            // no length at all
    };
    for (const auto& points : cases) {
        const Vertices v = Ribbon(points, camera);
        EXPECT_EQ(v.size(), (points.size() - 1) * 6);
        for (const auto& p : v)
            ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) &&
                        std::isfinite(p.position.z) && std::isfinite(p.color.a));
    }
}

class LineRendererTest : public testing_support::WorldTest {};

TEST_F(LineRendererTest, LocalPointsFollowTheObject) {
    auto* go = engine::GameObject::Create("Aim");
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 1, 0});
    line->SetPosition(5, {9, 9, 9}); // out of range: ignored
    EXPECT_EQ(line->WorldPositions()[1], glm::vec3(0, 1, 0));
    line->useWorldSpace = false;
    const std::vector<glm::vec3> world = line->WorldPositions();
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[0], glm::vec3(10, 0, 0));
    EXPECT_EQ(world[1], glm::vec3(10, 2, 0));
    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
}

} // namespace

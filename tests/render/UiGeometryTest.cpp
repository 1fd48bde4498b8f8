// The triangles of UI images and text, checked on the CPU.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/UiGeometry.h"

namespace {

using engine::FillMethod;
using engine::ImageType;
using engine::Rect;
using engine::UiGeometry;
using engine::UiShape;
using engine::UiVertex;

float Area(const std::vector<UiVertex>& v) {
    float area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)); // signed: CCW is positive
    }
    return area;
}

glm::vec2 Min(const std::vector<UiVertex>& v) {
    glm::vec2 m(1e9f);
    for (const auto& x : v) m = glm::min(m, glm::vec2(x.position));
    return m;
}
glm::vec2 Max(const std::vector<UiVertex>& v) {
    glm::vec2 m(-1e9f);
    for (const auto& x : v) m = glm::max(m, glm::vec2(x.position));
    return m;
}

TEST(UiGeometry, SimpleImageCoversItsRectThroughTheMatrix) {
    std::vector<UiVertex> v;
    const glm::mat4 toWorld = glm::scale(glm::translate(glm::mat4(1), {270, 480, 0}), {0.5f, 0.5f, 1});
    UiGeometry::AddImage(v, toWorld, Rect(-100, -50, 200, 100), {1, 0, 0, 1}, UiGeometry::ShapeOf("rounded"));
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(Min(v), glm::vec2(220, 455));
    EXPECT_EQ(Max(v), glm::vec2(320, 505));
    EXPECT_FLOAT_EQ(Area(v), 100 * 50);
    // The shape knows its size in world units, for the corner radius.
    EXPECT_EQ(v[0].shape.x, float(UiShape::Rounded));
    EXPECT_FLOAT_EQ(v[0].shape.y, 100);
    EXPECT_FLOAT_EQ(v[0].shape.z, 50);
    EXPECT_EQ(UiGeometry::ShapeOf("circle"), UiShape::Circle);
    EXPECT_EQ(UiGeometry::ShapeOf("coin"), UiShape::Solid);
}

TEST(UiGeometry, LinearFillsKeepTheirShareFromTheOrigin) {
    const Rect rect(0, 0, 200, 100);
    struct Case {
        FillMethod method;
        float amount;
        glm::vec2 max; // the far corner of what is drawn
    } cases[] = {
        {FillMethod::Horizontal, 0.25f, {50, 100}},
        {FillMethod::Horizontal, 1.5f, {200, 100}},
        {FillMethod::Vertical, 0.5f, {200, 50}},
        {FillMethod::Vertical, 1.0f, {200, 100}},
    };
    for (const Case& c : cases) {
        std::vector<UiVertex> v;
        UiGeometry::AddImage(v, glm::mat4(1), rect, glm::vec4(1), UiShape::Solid, ImageType::Filled, c.method,
                             c.amount);
        EXPECT_EQ(Min(v), glm::vec2(0, 0));
        EXPECT_EQ(Max(v), c.max) << c.amount;
        // The cut keeps the shape's coordinates of the whole rect.
        EXPECT_FLOAT_EQ(glm::max(glm::max(v[1].uv, v[2].uv), v[5].uv).x, c.max.x / 200);
    }
    for (float nothing : {0.0f, -1.0f, std::nanf("")}) {
        std::vector<UiVertex> v;
        UiGeometry::AddImage(v, glm::mat4(1), rect, glm::vec4(1), UiShape::Solid, ImageType::Filled,
                             FillMethod::Horizontal, nothing);
        EXPECT_TRUE(v.empty());
    }
    // Fill settings mean nothing to a simple image.
    std::vector<UiVertex> whole;
    UiGeometry::AddImage(whole, glm::mat4(1), rect, glm::vec4(1), UiShape::Solid, ImageType::Simple,
                         FillMethod::Horizontal, 0.0f);
    EXPECT_FLOAT_EQ(Area(whole), 200 * 100);
}

TEST(UiGeometry, RadialFillSweepsClockwiseFromTheBottom) {
    const Rect rect(0, 0, 100, 100);
    auto fill = [&](float amount) {
        std::vector<UiVertex> v;
        UiGeometry::AddImage(v, glm::mat4(1), rect, glm::vec4(1), UiShape::Solid, ImageType::Filled,
                             FillMethod::Radial360, amount);
        return v;
    };
    // At eighths the fan ends on a corner or an edge's middle: the area is exactly that share.
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(Area(fill(k / 8.0f)), 10000.0f * k / 8, 0.5f) << k;
    // A quarter covers the lower left: from the bottom's middle, past the corner, to the left's middle.
    const auto quarter = fill(0.25f);
    EXPECT_EQ(Min(quarter), glm::vec2(0, 0));
    EXPECT_EQ(Max(quarter), glm::vec2(50, 50));
    // Between eighths it grows steadily.
    float last = 0;
    for (float a = 0.01f; a <= 1.0f; a += 0.01f) {
        const float area = Area(fill(a));
        EXPECT_GT(area, last) << a;
        last = area;
    }
}

TEST(UiGeometry, TextQuadsCarryAtlasPlacesAndTheColour) {
    auto font = engine::Font::Load(engine::Font::kSystemPath);
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    std::vector<UiVertex> v;
    const glm::mat4 toWorld = glm::translate(glm::mat4(1), {1000, 0, 0});
    UiGeometry::AddText(v, *font, toWorld, Rect(0, 0, 300, 60), "Hi !", 30, engine::TextAnchor::MiddleCenter,
                        {0, 1, 0, 0.5f});
    ASSERT_EQ(v.size(), 3u * 6u); // the space has no quad
    const glm::vec2 lo = Min(v), hi = Max(v);
    EXPECT_NEAR((lo.x + hi.x) / 2, 1150, 3); // centred across the rect
    for (const auto& x : v) {
        EXPECT_EQ(x.shape.x, float(UiShape::Glyph));
        EXPECT_EQ(x.color, glm::vec4(0, 1, 0, 0.5f));
    }
    // The quad's top-left corner maps to the glyph's top-left texel corner (atlas rows run downwards).
    const auto layout = font->Layout("H", 30, engine::TextAnchor::MiddleCenter, Rect(0, 0, 300, 60));
    const auto& g = layout.glyphs[0];
    EXPECT_EQ(v[5].uv, g.uvMin);
    EXPECT_GT(v[5].position.y, v[0].position.y);
}

} // namespace

#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Font.h"

namespace engine {

namespace {

glm::vec3 Apply(const glm::mat4& m, glm::vec2 p) { return glm::vec3(m[0] * p.x + m[1] * p.y + m[3]); }

/// Share of the shorter side that a "rounded" image's corners take.
constexpr float kCornerShare = 0.2f;

} // namespace

UiShape UiGeometry::ShapeOf(std::string_view sprite) {
    if (sprite == "circle") return UiShape::Circle;
    if (sprite == "rounded") return UiShape::Rounded;
    return UiShape::Solid;
}

void UiGeometry::AddQuad(std::vector<UiVertex>& out, const UiVertex& a, const UiVertex& b, const UiVertex& c,
                         const UiVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

void UiGeometry::AddImage(std::vector<UiVertex>& out, const glm::mat4& toWorld, const Rect& rect,
                          const glm::vec4& color, UiShape shape, ImageType type, FillMethod method,
                          float fillAmount) {
    float amount = 1.0f;
    if (type == ImageType::Filled) {
        if (!(fillAmount > 0.0f)) return; // also NaN
        amount = std::min(fillAmount, 1.0f);
    }
    const float worldW = glm::length(glm::vec3(toWorld[0])) * rect.width;
    const float worldH = glm::length(glm::vec3(toWorld[1])) * rect.height;
    const glm::vec4 shapeData(static_cast<float>(shape), worldW, worldH,
                              kCornerShare * std::min(worldW, worldH));
    // A point given by its place in the whole rect (0..1 each way).
    auto at = [&](glm::vec2 uv) {
        const glm::vec2 local(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height);
        return UiVertex{Apply(toWorld, local), uv, color, shapeData};
    };
    if (type != ImageType::Filled || method != FillMethod::Radial360) {
        glm::vec2 hi(1.0f, 1.0f);
        if (type == ImageType::Filled) (method == FillMethod::Horizontal ? hi.x : hi.y) = amount;
        AddQuad(out, at({0, 0}), at({hi.x, 0}), at(hi), at({0, hi.y}));
        return;
    }
    // Radial: a fan around the centre, from the bottom clockwise. Angles are taken in the rect's own
    // 0..1 square, so a quarter of the fill always ends at the middle of the left edge, and the corners
    // (at odd eighths) are points of the fan so every triangle's far side lies on one edge.
    const float end = amount * 2.0f * std::numbers::pi_v<float>;
    auto edgePoint = [&](float angle) {
        const glm::vec2 d(-std::sin(angle), -std::cos(angle)); // clockwise from straight down
        const float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return glm::vec2(0.5f) + d * t * 0.5f;
    };
    const UiVertex centre = at({0.5f, 0.5f});
    glm::vec2 previous = edgePoint(0.0f);
    for (int corner = 1;; corner += 2) {
        const float angle = std::min(static_cast<float>(corner) * std::numbers::pi_v<float> / 4.0f, end);
        const glm::vec2 next = edgePoint(angle);
        // Counter-clockwise order for the front face: the sweep runs clockwise, so next comes first.
        out.insert(out.end(), {centre, at(next), at(previous)});
        previous = next;
        if (angle >= end) break;
    }
}

void UiGeometry::AddText(std::vector<UiVertex>& out, Font& font, const glm::mat4& toWorld, const Rect& rect,
                         std::string_view text, float fontSize, TextAnchor alignment,
                         const glm::vec4& color) {
    // Laid out into memory kept from text to text: the UI lays out every text every frame.
    thread_local TextLayout layout;
    font.Layout(text, fontSize, alignment, rect, true, layout);
    AddGlyphs(out, layout, toWorld, color);
}

void UiGeometry::AddGlyphs(std::vector<UiVertex>& out, const TextLayout& layout, const glm::mat4& toWorld,
                           const glm::vec4& color) {
    const glm::vec4 shapeData(static_cast<float>(UiShape::Glyph), 0, 0, 0);
    for (const PlacedGlyph& g : layout.glyphs) {
        // Atlas rows run from the top, so the quad's top edge takes uvMin.y.
        AddQuad(out, {Apply(toWorld, g.min), {g.uvMin.x, g.uvMax.y}, color, shapeData},
                {Apply(toWorld, {g.max.x, g.min.y}), g.uvMax, color, shapeData},
                {Apply(toWorld, g.max), {g.uvMax.x, g.uvMin.y}, color, shapeData},
                {Apply(toWorld, {g.min.x, g.max.y}), g.uvMin, color, shapeData});
    }
}

} // namespace engine

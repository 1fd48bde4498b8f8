#pragma once
// The triangles of UI drawing, built on the CPU so they can be checked without a GL context: images as
// coloured quads (whole, or filled in part), text as glyph quads from the font atlas, already carried into
// world units (screen pixels for a screen-space canvas). Shapes are drawn by the fragment shader from the
// vertex's `shape`, so every UI draw uses one texture (the font atlas) and a canvas is one draw call.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;
struct TextLayout;

/// What the fragment shader draws for a vertex's triangle.
enum class UiShape { Solid = 0, Circle = 1, Rounded = 2, Glyph = 3 };

struct UiVertex {
    glm::vec3 position;
    /// Glyphs: atlas pixels. Shapes: the place in the image's whole rect, 0..1 (a fill cut keeps it).
    glm::vec2 uv;
    glm::vec4 color;
    /// x: the UiShape; y, z: the whole rect's size in world units; w: the corner radius in world units.
    glm::vec4 shape;
};

class UiGeometry {
public:
    /// The shape drawn for a sprite name: "circle" (the ellipse the rect holds), "rounded" (a rectangle
    /// with rounded corners); any other name, or none, is a plain rectangle of the colour.
    static UiShape ShapeOf(std::string_view sprite);

    /// Appends an image over `rect` (local units) carried by `toWorld`. A filled image keeps fillAmount of
    /// its rect (clamped to 0..1; nothing at 0): from the left (Horizontal), from the bottom (Vertical),
    /// or swept clockwise from the bottom around the centre (Radial360).
    static void AddImage(std::vector<UiVertex>& out, const glm::mat4& toWorld, const Rect& rect,
                         const glm::vec4& color, UiShape shape, ImageType type = ImageType::Simple,
                         FillMethod method = FillMethod::Horizontal, float fillAmount = 1.0f);

    /// Appends text laid out in `rect` (local units; wrapped to its width, aligned by `alignment`).
    static void AddText(std::vector<UiVertex>& out, Font& font, const glm::mat4& toWorld, const Rect& rect,
                        std::string_view text, float fontSize, TextAnchor alignment, const glm::vec4& color);

    /// Appends the glyph quads of a layout (layout units carried by `toWorld`).
    static void AddGlyphs(std::vector<UiVertex>& out, const TextLayout& layout, const glm::mat4& toWorld,
                          const glm::vec4& color);

    /// Appends one triangle pair for the quad a, b, c, d (counter-clockwise).
    static void AddQuad(std::vector<UiVertex>& out, const UiVertex& a, const UiVertex& b, const UiVertex& c,
                        const UiVertex& d);
};

} // namespace engine

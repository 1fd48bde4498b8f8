#pragma once
// A line through a list of points, drawn as a flat ribbon that turns to face the camera (aim lines, beams).
// Width runs from startWidth to endWidth and colour from startColor to endColor along the line's length.
// Points are in world space, or in the object's local space when useWorldSpace is false.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class LineRenderer : public Component {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};
    bool useWorldSpace = true;
    /// 0..31: drawn by the cameras whose culling mask holds this bit.
    int layer = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows or shrinks the list; new points are at the origin. Negative counts read as 0.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored.
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions) { positions_ = positions; }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    /// Both ends the same colour.
    void SetColor(glm::vec4 color) { startColor = endColor = color; }

    /// The points in world space.
    std::vector<glm::vec3> WorldPositions() const;

    struct RibbonVertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    /// The ribbon as a triangle list (two per segment), facing a camera at `cameraPosition`. CPU only.
    static void BuildRibbon(const std::vector<glm::vec3>& points, float startWidth, float endWidth,
                            glm::vec4 startColor, glm::vec4 endColor, glm::vec3 cameraPosition,
                            std::vector<RibbonVertex>& out);

private:
    std::vector<glm::vec3> positions_;
};

} // namespace engine

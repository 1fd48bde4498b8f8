/*
 * Keeps a list of points and turns it into camera-facing triangles. WorldPositions brings the
 * points to world space, and the static BuildRibbon widens them into a strip without touching the
 * object's state.
 */
#include "engine/render/LineRenderer.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : glm::vec3(0);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<glm::vec3> out;
    out.reserve(positions_.size());
    const glm::mat4 m = transform()->localToWorldMatrix();
    for (const glm::vec3& p : positions_) out.emplace_back(m * glm::vec4(p, 1));
    return out;
}

void LineRenderer::BuildRibbon(const std::vector<glm::vec3>& points, float startWidth, float endWidth,
                               glm::vec4 startColor, glm::vec4 endColor, glm::vec3 cameraPosition,
                               std::vector<RibbonVertex>& out) {
    out.clear();
    const size_t n = points.size();
    if (n < 2) return;
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    const float total = along.back();

    // Each point's side vector: across its direction of travel, square to the view ray.
    std::vector<RibbonVertex> left(n), right(n);
    // Used until some point yields a usable side, so a ribbon seen wholly end-on still has a
    // direction to widen in.
    glm::vec3 lastSide(1, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        // The direction spans both neighbours (just one at the ends), so a corner's side averages
        // its two segments and the adjoining quads share an edge.
        glm::vec3 dir = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        glm::vec3 side = glm::cross(dir, cameraPosition - points[i]);
        const float len = glm::length(side);
        // Seen end-on, or a repeated point: keep the neighbour's side so the ribbon does not fold.
        side = len > 1e-6f ? side / len : lastSide;
        lastSide = side;
        // When all points coincide the total is 0 and the fraction comes from the index instead,
        // which avoids dividing by zero. Points at x = 0, 1 and 4 give t = 0, 0.25 and 1, so
        // widths 0.2 to 0.6 are 0.3 wide at the middle point.
        const float t = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        const glm::vec4 color = startColor + (endColor - startColor) * t;
        left[i] = {points[i] - side * half, color};
        right[i] = {points[i] + side * half, color};
    }
    out.reserve((n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i)
        out.insert(out.end(), {left[i], right[i], right[i + 1], left[i], right[i + 1], left[i + 1]});
}

} // namespace engine

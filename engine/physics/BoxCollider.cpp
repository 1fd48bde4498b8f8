/*
 * Computes the world bounds and closest point of a rotated box, taking the rotation matrix's
 * columns as its axes and worldExtents as its half sizes.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

glm::vec3 BoxCollider::worldExtents() const { return glm::abs(size_) * 0.5f * WorldScale(); }

Bounds BoxCollider::bounds() const {
    // Each world axis reaches as far as the rotated half sizes reach along it.
    const glm::mat3 r = glm::mat3_cast(WorldRotation());
    const glm::vec3 e = worldExtents();
    glm::vec3 reach(0);
    // A cube with half sizes of 1 turned 45 degrees about y reaches about 1.41 along x.
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(r[axis]) * e[axis];
    Bounds b;
    b.center = WorldPoint(center_);
    b.extents = reach;
    return b;
}

glm::vec3 BoxCollider::ClosestPoint(glm::vec3 point) const {
    const glm::mat3 r = glm::mat3_cast(WorldRotation());
    const glm::vec3 c = WorldPoint(center_), e = worldExtents();
    glm::vec3 result = c;
    // Clamping the offset along each box axis leaves inside points where they are.
    for (int axis = 0; axis < 3; ++axis)
        result += r[axis] * glm::clamp(glm::dot(point - c, r[axis]), -e[axis], e[axis]);
    return result;
}

} // namespace engine
